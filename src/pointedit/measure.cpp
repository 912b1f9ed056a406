#include "pointedit/measure.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/smallhelpers.h"
#include "render/statusbar.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/vbrules.h"
#include "pointedit/panprompt.h"
#include "pointedit/picking.h"
#include "render/arcgeometry.h"
#include "render/pens.h"
#include "render/redraw.h"
#include "render/rulers.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <cmath>
#include <string>

namespace pointedit {

namespace {

using commands::lastKeyCode;
using commands::mouseButton;
using commands::mouseX;
using commands::mouseY;

constexpr int16_t keyEsc = 27;
constexpr int16_t leftButton = 1, rightButton = 2;
constexpr int16_t nothingFound = 27;
constexpr int16_t lineKind = 15, eraseKind = -15;
constexpr int16_t customPointerPicture = 1; // muispicture(1)
constexpr int16_t textFirstPoint = 298, textSeeking = 299, textNoPoint = 300, textSecondPoint = 301,
                  textLength = 302, textMeasured = 303, textAfterLength = 304;
constexpr float largestUnit = 2510.0f, unitCutTo = 2500.0f, longestPlateCm = 2510.0f;
constexpr double shortestLength = 0.1;
constexpr float fullRedrawBelowZoom = 3.0f;
constexpr int idleWaitMilliseconds = 10;

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

int16_t pixel(float v) {
    return static_cast<int16_t>(vb::CInt(v));
}

class Measuring {
  public:
    // Returns when the user ended the tool: after a measure or with Esc at the first point.
    void run() {
        while (firstPoint() && !secondPoint()) {
        }
    }

    // Takes the line away when it stands.
    void hideLine() {
        if (lineShown_) toggleLine(eraseKind);
    }

    bool redrawWanted() const { return redrawWanted_; }

  private:
    Point p1_, p2_;
    bool lineShown_ = false;
    bool waitForRelease_ = false;
    bool redrawWanted_ = false;

    static Point mouse() { return {static_cast<float>(mouseX), static_cast<float>(mouseY)}; }
    static Point pick() { return {render::pickX, render::pickY}; }
    static void setPick(Point p) {
        render::pickX = p.x;
        render::pickY = p.y;
    }

    // The XOR line p1-p2: kind 15 draws it, kind -15 (the background) takes it away again.
    void toggleLine(int16_t kind) {
        render::drawCanvasLine(pixel(p1_.x), pixel(p1_.y), pixel(p2_.x), pixel(p2_.y), kind);
        lineShown_ = !lineShown_;
        platform::tekening.refresh();
    }

    // One poll; when nothing came, a short sleep so the wait spins no core.
    static Point poll() {
        const Point before = mouse();
        const int16_t buttons = mouseButton, key = lastKeyCode;
        commands::pollInput(0);
        if (mouse() == before && mouseButton == buttons && lastKeyCode == key)
            platform::waitForInput(idleWaitMilliseconds);
        return mouse();
    }

    // The canvas place of the drawing point nearest to the press, when there is one.
    bool snapToDrawingPoint(Point cur, Point& snapped) {
        commands::showMessage(0, startup::languageText(textSeeking));
        waitForRelease_ = true;
        setPick(cur);
        pickNearestPoint(0);
        if (store::curType == nothingFound) return false;
        const store::Row& p = store::segmentBuf[store::curPoint];
        snapped = {p.x, p.y};
        return true;
    }

    // False when the user ended the tool with Esc.
    bool firstPoint() {
        commands::showMessage(0, startup::languageText(textFirstPoint));
        commands::selXlabel.caption.clear();
        commands::selYlabel.caption.clear();
        commands::waitMouseUp();
        commands::pollInput(0);
        setPick(mouse());
        p1_ = p2_ = mouse();
        toggleLine(lineKind);
        // The press of that first poll counts as well as any after it.
        for (Point cur = mouse();; cur = poll()) {
            if (lastKeyCode == keyEsc) {
                lastKeyCode = 0;
                return false;
            }
            if (mouseButton == 0 && cur == pick()) continue;
            if (mouseButton == leftButton || mouseButton == rightButton) {
                if (mouseButton == rightButton && !snapToDrawingPoint(cur, cur)) {
                    commands::showMessage(0, startup::languageText(textNoPoint));
                    continue;
                }
                waitForRelease_ = true;
                // What the first poll drew goes before the line starts at the point taken.
                hideLine();
                p1_ = cur;
                setPick(cur);
                return true;
            }
            setPick(cur);
        }
    }

