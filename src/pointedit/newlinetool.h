// The new-line tool: a line drawn point by point on the canvas under the XOR pen. The current
// point follows the mouse, a click or "+" fixes it and starts the next, "-" steps back to move an
// earlier point; Insert and Delete add and remove points, "c", "l", "m" and "a" change the line's
// code, Ctrl aligns the current point, "," snaps the line's end onto a point of the drawing, and
// Enter, "v" or a snap onto a line end finish it. A right-button start on a line's end joins the
// new line to it; "v", "a" and a click on the last point of an arc write what was drawn and go
// on from its end.
#pragma once

#include <cstdint>

namespace pointedit {

// One run of the tool (mode 1: the new-line command's prompts and undo caption; any other mode
// shows empty prompts). The press that started it, when a button is still down, is the line's
// first point. Every cycle (one line and the parts written within it) opens its own undo state;
// lines written stay when the run ends with Esc or a press beside the canvas while it waits for
// a first point. viewMode, the canvas's draw mode and its pointer are as the run found them.
void newLineTool(int16_t& mode);

} // namespace pointedit
