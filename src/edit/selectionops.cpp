#include "edit/selectionops.h"

#include "commands/inputstate.h"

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
void record(const std::string& name) {
    recordSelectionOp(name);
}
} // namespace

void selectionMouseLoop(int16_t mode) {
    commands::subPixelX = 0;
    commands::subPixelY = 0;
    record("selectionMouseLoop", mode);
}
void deleteSelection(int16_t&) { record("deleteSelection"); }
void alignSelection(int16_t code) { record("alignSelection", code); }

} // namespace edit
