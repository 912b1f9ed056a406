// Picking what the editing tools work on: the drawing point or line end nearest to a click, and
// the keyboard nudge and canvas clamp of the mouse cursor while a tool runs.
#pragma once

#include <cstdint>

namespace pointedit {

// The drawing point nearest to (pickX, pickY) by |dx| + |dy| in drawing units (the earlier row
// of equals), among rows 7 to MAXZOEK; in the select tool a click strictly inside a text box
// picks the corner next to its nearest side. Figure box records and the plate outline are never
// picked. Found: curRow (marker), curType, curCount, curPoint and segmentBuf. Nothing: curType
// 27 and a beep. Mode 0 waits for the mouse button to be released; other modes return at once.
void pickNearestPoint(int16_t mode);

// The nearest first or last point of a line (codes -1 to -10), stopping at the first end nearer
// than 0.001; found as pickNearestPoint, nothing as there. Always waits for the release.
void pickNearestLineEnd();

// Moves the mouse cursor by the key in lastKeyCode (arrows, Home, End, Page Up and Down; 10
// pixels with Shift, whose code comes negative, else 1) and sets result to 10 when it moved.
// lastKeyCode is 0 afterwards.
void moveCursorByKey(int16_t& result);

// Keeps a canvas position 2 pixels inside each edge of the canvas.
void clampToBox(float& x, float& y);

} // namespace pointedit
