// The bitmap overlay's file and placement under the drawing, and the name of a bitmap file
// kept with the drawing. The picture itself comes with the canvas's bitmap commands.
#pragma once

#include <string>

namespace render {

extern std::string bitmapPath; // the picture's file, "" none
extern float bitmapScale;      // picture pixels per drawing unit
extern float bitmapOriginX;    // lower-left corner, drawing units
extern float bitmapOriginY;
extern float bitmapRotation; // radians

void resetBitmapOverlay();

} // namespace render
