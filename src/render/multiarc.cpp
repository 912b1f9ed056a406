#include "render/multiarc.h"

namespace render {

// Stand-in until multi-arc tracing is built: traces nothing.
void traceMultiArcSegment(int16_t& /*colourCode*/) {}

// Stand-in until the screen multi-arc drawing is built: draws nothing.
void drawMultiArc() {}

} // namespace render
