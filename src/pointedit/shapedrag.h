// The rubber-band drag of a rectangle on the canvas between two corners, with an XOR preview
// that follows the mouse. For now only the window of the window zoom (mode 10) is dragged; the
// shape tools and the other windows follow with the point editor.
#pragma once

#include <vector>

#include <cstdint>

namespace pointedit {

// The mode of every call, oldest first.
extern std::vector<int16_t> dragShapeCalls;

void resetShapeDrag();

// Mode 10: a dashed box that keeps the canvas's proportions, under the zoom pointer, prompted by
// language text 61 (and 458 once the first corner is down). The user presses, drags and
// releases (or clicks twice: a release within 10 pixels of the first corner waits for a second
// click); Enter ends the drag too. windowRect gets (first corner, second corner) in canvas
// pixels, in the order they were dragged; it is all 0 when the drag was cancelled (Esc, a click
// outside the canvas) and for any other mode.
void dragShape(int16_t mode);

} // namespace pointedit
