#include "edit/selectioncommand.h"

namespace edit {

std::vector<int16_t> selectionCommandCalls;

void resetSelectionCommand() {
    selectionCommandCalls.clear();
}

void runSelectionCommand(int16_t& code) {
    selectionCommandCalls.push_back(code);
    code = -1;
}

} // namespace edit
