// The full redraw of the canvas from the drawing store. For now it only counts its calls; the
// redraw itself follows with the redraw issue.
#pragma once

#include <cstdint>

namespace render {

extern int32_t redrawCanvasCalls;

void resetRedraw();

void redrawCanvas();

} // namespace render
