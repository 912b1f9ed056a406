#include "render/bitmapoverlay.h"

namespace render {

int16_t overlayVisible = 0;
std::string bitmapPath;
float bitmapScale = 1.0f;
float bitmapOriginX = 0.0f;
float bitmapOriginY = 0.0f;
float bitmapRotation = 0.0f;
platform::Canvas Masterpicture(0, 0);

void resetBitmapOverlay() {
    overlayVisible = 0;
    bitmapPath.clear();
    bitmapScale = 1.0f;
    bitmapOriginX = bitmapOriginY = 0.0f;
    bitmapRotation = 0.0f;
    Masterpicture.reset(0, 0);
}

} // namespace render
