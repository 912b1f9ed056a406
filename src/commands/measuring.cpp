/*
 * Runs two commands that keep control in their own loop until the user finishes. Each loop
 * remembers the position it last drew, lets pumpOnce take in pending events, and compares the
 * shared mouse and key state with what it remembered. Only after a change does it take the old
 * figure away, update its copy and draw the new one. A figure must therefore be removed at the
 * coordinates it was drawn with, before those are overwritten.
 */
#include "commands/measuring.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "shared/windowsettings.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/vbrules.h"
#include "pointedit/picking.h"
#include "render/arcgeometry.h"
#include "render/rulers.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"

#include <cmath>

namespace commands {

namespace {

constexpr int32_t yellow = platform::rgb(255, 255, 0);
constexpr int32_t blue = platform::rgb(0, 0, 255);
constexpr int32_t white = platform::rgb(255, 255, 255);
constexpr int16_t viewWireFrame = 1;
constexpr int16_t middleButton = 4, rightButton = 2;
constexpr int16_t keyEsc = 27, keyCtrl = 200;
// The same number as keyEsc, but unrelated: this one is compared with store::curType, the other
// with lastKeyCode.
constexpr int16_t nothingFound = 27;
constexpr float snapPixels = 7;
constexpr int waitSliceMs = 10;
constexpr int16_t customPointerPicture = 1; // muispicture(1)

// One turn of a loop that waits for the user: the pending events, then a short sleep when none
// came, so the wait spins no core.
void pumpOnce(int16_t x, int16_t y, int16_t key, int16_t buttons) {
    platform::pumpEvents();
    if (mouseX == x && mouseY == y && lastKeyCode == key && mouseButton == buttons)
        platform::waitForInput(waitSliceMs);
}

int32_t pixel(float v) {
    return vb::CLng(v);
}

// The line from the start to the end point; a line of no length is a dot, as the press leaves it.
void drawMeasuringLine(float x1, float y1, float x2, float y2, int32_t colour) {
    platform::Canvas& c = platform::tekening;
    if (pixel(x1) == pixel(x2) && pixel(y1) == pixel(y2)) return c.pset(pixel(x1), pixel(y1), colour);
    c.line(pixel(x1), pixel(y1), pixel(x2), pixel(y2), colour);
}

} // namespace

void measuringLineCommand() {
    showMessage(0, startup::languageText(508) + "   ( Ctrl )");
    const float startX = mouseX, startY = mouseY;
    float endX = startX, endY = startY;
    const bool wireFrame = render::viewMode == viewWireFrame;
    // No draw mode is set in this command, so in the wire-frame view the second yellow line only
    // removes the first if the canvas is already in XOR mode.
    const int32_t colour = wireFrame ? yellow : blue;
    drawMeasuringLine(startX, startY, endX, endY, colour);
    // Any other button state ends the loop; if the middle button is already up on entry, only the
    // starting dot is drawn.
    while (mouseButton == middleButton) {
        const int16_t key = lastKeyCode;
        pumpOnce(static_cast<int16_t>(endX), static_cast<int16_t>(endY), key, mouseButton);
        if (mouseX == endX && mouseY == endY && lastKeyCode == key) continue;
        drawMeasuringLine(startX, startY, endX, endY, wireFrame ? colour : white);
        if (lastKeyCode == keyCtrl) {
            // The direction is judged from the end drawn last, not from the new pointer position.
            // With the start at (100, 100) and the last end at (150, 110), dx is 50 and dy 10, so
            // mouseY becomes 100 and the line turns horizontal.
            const float dx = std::abs(startX - endX), dy = std::abs(startY - endY);
            if (dy > dx) {
                // The snap is written into the shared mouse position, so endX and mouseX agree on
                // the next turn and a resting pointer causes no redraw.
                if (dy > snapPixels) mouseX = static_cast<int16_t>(vb::CInt(startX));
            } else if (dx > snapPixels) {
                mouseY = static_cast<int16_t>(vb::CInt(startY));
            }
        }
        endX = mouseX;
        endY = mouseY;
        drawMeasuringLine(startX, startY, endX, endY, colour);
    }
}

namespace {

void drawCrossHair(int16_t x, int16_t y) {
    platform::Canvas& c = platform::tekening;
    c.line(0, y, render::canvasWidth, y, yellow);
    c.line(x, 0, x, render::canvasHeight, yellow);
}

// The zero point from the press: the nearest drawing point for the right button, when found.
void setOriginFromPress() {
    cursorOp(3);
    if (mouseButton == rightButton) {
        render::pickX = mouseX;
        render::pickY = mouseY;
        pointedit::pickNearestPoint(0);
        if (store::curType != nothingFound) {
            const store::Row& p = store::rowAt(store::curRow + store::curPoint + 1);
            // Drawing units become whole pixels here, so the origin lands on the pixel nearest the
            // point: with zoom 2 and offX 50, x = 30.2 gives 110, which converts back to 30.
            mouseX = static_cast<int16_t>(vb::CInt(render::zoom * p.x + render::offX));
            mouseY = static_cast<int16_t>(vb::CInt(render::offY - render::zoom * p.y));
        }
    }
    // Tested after the jump to a drawing point, so a found point that lies left of or above the
    // canvas also resets the origin.
    if (mouseX < 0 || mouseY < 0) {
        render::rulerOriginX = render::rulerOriginY = 0;
        return;
    }
    render::rulerOriginX = (mouseX - render::offX) / render::zoom;
    render::rulerOriginY = (render::offY - mouseY) / render::zoom;
}

} // namespace

void rulerOriginCommand() {
    const int16_t tool = editMode;
    editMode = editSelect;
    refreshEditModeButtons();
    platform::Canvas& c = platform::tekening;
    {
        // The block bounds this object's life, so the canvas pointer is put back before the tool
        // is restored and the rulers are redrawn.
        const CanvasPointerKept pointer;
        tekeningPointer = CanvasPointer::custom;
        tekeningPointerPicture = customPointerPicture;
        showMessage(0, startup::languageText(295) + " ,  " + startup::languageText(311));
        fillframe.visible = false;
        const int16_t drawMode = c.drawMode;
        // In XOR mode a second identical cross-hair restores the picture. At the top of each turn
        // exactly one stands at (x, y), and both ways out of the loop must remove it before the
        // old mode returns.
        c.drawMode = platform::drawModeXorPen;
        cursorOp(4, 100, 100);
        int16_t x = mouseX, y = mouseY;
        drawCrossHair(x, y);
        for (;;) {
            if (mouseButton != 0) {
                drawCrossHair(x, y);
                setOriginFromPress();
                break;
            }
            const int16_t key = lastKeyCode;
            // The buttons are passed as 0 because the test above has just seen none down. A press
            // during the pump skips the sleep and is handled at the top of the next turn.
            pumpOnce(x, y, key, 0);
            if (mouseX == x && mouseY == y && lastKeyCode == key) continue;
            drawCrossHair(x, y);
            if (lastKeyCode == keyEsc) {
                render::rulerOriginX = render::rulerOriginY = 0;
                break;
            }
            x = mouseX;
            y = mouseY;
            drawCrossHair(x, y);
        }
        c.drawMode = drawMode;
    }
    editMode = tool;
    refreshEditModeButtons();
    render::drawRulers();
}

} // namespace commands
