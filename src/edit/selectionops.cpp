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
void record(const std::string& name) {
    recordSelectionOp(name);
}
} // namespace

void rotateDrawing90(int16_t direction) { record("rotateDrawing90", direction); }
void mirrorDrawing() { record("mirrorDrawing"); }
void envelopeDeformCommand() { record("envelopeDeformCommand"); }
void alignSelection(int16_t code) { record("alignSelection", code); }

} // namespace edit
