// Leaving the program. For now the exit records the modes it was called with; the question
// before leaving, the settings written at exit and the unloading of the windows follow with
// the exit.
#pragma once

#include <cstdint>
#include <vector>

namespace startup {

extern std::vector<int16_t> exitProgramCalls; // the mode of every call, oldest first

void resetExitProgram();

// 177: the program ends at once without a question.
void exitProgram(int16_t& mode);

} // namespace startup
