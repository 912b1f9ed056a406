#include "edit/selectionops.h"

#include "commands/inputstate.h"
#include "edit/selection.h"
#include "edit/selectionframe.h"
#include "edit/selectionmove.h"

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
void selectionMouseLoop(int16_t mode) {
    commands::subPixelX = 0;
    commands::subPixelY = 0;
    record("selectionMouseLoop", mode);
    // So far only a left press inside the move and scale frame does something: the move drag,
    // after which the frame stands around the selection where it now is.
    if (selektet != 1 || commands::mouseButton != 1 || hitTestSelectionFrame() != 1) return;
    dragMoveSelection();
    if (selektet != 1) return;
    drawSelectionFrame(0);
    updateSelectionFrameAndLabels();
    drawSelectionFrame(0);
}
void deleteSelection(int16_t&) { record("deleteSelection"); }
void envelopeDeformCommand() { record("envelopeDeformCommand"); }
void alignSelection(int16_t code) { record("alignSelection", code); }

} // namespace edit
