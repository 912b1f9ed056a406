// The canvas tool of the main window: what a mouse-down on the canvas does.
#pragma once

#include <cstdint>

namespace commands {

// 0 select, 1 point edit, 2 new line, 3 box, 4 Bezier ellipse, 5 arc, circle or ellipse, 6 text.
extern int16_t editMode;

void resetCanvasTool();

} // namespace commands
