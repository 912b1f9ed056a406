// The output file dialog's window: made hidden when the main window loads, kept until the
// program ends, showing the dialog's state (outfiledialog.h) whenever a handler has run and
// handing every click, choice and key to the dialog's handlers.
#pragma once

class QWidget;

namespace files {

// Makes the window (hidden), registers it as form 7 and lets the dialog show itself on it;
// nothing when it is loaded.
void loadOutfileformWindow();
// Unloads the window (tests start without it).
void resetOutfileformWindow();
// The window while it is loaded, else null.
QWidget* outfileformWindow();

} // namespace files
