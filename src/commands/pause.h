// Waiting a number of tenths of a second. For now it records each wait and sleeps; the input
// routines it belongs with come with the command system.
#pragma once

#include <vector>

namespace commands {

extern std::vector<float> pauseCalls; // tenths asked, oldest first

void resetPause();

void pause(float tenths);

} // namespace commands
