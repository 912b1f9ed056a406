#include "render/redraw.h"

namespace render {

int32_t redrawCanvasCalls = 0;

void resetRedraw() {
    redrawCanvasCalls = 0;
}

void redrawCanvas() {
    ++redrawCanvasCalls;
}

} // namespace render
