// The point editor: one line of the drawing edited point by point. The user picks the point
// nearest to a click; it follows the mouse, the buttons and "+" and "-" step along the line and
// across its joints, Insert, Delete, Ctrl and "," act on the point, Enter stores the line and
// Esc drops what was not stored.
#pragma once

#include <cstdint>
#include <vector>

namespace pointedit {

// Runs the editor; lastKeyCode holds the letter of the line operation to run on the picked
// point ("b", "j", "l", "c", "a", "d", "m") or 0.
void pointEditor();

// The line operations ("c", "l", "m", "a", "j", "b", "r", "d") change nothing yet: each one the
// editor reached is recorded here, oldest first.
extern std::vector<int16_t> lineOperationKeys;

void resetPointEditor();

} // namespace pointedit
