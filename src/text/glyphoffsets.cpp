/*
 * Holds the shared seed points and their count, and clears them together.
 */
#include "text/glyphoffsets.h"

namespace text {

std::array<SeedPoint, glyphOffsetLast + 1> glyphOffsetPoints{};
int16_t glyphOffsetCount = 0;

void resetGlyphOffsets() {
    glyphOffsetPoints.fill(SeedPoint{});
    glyphOffsetCount = 0;
}

} // namespace text
