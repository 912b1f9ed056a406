/*
 * Defines the window switches with their start values, which resetWindowSettings repeats, so a new
 * default has to be entered in both places.
 */
#include "shared/windowsettings.h"

namespace commands {

namespace {
constexpr int32_t buttonFaceGrey = 0xC0C0C0;
}

int16_t showTopToolbar = 1, showToolbarTexts = 1, showLeftToolbar = 1, showRulers = 1, showScrollBars = 1;
int32_t toolbarBackColour = buttonFaceGrey;
int16_t gridOn = 1;
int16_t autoRedraw = -1;
int16_t editMode = editSelect;

void resetWindowSettings() {
    showTopToolbar = showToolbarTexts = showLeftToolbar = showRulers = showScrollBars = 1;
    toolbarBackColour = buttonFaceGrey;
    gridOn = 1;
    autoRedraw = -1;
    editMode = editSelect;
}

} // namespace commands
