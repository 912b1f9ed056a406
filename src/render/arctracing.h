// Arc tracing: an arc segment of three or four points as pen moves for the move sink, or as
// lines on the canvas when the plot flag is clear.
#pragma once

#include <cstdint>

namespace render {

// Runs right after arcThroughThreePoints on the same buffer; a longer -3 segment goes on to the
// Bezier tracer.
void traceArcSegment(int16_t& colourCode);

// The arc of the screen renderer: the arc in segmentBuf as one polyline in the current pen, its
// wire-frame marks into the batches. Sets up the arc itself; never plots.
void drawArc();

} // namespace render
