/*
 * Records each requested wait in pauseCalls, then sleeps tenths / 10 seconds; zero or negative
 * waits are only recorded.
 */
#include "commands/pause.h"

#include <chrono>
#include <thread>

namespace commands {

std::vector<float> pauseCalls;

void resetPause() {
    pauseCalls.clear();
}

void pause(float tenths) {
    pauseCalls.push_back(tenths);
    if (tenths > 0) std::this_thread::sleep_for(std::chrono::duration<double>(tenths / 10.0));
}

} // namespace commands
