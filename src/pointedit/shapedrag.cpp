#include "pointedit/shapedrag.h"

#include "commands/inputstate.h"
#include "commands/mainwindowstate.h"
#include "commands/menustate.h"
#include "commands/messages.h"
#include "commands/rubberband.h"
#include "commands/statusbar.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/vbrules.h"
#include "pointedit/figurechaining.h"
#include "render/pens.h"
#include "render/view.h"
#include "startup/languagetexts.h"

#include <cmath>
#include <cstdlib>

namespace pointedit {

namespace {

using commands::lastKeyCode;
using commands::mouseButton;
using commands::mouseX;
using commands::mouseY;

constexpr int16_t modeAspectBox = 10;
constexpr int16_t textAspectBoxPrompt = 61, textSecondCorner = 458;
constexpr int16_t keyEnter = 13, keyEsc = 27, keyShift = 205;
constexpr int16_t zoomPointerPicture = 6;
// A wait that finds nothing new sleeps this long at most, so that it spins no core.
constexpr int idleWaitMilliseconds = 20;

struct Corner {
    float x = 0.0f;
    float y = 0.0f;
};

float sign(float v) {
    return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f;
}

// The box preview with the XOR pen: drawn twice with the same corners it is gone.
void drawPreview(const Corner& a, const Corner& b) {
    render::selectDrawColour(-7);
    platform::tekening.box(vb::CLng(a.x), vb::CLng(a.y), vb::CLng(b.x), vb::CLng(b.y));
    platform::tekening.refresh();
}

bool wideAndHighEnough(const Corner& a, const Corner& b) {
    return std::fabs(b.x - a.x) > 1.0f && std::fabs(b.y - a.y) > 1.0f;
}

// The second corner at the mouse, brought to the canvas's proportions once the box is more than
// 5 pixels high; where the proportional corner would leave the canvas's 10-pixel margin the
// other side gives way instead.
Corner proportionalCorner(const Corner& a, float mx, float my, double aspect) {
    Corner c{mx, my};
    const float dx = c.x - a.x, dy = c.y - a.y;
    if (!(std::fabs(dy) > 5.0f)) return c;
    const double r = std::fabs(dx) / std::fabs(dy) / aspect;
    const double w = render::canvasWidth, h = render::canvasHeight;
    if (r > 1.02) {
        const double y = a.y + sign(dy) * std::fabs(dx) / aspect;
        if (y < 10.0 || y > h - 10.0)
            c.x = static_cast<float>(a.x + sign(dx) * std::fabs(dy) * aspect);
        else
            c.y = static_cast<float>(y);
    } else if (r < 0.98) {
        const double x = a.x + sign(dx) * std::fabs(dy) * aspect;
        if (x < 10.0 || x > w - 10.0)
            c.y = static_cast<float>(a.y + sign(dy) * std::fabs(dx) / aspect);
        else
            c.x = static_cast<float>(x);
    }
    return c;
}

bool onCanvas(int16_t x, int16_t y) {
    return x >= 0 && x <= render::canvasWidth && y >= 0 && y <= render::canvasHeight;
}

// Waits for a press on the canvas; false when Esc or a click outside the canvas ends the drag.
bool waitForFirstCorner() {
    const std::string& prompt = startup::languageText(textAspectBoxPrompt);
    for (;;) {
        commands::showMessage(0, prompt);
        for (;;) {
            commands::pollInput(1);
            if (lastKeyCode == keyEsc || mouseButton == commands::clickOutsideCanvas) return false;
            if (mouseButton != 0) break;
            platform::waitForInput(idleWaitMilliseconds);
        }
        if (onCanvas(mouseX, mouseY)) return true;
        // A press beside the canvas is not taken: the prompt again while it is held.
        commands::pollInput(1);
    }
}

// The drag from the first corner; false when Esc cancelled it.
bool dragSecondCorner(Corner& anchor, Corner& corner, double aspect) {
    commands::showMessage(
        0, startup::languageText(textAspectBoxPrompt) + startup::languageText(textSecondCorner));
    anchor = {static_cast<float>(mouseX), static_cast<float>(mouseY)};
    commands::pollInput(1);
    // A box to start from, unless the mouse has already moved off in both directions.
    if (!(std::abs(mouseX - anchor.x) >= 3.0f && std::abs(mouseY - anchor.y) >= 3.0f)) {
        mouseX = vb::checkInteger(mouseX + 20LL);
        mouseY = vb::checkInteger(mouseY - 20LL);
    }
    corner = {static_cast<float>(mouseX), static_cast<float>(mouseY)};
    int16_t lastX = mouseX, lastY = mouseY;
    commands::cursorOp(4, lastX, lastY);
    drawPreview(anchor, corner);

    // Press, drag and release; or a click, then a click at the second corner.
    int16_t endButton = 0;
    for (;;) {
        if (mouseButton == 0) {
            endButton = 1;
            break;
        }
        commands::pollInput(1);
        if (lastKeyCode == keyEsc) break;
        if (std::abs(mouseX - lastX) > 10 || std::abs(mouseY - lastY) > 10) break;
        platform::waitForInput(idleWaitMilliseconds);
    }

    for (;;) {
        commands::pollInput(1);
        if (mouseButton == endButton && wideAndHighEnough(anchor, corner)) return true;
        commands::pollInput(111);
        if (lastKeyCode == keyEsc) {
            drawPreview(anchor, corner);
            return false;
        }
        if (lastKeyCode == keyEnter && wideAndHighEnough(anchor, corner)) return true;
        if (mouseX == lastX && mouseY == lastY) {
            platform::waitForInput(idleWaitMilliseconds);
            continue;
        }
        drawPreview(anchor, corner);
        corner = proportionalCorner(anchor, mouseX, mouseY, aspect);
        lastX = mouseX;
        lastY = mouseY;
        drawPreview(anchor, corner);
    }
}

} // namespace

std::vector<int16_t> dragShapeCalls;

void resetShapeDrag() {
    dragShapeCalls.clear();
}

void dragShape(int16_t mode) {
    dragShapeCalls.push_back(mode);
    commands::windowRect = commands::WindowRect{};
    if (mode != modeAspectBox) return;
    joinLineRow = 0;
    if (render::canvasHeight == 0) platform::raiseError(platform::errDivisionByZero);
    const double aspect = static_cast<double>(render::canvasWidth) / render::canvasHeight;
    commands::tekeningPointer = commands::CanvasPointer::custom;
    commands::tekeningPointerPicture = zoomPointerPicture;

    platform::Canvas& c = platform::tekening;
    const int16_t savedView = render::viewMode, savedDrawMode = c.drawMode;
    render::viewMode = 1;
    c.drawMode = platform::drawModeXorPen;
    c.drawStyle = platform::drawStyleDash;
    commands::selXlabel.caption.clear();
    commands::selYlabel.caption.clear();
    commands::showMainWindowState();

    Corner anchor, corner;
    if (waitForFirstCorner() && dragSecondCorner(anchor, corner, aspect)) {
        drawPreview(anchor, corner);
        commands::windowRect = {anchor.x, anchor.y, corner.x, corner.y};
    }

    if (lastKeyCode != keyShift) lastKeyCode = 0;
    c.drawMode = savedDrawMode;
    c.drawStyle = platform::drawStyleSolid;
    c.refresh();
    render::viewMode = savedView;
    commands::selXlabel.caption.clear();
    commands::selYlabel.caption.clear();
    commands::refreshMenuState();
    commands::updateStatusBar();
}

} // namespace pointedit
