#include "render/bezier.h"

namespace render {

// Stand-in until Bezier tracing is built: traces nothing.
void traceBezierSegment(int16_t& /*colourCode*/) {}

} // namespace render
