// Redrawing the figures around a changed area: after an edit in colour view only the figures
// whose boxes overlap the area (and those overlapping them) are painted again, in the order of
// their rows, instead of the whole canvas.
#pragma once

#include <cstdint>

namespace edit {

// Mode 0 erases the area the overlapping figures cover and draws them again, 1 erases them,
// 2 draws them; 3 becomes 2 in the caller's variable when no text block is selected, else 0.
// The window is in drawing units (x1, x2, y1, y2). Figures are judged by their figure box
// record where they have one, else by their measured extents; the first pass widens the window
// to the union of the figures overlapping it, the second collects every figure overlapping that
// union. The selection is left alone. Ends with a refresh of the canvas.
void redrawFiguresInWindow(int16_t& mode, float x1, float x2, float y1, float y2);

// True when store::figureBox overlaps the window in x and in y, every comparison strict (a box
// whose edges equal the window's does not overlap it).
bool boxOverlapsWindow(float x1, float x2, float y1, float y2);

} // namespace edit
