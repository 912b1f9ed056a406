/*
 * Holds the contrast levels; equal levels, as after a reset, make usableContrast return the full
 * range.
 */
#include "trace/pixelplot.h"

namespace trace {

int16_t pixelWhite = 0, pixelBlack = 0;

void resetPixelplot() {
    pixelWhite = pixelBlack = 0;
}

} // namespace trace
