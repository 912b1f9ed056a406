// Leaving the program: the one way out once the main window is up. It offers to save a changed
// drawing, writes the start-up settings, unloads every window and ends the program.
#pragma once

#include <cstdint>
#include <vector>

namespace startup {

// The window numbers in the order the exit unloads them, the start dialog last.
extern std::vector<int16_t> unloadedForms;

void resetExitProgram();

// mode 0: asks first when there is something to lose (more than the work-area outline and an
// action recorded since the drawing was started or opened); 177: the drawing has just been
// saved, no question. Comes back with mode 6 when the user stays (Esc, the dialog's close box,
// or the save dialog opened to save first). Otherwise startup.ini is written, activeFormId
// becomes 1000, the windows unload and the program ends. A failure to write startup.ini leaves
// mode 6, the old file and the program running, and raises the run-time error to the caller.
void exitProgram(int16_t& mode);

} // namespace startup
