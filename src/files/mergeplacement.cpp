#include "files/mergeplacement.h"

namespace files {

int16_t addToDrawing = 0;
float importScale = 0.0f;
float importOffsetX = 0.0f, importOffsetY = 0.0f;

void resetMergePlacement() {
    addToDrawing = 0;
    importScale = 0.0f;
    importOffsetX = importOffsetY = 0.0f;
}

} // namespace files