    // True when the line was measured; false after Esc (back to the first point).
    bool secondPoint() {
        p2_ = p1_;
        for (;;) {
            commands::showMessage(0, startup::languageText(textSecondPoint));
            toggleLine(lineKind);
            showDeltaLabels(p1_.x, p2_.x, p1_.y, p2_.y);
            Point cur;
            for (;;) {
                cur = poll();
                if (lastKeyCode == keyEsc) {
                    lastKeyCode = 0;
                    hideLine();
                    return false;
                }
                if (waitForRelease_ && mouseButton != 0) continue;
                waitForRelease_ = false;
                if (mouseButton == 0 && cur == pick()) continue;
                break;
            }
            hideLine();
            if (mouseButton == leftButton) {
                p2_ = cur;
                finish(cur);
                return true;
            }
            if (mouseButton == rightButton) {
                if (snapToDrawingPoint(cur, cur)) {
                    p2_ = cur;
                    finish(cur);
                    return true;
                }
                continue;
            }
            setPick(cur);
            p2_ = cur;
        }
    }

    void finish(Point cur) {
        setPick(cur);
        toggleLine(lineKind);
        store::curType = nothingFound;
        const double d = std::hypot(static_cast<double>(p2_.x - p1_.x), static_cast<double>(p2_.y - p1_.y));
        const double v = d * store::unitCm / render::zoom / startup::displayUnitFactor;
        const std::string shown = commands::formatNumber(static_cast<float>(v), " ####.0#");
        const std::string length = startup::languageText(textLength);
        commands::showMessage(0, length + startup::languageText(textMeasured) + shown +
                                     startup::languageText(textAfterLength));
        std::string typed = shown, none;
        startup::showUserMessage(length + "\r\n<" + shown + " >  " + startup::unitNameShort, startup::messageTypedValue,
                                 "", typed, none, 1);
        const double before = vb::val(shown), after = vb::val(typed);
        if (before == after || after < shortestLength) return;
        // A line of no length gives no unit to scale by.
        if (d == 0) {
            platform::beep();
            return;
        }
        store::unitCm = static_cast<float>(after * render::zoom * startup::displayUnitFactor / d);
        redrawWanted_ = render::zoom < fullRedrawBelowZoom;
    }
};

// Cuts unitCm back to its largest value and so that the plate is at most 2510 cm either way,
// with a beep for each cut.
void limitUnit() {
    float& unit = store::unitCm;
    if (unit > largestUnit) {
        unit = unitCutTo;
        platform::beep();
    }
    for (const float side : {store::workAreaLength, store::workAreaWidth}) {
        if (side * unit > longestPlateCm) {
            unit = longestPlateCm / side;
            platform::beep();
        }
    }
}

} // namespace

void measureDistance() {
    Measuring measuring;
    {
        // The pointer and the draw mode as the tool found them and the solid pen, an error
        // included.
        const commands::CanvasPointerKept pointerKept;
        struct PenKept {
            int16_t drawMode = platform::tekening.drawMode;
            ~PenKept() {
                platform::tekening.drawStyle = platform::drawStyleSolid;
                platform::tekening.drawMode = drawMode;
            }
        } penKept;
        commands::tekeningPointer = commands::CanvasPointer::custom;
        commands::tekeningPointerPicture = customPointerPicture;
        platform::tekening.drawMode = platform::drawModeXorPen;
        platform::tekening.drawStyle = platform::drawStyleDot;
        measuring.run();
        limitUnit();
        measuring.hideLine();
    }
    store::curType = nothingFound;
    lastKeyCode = 0;
    commands::selXlabel.caption.clear();
    commands::selYlabel.caption.clear();
    if (measuring.redrawWanted()) render::redrawCanvas();
    render::drawRulers();
    commands::updateStatusBar();
}

} // namespace pointedit
