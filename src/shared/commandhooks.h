// What the modules below the window know of the command runner (commands/commandrunner.h): the
// last command and the plot dialogs' menu lock, and the hooks through which a dialog's form runs a
// command, answers once the running command has ended, gives the main window back or ends the
// program. The window
// layer sets the hooks at start-up; unset (no window layer) a request does nothing.
#pragma once

#include <cstdint>

namespace commands {

// The last command other than 0 that ran; Enter repeats it.
extern int16_t lastCommand;
// -1 while a command runs (the window's handlers then only record input), else 0. The command
// runner keeps it; a dialog that works on the drawing outside a command sets it around that work.
extern int16_t commandRunning;
// 1 while the plot dialogs hold the window: enableMainMenus leaves the menus off.
extern int16_t menusLocked;

struct CommandHooks {
    void (*runCommand)(int16_t command) = nullptr;
    void (*enableMainMenus)() = nullptr;
    // The program's exit once the main window is up (commands/exitprogram.h); the output-file
    // dialog ends the program through it after a save that was asked for on leaving.
    void (*exitProgram)(int16_t& mode) = nullptr;
};
extern CommandHooks commandHooks;

// runCommand and enableMainMenus of commands/commandrunner.h, through the hooks.
void callRunCommand(int16_t command);
void callEnableMainMenus();
void callExitProgram(int16_t& mode);

// The import dialog (import/cad/importform.h), which lies above the open dialog that offers it:
// shows it with the type list on the row given. Set at start-up beside the command hooks.
extern void (*showImportDialogHook)(int16_t typeRow);
void callShowImportDialog(int16_t typeRow);

} // namespace commands
