#include "render/bitmapoverlay.h"

namespace render {

std::string bitmapPath;

void resetBitmapOverlay() {
    bitmapPath.clear();
}

} // namespace render
