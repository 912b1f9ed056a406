// Where the vectorise dialog and its display box lie on the screen, for the polls that read the
// cursor relative to that box. Plain state until the dialog's window sets it.
#pragma once

namespace trace {

extern float scanformLeft, scanformTop;     // the dialog's outer left and top edge, twips
extern float displayboxLeft, displayboxTop; // the display box inside the dialog, pixels

void resetScanWindow();

} // namespace trace
