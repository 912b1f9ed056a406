/*
 * Each call appends its mode to a list and returns to its caller.
 */
#include "startup/exitprogram.h"

namespace startup {

std::vector<int16_t> exitProgramCalls;

void resetExitProgram() {
    exitProgramCalls.clear();
}

void exitProgram(int16_t& mode) {
    exitProgramCalls.push_back(mode);
}

} // namespace startup
