// Where and how large a drawing file is added to the current drawing: the placement the user
// picks on the canvas before choosing the file, which the next load applies and then clears.
#pragma once

#include <cstdint>

namespace files {

// 1 from a placement until the end of the next load; 0 otherwise.
extern int16_t addToDrawing;
// Above 0 the length (drawing units) the file's work-area length shall take; below 0 minus the
// width its work-area width shall take; 0 the file's true size. A load replaces it by the
// scale factor it used.
extern float importScale;
// Minus the drawing position where the file's origin lands: a stored point (x, y) lands on
// (x * s - importOffsetX, y * s - importOffsetY).
extern float importOffsetX, importOffsetY;

void resetMergePlacement();

} // namespace files
