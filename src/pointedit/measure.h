// The measuring tool: the distance between two points on the canvas, and the drawing unit
// rescaled so that the measured line has the length the user types.
#pragma once

namespace pointedit {

// Two points, each given by a left press (where the mouse is) or a right press (the nearest
// drawing point); a dotted XOR line follows the mouse from the first while the selection labels
// show its extent in x and y in the display unit. Esc at the second point asks for the first
// again, Esc at the first ends the tool. The length is shown in the command label and offered in
// the value dialog: a typed length of 0.1 or more other than the one shown sets unitCm so that
// the line measures it (the rows stay as they are; a line of no length gives no unit: a beep).
// At the end unitCm is cut back, with a beep for each cut, so that it is at most 2510 (a larger
// value becomes 2500) and the plate is at most 2510 cm long and wide. No line is current
// afterwards (curType 27); the canvas has its former picture, pointer and draw mode, the labels
// are empty and the rulers and status labels show the unit.
void measureDistance();

} // namespace pointedit
