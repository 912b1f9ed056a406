#include "render/arcgeometry.h"

namespace render {

// Stand-in until the arc geometry is built: computes nothing.
void arcThroughThreePoints() {}

} // namespace render
