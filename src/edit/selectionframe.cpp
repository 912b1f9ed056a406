#include "edit/selectionframe.h"

namespace edit {

std::vector<int16_t> drawSelectionFrameCalls;
int32_t selectionFrameUpdates = 0;

void resetSelectionFrame() {
    drawSelectionFrameCalls.clear();
    selectionFrameUpdates = 0;
}

void drawSelectionFrame(int16_t mode) {
    drawSelectionFrameCalls.push_back(mode);
}

void updateSelectionFrameAndLabels() {
    ++selectionFrameUpdates;
}

} // namespace edit
