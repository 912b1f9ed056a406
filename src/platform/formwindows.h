// The program's windows by their form number (commands::activeFormId: 1 the main window, 5 the
// Info window, 11 the message dialog, ...). A window registers itself when it is loaded; the
// message dialog reads and sets the others' enabled state through here and gives the focus back.
// A number without a loaded window answers as a hidden, disabled window and ignores the rest.
#pragma once

#include <cstdint>

class QWidget;

namespace platform {

constexpr int16_t firstFormId = 1, lastFormId = 16;

// A window forgets its number when it is destroyed; a second window under a number replaces
// the first.
void registerFormWindow(int16_t formId, QWidget* window);
void unregisterFormWindow(int16_t formId);
// Forgets every window (the windows themselves stay).
void resetFormWindows();

bool formWindowLoaded(int16_t formId);
bool formWindowEnabled(int16_t formId);
bool formWindowVisible(int16_t formId);
void setFormWindowEnabled(int16_t formId, bool enabled);
void showFormWindow(int16_t formId);
void hideFormWindow(int16_t formId);
// Makes the window the active one and gives it the keyboard focus. The keyboard only moves between
// the program's windows: while another program has it, the window gets the focus it will have
// when the user comes back, and the other program keeps the keyboard.
void focusFormWindow(int16_t formId);
// True when the user has gone to another program: a window of another program has the keyboard,
// none of this program's. At start, before any window of the program had it, false; false too
// where the window system cannot be asked whose window has the keyboard (all but X), since there a
// moment without a focused window of the program (a menu or a window just closed) looks the same.
bool keyboardWithAnotherProgram();
// Shows a message the program waits on while another program has the keyboard: the message shows
// without taking the keyboard and without raising the program's windows, the window it belongs to
// asks for the user's attention as the desktop shows it (the taskbar's urgency hint), and the
// message takes the keyboard when the user comes back to a window of the program.
void showMessageWhileAway(QWidget* message);
// Repaints the window at once.
void refreshFormWindow(int16_t formId);
// Closes the window as its close box would (its close handler runs) and forgets its number.
void unloadFormWindow(int16_t formId);

// From now on, while the main window lives, every dialog and tool window belongs to the window
// that opens it: the active window when it is shown, else the main window once that is on the
// screen. The window system keeps it above that window, so a click on the main window cannot
// hide a dialog that holds it. A dialog that holds the keyboard when it closes hands it back to
// that window, so keys work again without a click; one that does not (the Info window, which
// never takes it, or a window that closes while the user is in another program) leaves the
// keyboard where it is. Any window of the program that shows while the user is in another program
// shows without taking the keyboard from it.
void keepDialogsWithTheirOwners(QWidget* mainWindow);

} // namespace platform
