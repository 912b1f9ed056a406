// The one way a user action runs: runCommand takes the main window's controls away, remembers
// the command for Enter, writes an automatic backup when one is due, dispatches, then refreshes
// the menus and gives the window back, unless a dialog the command opened now holds the user.
#pragma once

#include "shared/commandhooks.h"


#include <cstdint>

namespace commands {

// The result by which a command says that a dialog it opened took over the window.
constexpr int16_t resultDialogOpen = 1;

// The dispatcher every command goes to; a test may put a recorder in its place and the reset
// puts the dispatcher back.
using DispatchFunction = void (*)(int16_t command, int16_t& result);
extern DispatchFunction dispatchFunction;

// Commands running now, one inside another when a key that acts at any time starts one while
// another runs; only the outermost gives the window back. A command that left a dialog holding
// the window (result 1) has ended and counts no more.
extern int16_t commandDepth;
// A command asked for while another ran that must wait for it (Delete would take rows away from
// under a drag or a tool's loop): it runs when the window is given back. 0 none.
extern int16_t commandAfterRunning;

// Also sets commandHooks (shared/commandhooks.h) to the functions below.
void resetCommandRunner();
void installCommandHooks();

void runCommand(int16_t command);
// Runs command now when the window is idle, else once the running command gave the window back.
void runCommandWhenIdle(int16_t command);

// The busy state: menus, tool bars and scroll bars off, the buttons and palette hidden; the key
// mailbox keeps only the held-key and nudge codes (200 and above).
void disableMainMenus();
// Gives the window back and sets what depends on the drawing and the selection: the save and
// plot buttons, the palette, the selection items, the order items and the align buttons. While
// menusLocked is 1 it only marks that no command runs.
void enableMainMenus();

} // namespace commands
