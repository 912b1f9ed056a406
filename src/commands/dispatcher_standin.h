// Stand-in for the command dispatcher until it is merged: records the commands it is handed and
// leaves a scripted result. Tests reset it themselves (resetDispatcherStandin in their fixture).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace commands {

extern std::vector<int16_t> dispatchedCommands;
// Run for each command when set; it may change the result.
extern std::function<void(int16_t command, int16_t& result)> dispatchAction;
void resetDispatcherStandin();

void dispatchCommand(int16_t command, int16_t& result);

} // namespace commands
