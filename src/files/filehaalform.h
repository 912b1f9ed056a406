// The open dialog's window: made hidden when the main window loads, kept until the program ends,
// showing the dialog's state (opendialog.h) whenever a handler has run and handing every click,
// choice and key to the dialog's handlers.
#pragma once

class QWidget;

namespace files {

// Makes the window (hidden), registers it as form 2 and lets the dialog show itself on it;
// nothing when it is loaded.
void loadFilehaalformWindow();
// Unloads the window (tests start without it).
void resetFilehaalformWindow();
// The window while it is loaded, else null.
QWidget* filehaalformWindow();

} // namespace files
