// The main window's load, which is the program's initialisation: in a fixed order, each step
// announced in the start dialog's progress box, it sets the tool bars' colour, loads the
// language texts, the system variables with the saved settings, the menus, the plotter set-ups,
// the recent files and the default text settings, sets the tips, loads the dialogs, lays the
// window out and fits and draws the first view. The window stays hidden; the start action
// shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace commands {

// The pauses the load made for the user to read its lines, in tenths of a second (read by tests).
extern std::vector<float> loadPauses;

void resetMainWindowLoad();

// Runs in the program folder. A run-time failure of a step is reported (480 as lack of memory,
// any other with the step's number) and the step runs again from its start; the third failure
// ends the program after its message (startup::programEnded) and the load returns.
void loadMainWindow();

} // namespace commands
