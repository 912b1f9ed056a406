/*
 * Holds the pixelplot's contrast and edit values, which resetPixelplot returns to zero together.
 */
#include "render/pixelplotstate.h"

namespace trace {

int16_t pixelWhite = 0, pixelBlack = 0;
int16_t autoContrastRequested = 0;
int16_t bitmapEdited = 0;

void resetPixelplot() {
    pixelWhite = pixelBlack = 0;
    autoContrastRequested = 0;
    bitmapEdited = 0;
}

} // namespace trace
