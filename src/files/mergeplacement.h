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

// Lets the user place the drawing that is about to be added: a press of the left button at
// rest where its origin (the lower-left corner of its plate) lands, then a horizontal or
// vertical line from there, closed by a click, whose length the plate's length or width takes.
// Enter in either step, and Esc before a point is placed, keep the file's true size (at the
// point, when one was placed); Esc while the line is drawn asks for the point again. Leaves
// addToDrawing 1 and the placement in importScale and the offsets; the canvas is left as it was.
void pickMergePlacement();

} // namespace files
