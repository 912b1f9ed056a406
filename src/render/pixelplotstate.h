// The pixelplot's contrast (the grey values it takes as white and as black) and the bitmap
// overlay's edit state: plain values of the vectorise and pixelplot dialogs (namespace trace)
// that a new drawing, an opened drawing and the picture load set, so they lie beside the overlay.
#pragma once

#include <cstdint>

namespace trace {

extern int16_t pixelWhite, pixelBlack;
// 1 once Automatic contrast was pressed during the contrast picking; 0 when the picking starts.
extern int16_t autoContrastRequested;
// The loaded bitmap overlay's state: 0 as loaded from its file.
extern int16_t bitmapEdited;

void resetPixelplot();

} // namespace trace
