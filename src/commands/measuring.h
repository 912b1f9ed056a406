// Two commands with their own loops on the canvas: the measuring line, drawn from where the
// middle button went down for as long as it is held, and the rulers' zero point, placed with a
// yellow cross-hair. Both read the input mailbox that the window's handlers fill while a
// command runs, draw in canvas pixels and change nothing of the drawing.
#pragma once

namespace commands {

// The line follows the pointer; with Ctrl held a line more than 7 pixels long snaps horizontal
// or vertical. Yellow with the XOR pen in the wire-frame view (taken away by drawing it again),
// blue in the other views (taken away in white). The last line stays until the next redraw.
void measuringLineCommand();

// A press sets the rulers' zero point at the cross-hair (the right button on the nearest
// drawing point, when there is one; a place left of or above the canvas gives (0, 0)); Esc sets
// (0, 0). The tool, the canvas pointer and the pen are put back and the rulers redrawn.
void rulerOriginCommand();

} // namespace commands
