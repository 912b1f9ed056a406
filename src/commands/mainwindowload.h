// The main window's load as far as its parts exist: language texts, the system variables with
// the data folders and the saved settings (a new drawing among them), menus, recent files, the
// tool bars' colour, the open dialog (loaded once, on the program's drive), tips, the palette,
// the first layout and the enabled window. Interim, until the start-up's own load takes its
// place.
#pragma once

namespace commands {

// Runs in the program folder, which holds "qlotext.ini" and "qlomnu1.ini" (and "startup.ini"
// once the program has ended once); their failures are run-time errors for the caller.
void loadMainWindow();

} // namespace commands
