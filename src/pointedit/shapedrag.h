// The rubber-band drag: the user spans a rectangle on the canvas between two corners under an
// XOR preview, for a new shape or for the window a window command works on.
#pragma once

#include <cstdint>

namespace pointedit {

// Modes: 1 a box, 2 a circle or ellipse of arcs, 4 a Bezier ellipse (written by createShape);
// 10 a dashed box with the canvas's proportions under the zoom pointer (the window zoom and the
// magnifier); 20 a dotted window (the window select; it ends at once without a button down);
// 97 a dotted window ordered x1 <= x2, y1 >= y2 (the window cut). Modes 10, 20 and 97 leave
// (first corner, second corner) in windowRect, all 0 without a rectangle. Another mode does
// nothing but clear windowRect.
// The first press on the canvas is the first corner; the corner starts 20 pixels right of and
// above it. A move of more than 10 pixels before the release drags (the release ends it), else
// a second click ends it; a rectangle of 1 pixel or less either way never ends it. Ctrl keeps a
// shape square; "+" or the right button moves the rectangle by its first corner, then by its
// centre, then resizes again; the cursor keys move 1 pixel (10 with Shift); Enter ends it; Esc
// goes back to waiting for the first corner, where Esc or a press beside the canvas ends it.
// Shift held at the end stays in lastKeyCode; the canvas is left as it was but for the shape.
void dragShape(int16_t mode);

} // namespace pointedit

namespace commands {

// A window dragged by the user (mode 10: a box with the canvas's proportions, as for the window
// zoom), returned in canvas pixels with x1 <= x2 and y1 <= y2 and windowRect ordered the same
// way; all four 0 when the user cancelled.
void getDragRect(int16_t mode, float& x1, float& y1, float& x2, float& y2);

} // namespace commands
