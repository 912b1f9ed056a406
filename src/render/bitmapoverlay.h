// The overlay drawing's visibility and the bitmap overlay: the picture shown under the drawing,
// where it lies and how large its pixels are. The redraw paints it; loading and placing follow
// with the overlay commands.
#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <string>

namespace render {

extern int16_t overlayVisible; // 1 while the overlay drawing is shown
extern std::string bitmapPath; // the picture's file, "" when no bitmap overlay is loaded
extern float bitmapScale;      // picture pixels per drawing unit
extern float bitmapOriginX;    // drawing units: the picture's lower-left corner
extern float bitmapOriginY;
extern float bitmapRotation; // radians; kept with the drawing, never applied on screen
// The loaded picture (the main window's hidden picture box); its size is the picture's size in
// pixels, 0 by 0 while none is loaded.
extern platform::Canvas Masterpicture;

void resetBitmapOverlay();

} // namespace render
