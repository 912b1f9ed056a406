// The two rulers beside the canvas: their pictures, their number labels, whether they are
// shown, their zero point and the cursor ticks the canvas's mouse handler draws on them.
#pragma once

#include "platform/canvas.h"

#include <array>
#include <cstdint>
#include <string>

namespace render {

extern float rulerOriginX, rulerOriginY;           // drawing units: where both rulers read 0
extern int32_t rulerCursorMarkX, rulerCursorMarkY; // pixel of the cursor ticks, (0, 0) none

// The x ruler above the canvas (ticks from y 0, 5 or 8 down to y 16) and the y ruler to its
// left (ticks from x 5, 9 or 12 to x 20). The window's layout sizes them.
extern platform::Canvas xlineaalbox, ylineaalbox;

// One number label of a ruler, placed in its ruler's pixels.
struct RulerLabel {
    std::string caption;
    int32_t left = 0;
    int32_t top = 0;
};
constexpr int32_t rulerLabelLast = 10; // label 10 carries the unit name
extern std::array<RulerLabel, rulerLabelLast + 1> xlineaallabel, ylineaallabel;

void resetRulers();

// Redraws both rulers for the current view and display unit; nothing while the window's
// commands::showRulers is 0.
// Leaves both rulers in XOR mode for the cursor ticks and the cursor mark at (0, 0).
void drawRulers();

} // namespace render
