#include "render/bezier.h"

namespace render {

// Stand-in until Bezier tracing is built: traces nothing.
void traceBezierSegment(int16_t& /*colourCode*/) {}

// Stand-in until the screen Bezier drawing is built: draws nothing.
void drawBezier() {}

} // namespace render
