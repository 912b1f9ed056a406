// The main window's load as far as its parts exist: language texts, menus, recent files, a new
// drawing, the tool bars' colour and tips, the palette, the first layout and the enabled
// window. Interim, until the start-up's own load takes its place.
#pragma once

namespace commands {

// Runs in the program folder, which holds "qlotext.ini" and "qlomnu1.ini"; their failures are
// run-time errors for the caller.
void loadMainWindow();

} // namespace commands
