// The message dialog's window: made from the form's state (usermessage.h) when the dialog is
// shown, brought up to date after each of its handlers, and unloaded when the dialog closes.
#pragma once

class QWidget;

namespace startup {

// Makes and shows the window, active, with the focus where the form's state puts it.
void showUsermsgWindow();
// Closes and frees the window; nothing when there is none.
void unloadUsermsgWindow();
// The window while it is shown, else null.
QWidget* usermsgWindow();

} // namespace startup
