#include "edit/selectionframe.h"

#include "edit/selection.h"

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

void endSelection() {
    if (selektet > 0) drawSelectionFrame(0);
    selektet = 0;
    tekstgeselekteerd = 0;
    aantalfiguren = 0;
}

} // namespace edit
