// Multi-arc segments (code -4): a smooth curve blended from the circles through consecutive
// point triples, traced as pen moves for the move sink or as lines on the canvas.
#pragma once

#include <cstdint>

namespace render {

// Uses store::curPoint as its span counter; the path walker puts it back afterwards.
void traceMultiArcSegment(int16_t& colourCode);

// The multi-arc of the screen renderer: one polyline per span in the current pen, its point marks
// into the wire-frame batch; never plots.
void drawMultiArc();

} // namespace render
