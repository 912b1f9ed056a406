// The bitmap overlay: the picture shown under the drawing. For now only its file name.
#pragma once

#include <string>

namespace render {

extern std::string bitmapPath; // the picture's file, "" when no bitmap overlay is loaded

void resetBitmapOverlay();

} // namespace render
