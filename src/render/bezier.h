// Cubic Bezier segments (code -3 with five points): pen moves for the move sink, control points
// for the EPS/AI export, or lines on the canvas when the plot flag is clear.
#pragma once

#include <cstdint>

namespace render {

void traceBezierSegment(int16_t& colourCode);

// The Bezier of the screen renderer: one polyline in the current pen, its handle lines and point
// marks into the wire-frame batches; never plots.
void drawBezier();

} // namespace render
