/*
 * Lets the user set a signed offset distance by typing or by moving the mouse while a preview
 * follows. The first selected figure is flattened into previewBuf, the point nearest the pick
 * becomes the reference, and a polling loop then turns mouse movement into a distance along that
 * point's normal. Everything in the loop works in canvas pixels; the result is converted to
 * drawing units at the end. Because the preview is XOR-drawn, each drawing must be repeated with
 * unchanged values before the distance changes.
 */
#include "edit/outlinedistance.h"

#include "shared/inputstate.h"
#include "shared/messages.h"
#include "shared/smallhelpers.h"
#include "shared/selection.h"
#include "edit/selecttool.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/capture.h"
#include "render/movedirection.h"
#include "render/plotmoves.h"
#include "shared/cursorpoint.h"
#include "render/arcgeometry.h"
#include "render/pathwalker.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace edit {

std::array<PreviewPoint, previewBufLast - previewBufFirst + 1> previewBuf;

void resetOutlineDistance() {
    previewBuf.fill({});
}

PreviewPoint& previewPoint(int32_t i) {
    // The array starts at index -2, so point 0 sits in slot 2 and point 300 in slot 302.
    if (i < previewBufFirst || i > previewBufLast) platform::raiseError(platform::errSubscript);
    return previewBuf[static_cast<size_t>(i - previewBufFirst)];
}

namespace {

constexpr int16_t keyEnter = 13, keyEsc = 27, keyBackspace = 8, keyComma = 44, keyMinus = 45, keyPoint = 46;
constexpr int16_t previewColour = 66;
constexpr int idleWaitMilliseconds = 10;
constexpr float quarterTurn = 1.57f;

float bearingOf(float x1, float y1, float x2, float y2) {
    float angle = 0;
    plot::directionAngle(x1, y1, x2, y2, angle);
    return angle;
}

// The typed text as the entry keeps it: digits, one decimal sign, a leading minus.
void typeKey(std::string& typed, int16_t key) {
    if (key >= '0' && key <= '9') typed += static_cast<char>(key);
    else if (key == keyComma || key == keyPoint) typed += '.';
    else if (key == keyMinus && typed.empty()) typed += '-';
    else if (key == keyBackspace && !typed.empty()) typed.pop_back();
    // A lone 0 is dropped, so the keys 0, point, 5 leave ".5", which has the same value; "-0" is
    // kept.
    if (typed == "0") typed.clear();
}

// The reference point and the distance along its normal, in canvas pixels, while the entry runs.
struct Entry {
    float x = 0, y = 0; // the reference point
    float normal = 0;   // its normal bearing
    float dPx = 0;      // signed distance along the normal
    int16_t lastIndex = 0;
    std::string prompt;

    void placeCursor() const {
        pointedit::placeCursorOnPoint(x + dPx * std::sin(normal), y + dPx * std::cos(normal));
    }
    void drawPreview() const { drawOutlinePreview(dPx, lastIndex); }
    void showDistance(const std::string& typed) const {
        // Pixels divided by zoom are drawing units, and unitCm and displayUnitFactor turn those
        // into the display unit. The sign is flipped because a typed positive length also becomes
        // a negative distance.
        const double shown = -static_cast<double>(dPx) * store::unitCm / render::zoom / startup::displayUnitFactor;
        commands::showMessage(0, prompt + "         " + commands::formatNumber(static_cast<float>(shown), "###0.#####") +
                                     "      = " + typed);
    }
    // The distance from the mouse: its length to the reference point, signed by the side of the
    // normal it lies on.
    void followMouse() {
        const float mx = commands::mouseX, my = commands::mouseY;
        const float length = std::hypot(mx - x, my - y);
        // The added quarter turn makes the sign of rel tell the side. A mouse on the normal gives
        // 1.57, so dPx is positive; one directly opposite gives 3.14 + 1.57 = 4.71, which wraps to
        // -1.57 and makes dPx negative.
        float rel = bearingOf(x, y, mx, my) - normal + quarterTurn;
        if (rel > 3.4f) rel -= 6.28f;
        if (rel < -3.14f) rel += 6.28f;
        dPx = rel > 0 ? length : (rel < 0 ? -length : 0.0f);
    }
};

} // namespace

