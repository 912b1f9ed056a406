/*
 * Holds the command state and forwards requests through function pointers, testing each for null,
 * so a request made before its hook is set is dropped, not queued.
 */
#include "shared/commandhooks.h"

#include <utility>

namespace commands {

int16_t lastCommand = 0;
int16_t commandRunning = 0;
int16_t menusLocked = 0;
CommandHooks commandHooks;

void callRunCommand(int16_t command) {
    if (commandHooks.runCommand) commandHooks.runCommand(command);
}

void callEnableMainMenus() {
    if (commandHooks.enableMainMenus) commandHooks.enableMainMenus();
}

void callExitProgram(int16_t& mode) {
    // Without a hook, mode comes back unchanged.
    if (commandHooks.exitProgram) commandHooks.exitProgram(mode);
}

void (*showImportDialogHook)(int16_t typeRow) = nullptr;

void callShowImportDialog(int16_t typeRow) {
    if (showImportDialogHook) showImportDialogHook(typeRow);
}

} // namespace commands
