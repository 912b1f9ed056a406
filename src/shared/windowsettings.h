// The main window's switches that commands, the layout and the status labels share: the bars
// shown, the tool bars' colour, the grid switch and the current drawing tool.
#pragma once

#include <cstdint>

namespace commands {

// 1 shown, 0 hidden.
extern int16_t showTopToolbar, showToolbarTexts, showLeftToolbar, showRulers, showScrollBars;
extern int32_t toolbarBackColour; // red + 256 * green + 65536 * blue
extern int16_t gridOn;            // 1 the grid is on
// -1: edits in colour view redraw the canvas at once; 0 they wait for a redraw.
extern int16_t autoRedraw;

// The canvas's drawing tool.
enum EditMode : int16_t {
    editSelect = 0,
    editPoints = 1,
    editNewLine = 2,
    editBox = 3,
    editBezierEllipse = 4,
    editArcCircle = 5,
    editText = 6
};
extern int16_t editMode;

void resetWindowSettings();

} // namespace commands