void flattenFigureForPreview(int16_t& lastIndex) {
    plot::lastPlotX = plot::lastPlotY = 3333;
    plot::prevMoveX = plot::prevMoveY = 33334;
    plot::captureMode = 7;
    plot::plottingActive = 1;
    store::captureCount = 0;
    store::curRow = store::figStart;
    // Searching back from the picked row finds the marker of its segment. If that search ends
    // before the figure, the walk starts at figStart instead.
    if (pickedRow >= store::figStart && pickedRow < store::figEnd) {
        store::searchBackFrom = pickedRow;
        store::findPreviousMarker();
        if (store::searchBackFrom >= store::figStart) store::curRow = store::searchBackFrom;
    }
    constexpr int32_t lastUsable = previewPointsMax - 1;
    // captureCount is not reset between segments here, so each round copies only the points beyond
    // this index.
    int32_t copied = -1; // index of the last point copied
    for (;;) {
        store::loadCurrentSegment();
        int16_t colour = 20;
        render::traceSegment(colour);
        const int32_t last = std::min(store::captureCount - 1, lastUsable);
        for (int32_t i = copied + 1; i <= last; ++i) {
            const store::Row& c = store::captureBuf[static_cast<size_t>(i)];
            PreviewPoint& p = previewPoint(i);
            // The captured y is negated to give canvas coordinates. The bearing stays 0 until the
            // next point arrives and fills it in, which also works across a segment boundary.
            p = {c.x, -c.y, 0.0f};
            if (i > 0) {
                PreviewPoint& before = previewPoint(i - 1);
                before.bearing = bearingOf(before.x, before.y, p.x, p.y);
            }
        }
        copied = std::max(copied, last);
        if (copied + 1 >= lastUsable) break;
        store::searchFrom = store::curRow + store::curCount;
        store::findNextMarker();
        if (store::searchFrom == 0 || store::searchFrom >= store::figEnd) break;
        store::curRow = store::searchFrom;
    }
    // The last point has no step of its own, yet it can become the reference and then needs a
    // normal. A single point keeps bearing 0.
    if (copied >= 1) previewPoint(copied).bearing = previewPoint(copied - 1).bearing;
    // lastIndex is 0 both for one captured point and for none.
    lastIndex = static_cast<int16_t>(std::max(copied, int32_t{0}));
    plot::captureMode = 0;
    plot::plottingActive = 0;
    store::captureCount = 0;
}

void findNearestCapturedPoint(int16_t lastIndex, int16_t& index) {
    float nearest = 300000;
    index = 0;
    for (int16_t i = 0; i <= lastIndex; ++i) {
        const PreviewPoint& p = previewPoint(i);
        const float d = std::fabs(render::pickX - p.x) + std::fabs(render::pickY - p.y);
        if (d < nearest) {
            nearest = d;
            index = i;
        }
    }
}

void drawOutlinePreview(float distance, int16_t lastIndex) {
    for (int16_t i = 0; i < lastIndex; ++i) {
        const PreviewPoint& p = previewPoint(i);
        const PreviewPoint& q = previewPoint(i + 1);
        const float a = p.bearing + quarterTurn;
        const float ox = distance * std::sin(a), oy = distance * std::cos(a);
        // Both ends of a step are shifted by that step's normal, so a corner point appears twice,
        // and the line between its two places bridges the corner.
        store::segmentBuf[2 * i] = {p.x + ox, p.y + oy};
        store::segmentBuf[2 * i + 1] = {q.x + ox, q.y + oy};
    }
    store::curType = -2;
    // The count is the index of the last row filled: lastIndex 3 fills rows 0 to 5 and gives 5.
    store::curCount = static_cast<int16_t>(2 * lastIndex - 1);
    int16_t colour = previewColour;
    render::drawBufferedSegment(colour);
    platform::tekening.refresh();
}

