/*
 * Keeps the command numbers it is handed in order of arrival, then lets an optional callback
 * change the caller's result.
 */
#include "commands/dispatcher_standin.h"

namespace commands {

std::vector<int16_t> dispatchedCommands;
std::function<void(int16_t, int16_t&)> dispatchAction;

void resetDispatcherStandin() {
    dispatchedCommands.clear();
    dispatchAction = nullptr;
}

void dispatchCommand(int16_t command, int16_t& result) {
    dispatchedCommands.push_back(command);
    if (dispatchAction) dispatchAction(command, result);
}

} // namespace commands
