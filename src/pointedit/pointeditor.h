// The point editor: one line of the drawing edited point by point. The user picks the point
// nearest to a click; it follows the mouse, the buttons and "+" and "-" step along the line and
// across its joints, Insert, Delete, Ctrl and "," act on the point, letters act on the whole line
// (its kind, an arc, join, break, delete, an arc's radius), Enter stores the line and Esc drops
// what was not stored.
#pragma once

#include <cstdint>

namespace pointedit {

// Runs the editor; lastKeyCode holds the letter of the line operation to run on the picked
// point ("b", "j", "l", "c", "a", "d", "m") or 0.
void pointEditor();

} // namespace pointedit
