// The import dialog's window: made hidden when the main window loads, kept until the program
// ends, showing the dialog's state (importform.h) whenever a handler has run and handing every
// click, choice and key to the dialog's handlers.
#pragma once

class QWidget;

namespace cad {

// Makes the window (hidden), registers it as form 4 and lets the dialog show itself on it;
// nothing when it is made.
void loadImportformWindow();
// Unloads the window (tests start without it).
void resetImportformWindow();
// The window while it is made, else null.
QWidget* importformWindow();

} // namespace cad