void askOutlineDistance(float& distance) {
    Entry entry;
    entry.prompt = startup::languageText(203) + "[ENTER = " +
                   commands::formatNumber(outlineDistance / startup::displayUnitFactor, "###0.#####") + "  " +
                   startup::unitNameShort + " ]";
    commands::showMessage(0, entry.prompt);

    // Entry 0 is read without checking that anything is selected, so the caller must ensure a
    // selection. The flattening below depends on both rows.
    store::figStart = vb::CLng(selectionEntryAt(0).startRow);
    store::figEnd = vb::CLng(selectionEntryAt(0).endRow);
    const bool text = store::rowAt(store::figStart).x == static_cast<float>(store::textBlockCode);
    // Text starts on the opposite side from other figures: with outlineDistance 0.2, d0 is 0.2 for
    // text and -0.2 otherwise.
    const float d0 = text ? outlineDistance : -outlineDistance;
    entry.dPx = static_cast<float>(d0 / static_cast<double>(store::unitCm) * render::zoom);

    flattenFigureForPreview(entry.lastIndex);
    int16_t reference = 0;
    findNearestCapturedPoint(entry.lastIndex, reference);
    const PreviewPoint& r = previewPoint(reference);
    entry.x = r.x;
    entry.y = r.y;
    entry.normal = r.bearing + quarterTurn;
    entry.placeCursor();
    entry.drawPreview();

    int16_t lastX = commands::mouseX, lastY = commands::mouseY;
    // A key from before the entry is forgotten; one typed while the entry waits for the buttons'
    // release is the first answer (a quick Enter after the command's key is not lost).
    commands::lastKeyCode = 0;
    commands::waitMouseUp();
    std::string typed;
    commands::mouseButton = 0;
    int16_t key = 0;
    while (commands::mouseButton == 0 && key != keyEnter && key != keyEsc) {
        commands::pollInput(0);
        key = commands::lastKeyCode;
        const bool moved = commands::mouseX != lastX || commands::mouseY != lastY;
        if (key != 0 && key != keyEnter && key != keyEsc) {
            typeKey(typed, key);
            // The key is consumed here so the next round does not type it again. Typing changes
            // only the message; the preview keeps following the mouse.
            commands::lastKeyCode = 0;
            entry.showDistance(typed);
        }
        if (moved) {
            // The cursor is held on the normal, so the next poll finds it where it was put.
            entry.drawPreview();
            // The old preview has just been erased with the old dPx, so only now may dPx change.
            entry.followMouse();
            entry.showDistance(typed);
            entry.placeCursor();
            lastX = commands::mouseX;
            lastY = commands::mouseY;
            entry.drawPreview();
        }
        // Waits only when a round brought no input, so typing and dragging are handled without
        // delay.
        if (!moved && key == 0 && commands::mouseButton == 0) platform::waitForInput(idleWaitMilliseconds);
    }
    // This last drawing removes the preview, whichever way the loop ended.
    entry.drawPreview();

    const double unitCm = store::unitCm;
    if (key == keyEsc) {
        distance = 0;
    } else if (key == keyEnter) {
        const double v = typed.empty() ? 0.0 : vb::val(typed);
        // Enter uses the typed value only when it is nonzero and below 100; otherwise, as with
        // empty text, the default d0 applies. The minus sign turns a typed 2 into a negative
        // distance and a typed -2 into a positive one.
        distance = static_cast<float>(v != 0 && v < 100 ? -v / unitCm * startup::displayUnitFactor : d0 / unitCm);
    } else {
        // A mouse click takes the distance shown by the preview and ignores typed text.
        distance = static_cast<float>(entry.dPx / static_cast<double>(render::zoom));
    }
    // Cleared so that the Enter or Esc that ended the entry is not read again as a new key.
    commands::lastKeyCode = 0;
}

} // namespace edit
