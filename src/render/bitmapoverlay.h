// The overlay drawing's visibility and the bitmap overlay: the picture shown under the drawing,
// where it lies and how large its pixels are. For now the state alone; loading, placing and
// painting follow with the overlay issue and the redraw.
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
// The loaded picture itself, kept off screen; its size in pixels is the bitmap's size.
extern platform::Canvas Masterpicture;

void resetBitmapOverlay();

} // namespace render
