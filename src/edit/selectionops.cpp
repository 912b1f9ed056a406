#include "edit/selectionops.h"

#include "commands/inputstate.h"
#include "edit/selection.h"
#include "edit/handledrag.h"
#include "edit/selectionframe.h"
#include "edit/selectionmove.h"
#include "edit/selectionrotate.h"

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
    // So far only a left press on the frame does something: inside it the move drag, on a handle
    // the handle or rotate drag, on the centre (or a corner released unmoved) a switch between
    // the move-and-scale and the rotate frame. Then the frame stands around the selection.
    if (selektet == 0 || commands::mouseButton != 1) return;
    int16_t code = hitTestSelectionFrame();
    if (code == 1 && selektet == 1)
        dragMoveSelection();
    else if (code >= 2 && code <= 9 && selektet == 1)
        dragSelectionHandle(code);
    else if (code >= 101 && code <= 105 && selektet == 2)
        dragRotateSelection(code);
    else if (code != 10)
        return;
    if (code == 10 || code == -100) {
        drawSelectionFrame(3);
        selektet = selektet % 2 == 1 ? 2 : 1;
        updateSelectionFrameAndLabels();
        drawSelectionFrame(3);
        commands::waitMouseUp();
    }
    if (selektet == 0) return;
    drawSelectionFrame(0);
    updateSelectionFrameAndLabels();
    drawSelectionFrame(0);
}
void deleteSelection(int16_t&) { record("deleteSelection"); }
void alignSelection(int16_t code) { record("alignSelection", code); }

} // namespace edit
