#include "text/glyphoffsets.h"

namespace text {

int16_t glyphOffsetCount = 0;

void resetGlyphOffsets() {
    glyphOffsetCount = 0;
}

} // namespace text
