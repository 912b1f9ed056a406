#include "render/bitmapoverlay.h"

namespace render {

std::string bitmapPath;
float bitmapScale = 1.0f;
float bitmapOriginX = 0.0f;
float bitmapOriginY = 0.0f;
float bitmapRotation = 0.0f;

void resetBitmapOverlay() {
    bitmapPath.clear();
    bitmapScale = 1.0f;
    bitmapOriginX = 0.0f;
    bitmapOriginY = 0.0f;
    bitmapRotation = 0.0f;
}

} // namespace render
