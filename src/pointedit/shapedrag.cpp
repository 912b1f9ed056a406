#include "pointedit/shapedrag.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "render/rubberband.h"
#include "shared/smallhelpers.h"
#include "render/statusbar.h"
#include "shared/windowsettings.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/vbrules.h"
#include "shared/cursorpoint.h"
#include "pointedit/figurechaining.h"
#include "pointedit/panprompt.h"
#include "pointedit/picking.h"
#include "pointedit/shapes.h"
#include "render/canvastools.h"
#include "shared/view.h"
#include "shared/languagetexts.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace pointedit {

namespace {

using commands::lastKeyCode;
using commands::lastKeyText;
using commands::mouseButton;
using commands::mouseX;
using commands::mouseY;

constexpr int16_t modeBox = 1, modeArcs = 2, modeBezier = 4;
constexpr int16_t modeAspectBox = 10, modeWindowSelect = 20, modeWindowCut = 97;
enum WindowKind : int16_t { shapeKind = 0, aspectKind = 1, windowKind = 2 };
enum Cycle : int16_t { resizing = 0, byFirstCorner = 1, byCentre = 2 };

constexpr int16_t keyEnter = 13, keyEsc = 27, keyCtrl = 200, keyShift = 205;
constexpr int16_t firstMoveKey = 33, lastMoveKey = 40;
constexpr int16_t leftButton = 1, rightButton = 2, bothButtons = 3;
constexpr int16_t previewColour = -7;
constexpr int16_t zoomPointerPicture = 6;
constexpr int16_t textBoxPrompt = 454, textArcsPrompt = 452, textBezierPrompt = 455, textZoomWindowPrompt = 61,
                  textCutWindowPrompt = 494;
constexpr int16_t textSecondCorner = 458, textWindowSelect = 843;
// The first corner's companion: this far right of and above it, unless the mouse already left.
constexpr int16_t startOffset = 20, alreadyMoved = 3;
// A move this far before the release chooses press, drag and release over click, click.
constexpr int16_t dragThreshold = 10;
// Ctrl's first pass moves the remembered mouse by this much, so the square is computed at once.
constexpr int16_t forceRecompute = 100;
// A wait that finds nothing new sleeps this long at most, so that it spins no core.
constexpr int idleWaitMilliseconds = 20;

struct Corner {
    float x = 0.0f;
    float y = 0.0f;
};

float sign(float v) {
    return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f;
}

// One run of the drag.
struct Drag {
    int16_t mode = 0;
    int16_t shapeMode = modeBox;
    WindowKind kind = shapeKind;
    double canvasAspect = 1.0;
    int16_t waitingPrompt = 0; // 0: none
    Corner anchor, corner;
    Cycle cycle = resizing;
    Corner offset;
    int16_t endButton = 0;
    int16_t lastX = 0, lastY = 0;
    bool squareHeld = false;
};

std::string prompt(int16_t text) {
    return text == 0 ? std::string() : startup::languageText(text);
}

bool shapeToolActive() {
    return commands::editMode >= commands::editBox && commands::editMode <= commands::editArcCircle;
}

// The preview with the XOR pen: drawn twice with the same corners it is gone.
void drawPreview(const Drag& d) {
    render::drawShapeDragPreview(d.shapeMode, d.anchor.x, d.anchor.y, d.corner.x, d.corner.y, previewColour);
}

void showPreview(const Drag& d) {
    drawPreview(d);
    platform::tekening.refresh();
}

bool wideAndHighEnough(const Drag& d) {
    return std::fabs(d.corner.x - d.anchor.x) > 1.0f && std::fabs(d.corner.y - d.anchor.y) > 1.0f;
}

bool onCanvas(int16_t x, int16_t y) {
    return x >= 0 && x <= render::canvasWidth && y >= 0 && y <= render::canvasHeight;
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

void followPlain(Drag& d, float mx, float my) {
    switch (d.cycle) {
    case resizing:
        d.corner = {mx, my};
        if (d.kind == aspectKind) d.corner = proportionalCorner(d.anchor, mx, my, d.canvasAspect);
        break;
    case byFirstCorner:
        d.anchor = {mx, my};
        d.corner = {mx + d.offset.x, my + d.offset.y};
        break;
    case byCentre:
        d.anchor = {mx - d.offset.x, my - d.offset.y};
        d.corner = {mx + d.offset.x, my + d.offset.y};
        break;
    }
}

// Ctrl held: the side is the mean of width and height, to whole pixels.
void followSquare(Drag& d, float mx, float my) {
    const auto side = [](float dx, float dy, float parts) {
        return static_cast<float>(vb::roundHalfEven((std::fabs(dx) + std::fabs(dy)) / parts));
    };
    switch (d.cycle) {
    case resizing: {
        const float dx = mx - d.anchor.x, dy = my - d.anchor.y, s = side(dx, dy, 2.0f);
        d.corner = {d.anchor.x + sign(dx) * s, d.anchor.y + sign(dy) * s};
        break;
    }
    case byFirstCorner: {
        // The first corner follows the mouse; the second stays.
        const float dx = d.corner.x - mx, dy = d.corner.y - my, s = side(dx, dy, 2.0f);
        d.anchor = {d.corner.x - sign(dx) * s, d.corner.y - sign(dy) * s};
        d.offset = {d.corner.x - d.anchor.x, d.corner.y - d.anchor.y};
        break;
    }
    case byCentre: {
        const float s = side(d.corner.x - d.anchor.x, d.corner.y - d.anchor.y, 4.0f);
        d.anchor = {mx - s, my + s};
        d.corner = {mx + s, my - s};
        d.offset = {(d.corner.x - d.anchor.x) / 2.0f, (d.corner.y - d.anchor.y) / 2.0f};
        break;
    }
    }
}

// "+" or the right button: resize, move by the first corner, move by the centre, resize.
void nextCycle(Drag& d) {
    d.cycle = static_cast<Cycle>((d.cycle + 1) % 3);
    const float dx = d.corner.x - d.anchor.x, dy = d.corner.y - d.anchor.y;
    switch (d.cycle) {
    case resizing:
        d.offset = {};
        placeCursorOnPoint(d.corner.x, d.corner.y);
        break;
    case byFirstCorner:
        d.offset = {dx, dy};
        placeCursorOnPoint(d.anchor.x, d.anchor.y);
        break;
    case byCentre:
        d.offset = {dx / 2.0f, dy / 2.0f};
        placeCursorOnPoint(d.corner.x - d.offset.x, d.corner.y - d.offset.y);
        break;
    }
    // One press moves one step.
    for (;;) {
        commands::pollInput(1);
        if (lastKeyText != "+" && mouseButton != rightButton && mouseButton != bothButtons) break;
        platform::waitForInput(idleWaitMilliseconds);
    }
}

// Waits for a press on the canvas; false when the drag ends without one.
bool waitForFirstCorner(const Drag& d) {
    for (;;) {
        commands::showMessage(0, prompt(d.waitingPrompt));
        if (mouseButton == 0 || mouseButton == commands::clickOutsideCanvas) {
            for (;;) {
                commands::pollInput(1);
                if (lastKeyCode == keyEsc || mouseButton == commands::clickOutsideCanvas || d.mode == modeWindowSelect)
                    return false;
                if (mouseButton != 0) break;
                platform::waitForInput(idleWaitMilliseconds);
            }
        }
        if (onCanvas(mouseX, mouseY)) return true;
        // A press beside the canvas is not taken: the prompt again while it is held.
        commands::pollInput(1);
        platform::waitForInput(idleWaitMilliseconds);
    }
}

// The first corner at the press, and the choice between press-drag-release and click-click.
void startAtPress(Drag& d) {
    const int16_t afterPress = d.mode == modeWindowSelect ? textWindowSelect : d.waitingPrompt;
    commands::showMessage(0, prompt(afterPress) + prompt(textSecondCorner));
    d.anchor = {static_cast<float>(mouseX), static_cast<float>(mouseY)};
    commands::pollInput(1);
    if (!(std::fabs(mouseX - d.anchor.x) >= alreadyMoved && std::fabs(mouseY - d.anchor.y) >= alreadyMoved)) {
        mouseX = vb::checkInteger(mouseX + static_cast<long long>(startOffset));
        mouseY = vb::checkInteger(mouseY - static_cast<long long>(startOffset));
    }
    d.corner = {static_cast<float>(mouseX), static_cast<float>(mouseY)};
    d.lastX = mouseX;
    d.lastY = mouseY;
    placeCursorOnPoint(d.corner.x, d.corner.y);
    d.cycle = resizing;
    d.offset = {};
    showPreview(d);
    if (shapeToolActive()) showDeltaLabels(d.anchor.x, d.corner.x, d.anchor.y, d.corner.y);

    d.endButton = 0;
    for (;;) {
        if (mouseButton == 0) {
            d.endButton = leftButton;
            return;
        }
        if (std::abs(mouseX - d.lastX) > dragThreshold || std::abs(mouseY - d.lastY) > dragThreshold) return;
        commands::pollInput(1);
        platform::waitForInput(idleWaitMilliseconds);
    }
}

// The drag until it is finished (true) or Esc takes it back to waiting (false).
bool dragRectangle(Drag& d) {
    for (;;) {
        commands::pollInput(1);
        if (mouseButton == d.endButton && wideAndHighEnough(d)) return true;
        if (lastKeyText == "+" || mouseButton == rightButton || mouseButton == bothButtons) {
            nextCycle(d);
            continue;
        }
        commands::pollInput(111);
        const int16_t key = lastKeyCode;
        if (key == keyEsc) {
            drawPreview(d);
            platform::tekening.refresh();
            lastKeyCode = 0;
            return false;
        }
        if (key == keyEnter && wideAndHighEnough(d)) return true;
        if (std::abs(key) >= firstMoveKey && std::abs(key) <= lastMoveKey) {
            int16_t moved = 0;
            moveCursorByKey(moved);
        }
        if (key == keyCtrl && d.kind == shapeKind) {
            if (!d.squareHeld) d.lastX = vb::checkInteger(d.lastX - static_cast<long long>(forceRecompute));
            d.squareHeld = true;
        } else {
            d.squareHeld = false;
        }
        if (mouseX == d.lastX && mouseY == d.lastY) {
            platform::waitForInput(idleWaitMilliseconds);
            continue;
        }
        drawPreview(d);
        const auto mx = static_cast<float>(mouseX), my = static_cast<float>(mouseY);
        if (d.squareHeld)
            followSquare(d, mx, my);
        else
            followPlain(d, mx, my);
        d.lastX = mouseX;
        d.lastY = mouseY;
        showPreview(d);
        // The size, without sign, in the display unit.
        if (shapeToolActive())
            showDeltaLabels(0.0f, std::fabs(d.corner.x - d.anchor.x), std::fabs(d.corner.y - d.anchor.y), 0.0f);
    }
}

// The canvas's draw mode and the view mode as the drag found them, put back however it ends,
// an error included.
class CanvasModesKept {
  public:
    CanvasModesKept() : drawMode_(platform::tekening.drawMode), viewMode_(render::viewMode) {}
    CanvasModesKept(const CanvasModesKept&) = delete;
    CanvasModesKept& operator=(const CanvasModesKept&) = delete;
    ~CanvasModesKept() {
        restore();
        platform::tekening.drawStyle = platform::drawStyleSolid;
    }
    void restore() const {
        platform::tekening.drawMode = drawMode_;
        render::viewMode = viewMode_;
    }

  private:
    int16_t drawMode_;
    int16_t viewMode_;
};

Drag dragFor(int16_t mode) {
    Drag d;
    d.mode = mode;
    switch (mode) {
    case modeBox:
        d.waitingPrompt = textBoxPrompt;
        break;
    case modeArcs:
        d.waitingPrompt = textArcsPrompt;
        break;
    case modeBezier:
        d.waitingPrompt = textBezierPrompt;
        break;
    case modeAspectBox:
        d.kind = aspectKind;
        d.waitingPrompt = textZoomWindowPrompt;
        break;
    case modeWindowSelect:
        d.kind = windowKind;
        break;
    default: // modeWindowCut
        d.kind = windowKind;
        d.waitingPrompt = textCutWindowPrompt;
        break;
    }
    d.shapeMode = d.kind == shapeKind ? mode : modeBox;
    return d;
}

} // namespace

void dragShape(int16_t mode) {
    commands::windowRect = commands::WindowRect{};
    const bool known = mode == modeBox || mode == modeArcs || mode == modeBezier || mode == modeAspectBox ||
                       mode == modeWindowSelect || mode == modeWindowCut;
    if (!known) return;
    joinLineRow = 0;
    Drag d = dragFor(mode);
    if (mode == modeAspectBox) {
        if (render::canvasHeight == 0) platform::raiseError(platform::errDivisionByZero);
        d.canvasAspect = static_cast<double>(render::canvasWidth) / render::canvasHeight;
        commands::tekeningPointer = commands::CanvasPointer::custom;
        commands::tekeningPointerPicture = zoomPointerPicture;
    }

    platform::Canvas& c = platform::tekening;
    CanvasModesKept kept;
    render::viewMode = 1;
    c.drawMode = platform::drawModeXorPen;
    if (d.kind == windowKind) c.drawStyle = platform::drawStyleDot;
    if (d.kind == aspectKind) c.drawStyle = platform::drawStyleDash;
    commands::selXlabel.caption.clear();
    commands::selYlabel.caption.clear();
    commands::showMainWindowState();

    bool finished = false;
    while (!finished && waitForFirstCorner(d)) {
        startAtPress(d);
        finished = dragRectangle(d);
    }
    if (finished) {
        drawPreview(d);
        kept.restore();
        if (d.kind == shapeKind) {
            createShape(d.shapeMode, d.anchor.x, d.anchor.y, d.corner.x, d.corner.y);
        } else {
            if (mode == modeWindowCut) {
                if (d.anchor.x > d.corner.x) commands::swapValues(d.anchor.x, d.corner.x);
                if (d.anchor.y < d.corner.y) commands::swapValues(d.anchor.y, d.corner.y);
            }
            commands::windowRect = {d.anchor.x, d.anchor.y, d.corner.x, d.corner.y};
        }
    }

    // A cut window left without a rectangle is empty in width, which the cut tests.
    if (mode == modeWindowCut && !finished) commands::windowRect.x1 = commands::windowRect.x2;
    // Shift stays for the window select, which adds to the selection with it.
    if (lastKeyCode != keyShift) lastKeyCode = 0;
    kept.restore();
    c.drawStyle = platform::drawStyleSolid;
    c.refresh();
    commands::selXlabel.caption.clear();
    commands::selYlabel.caption.clear();
    commands::refreshMenuState();
    commands::updateStatusBar();
}

} // namespace pointedit

namespace commands {

void getDragRect(int16_t mode, float& x1, float& y1, float& x2, float& y2) {
    pointedit::dragShape(mode);
    x1 = windowRect.x1;
    y1 = windowRect.y1;
    x2 = windowRect.x2;
    y2 = windowRect.y2;
    if (x2 < x1) {
        swapValues(x1, x2);
        swapValues(windowRect.x1, windowRect.x2);
    }
    if (y2 < y1) {
        swapValues(y1, y2);
        swapValues(windowRect.y1, windowRect.y2);
    }
}

} // namespace commands
