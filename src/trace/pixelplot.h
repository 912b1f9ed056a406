// The pixelplot's contrast: the grey values it takes as white and as black. For now only the
// two values, which a new drawing clears; the pixelplot follows with the vectoriser.
#pragma once

#include <cstdint>

namespace trace {

extern int16_t pixelWhite, pixelBlack;
// The loaded bitmap overlay's state: 0 as loaded from its file.
extern int16_t bitmapEdited;

void resetPixelplot();

} // namespace trace
