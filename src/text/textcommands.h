// The text commands: typing texts straight onto the canvas (command 69) and turning the selected
// texts into ordinary figures (command 119).
#pragma once

#include <cstdint>

namespace text {

// The window selection of the selection tools (edit/windowselect.h), which the conversion uses to
// select the new figures; set at start-up. Unset, the conversion leaves nothing selected.
using SelectFiguresInWindow = void (*)(int16_t mode);
extern SelectFiguresInWindow selectFiguresInWindowHook;

// Command 69: from the mouse position the user types texts in the default text settings; each
// left click stores the text typed so far and starts the next at the click, Esc stores it and
// ends. Records its own undo step, which is dropped when no text was stored.
void typeTextInDrawing();
// Command 119 (after the dispatcher's undo point): every selected text block becomes polyline
// and Bezier figures at the end of the drawing where it stood, and the selection becomes the
// figures inside the old selection box grown by one unit. A text whose figures do not all fit
// stays a text, with the capacity warning.
void convertTextToFigures();

} // namespace text
