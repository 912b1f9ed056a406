/*
 * Appends each operation to one shared list as its name with the argument in brackets, such as
 * alignSelection(101), until a reset empties the list.
 */
#include "edit/selectionops.h"

namespace edit {

std::vector<std::string> selectionOpCalls;

void resetSelectionOps() {
    selectionOpCalls.clear();
}

void recordSelectionOp(const std::string& name, const std::string& argument) {
    selectionOpCalls.push_back(name + "(" + argument + ")");
}

namespace {
void record(const std::string& name, int argument) {
    recordSelectionOp(name, std::to_string(argument));
}
} // namespace

void alignSelection(int16_t code) { record("alignSelection", code); }

} // namespace edit
