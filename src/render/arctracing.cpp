#include "render/arctracing.h"

namespace render {

// Stand-in until arc tracing is built: traces nothing.
void traceArcSegment(int16_t& /*colourCode*/) {}

// Stand-in until the screen arc drawing is built: draws nothing.
void drawArc() {}

} // namespace render
