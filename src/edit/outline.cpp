#include "edit/outline.h"

#include "edit/selectionops.h"
#include "platform/vbrules.h"

namespace edit {

float outlineDistanceAnswer = 0;

void resetOutline() {
    outlineDistanceAnswer = 0;
}

void askOutlineDistance(float& distance) {
    recordSelectionOp("askOutlineDistance");
    distance = outlineDistanceAnswer;
}

void makeOutlineOfSelection(float distance) {
    recordSelectionOp("makeOutlineOfSelection", vb::strSingle(distance));
}

} // namespace edit
