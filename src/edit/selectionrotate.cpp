/*
 * Turns the selected figures about the centre of their box, either by a given angle or by dragging
 * a corner of the rotate frame. The drag measures the mouse angle in canvas pixels and shows a
 * preview; on release it pushes one undo state and hands the last angle shown to the turning of
 * the rows. Plain points are rotated in place, texts through their record, and box records are
 * measured afresh. Frame and preview are removed by drawing them a second time, so each draw needs
 * its partner with the same angle and the same activeHandle.
 */
#include "edit/selectionrotate.h"
#include "text/textremeasure.h"
#include "render/extentsmeasure.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/smallhelpers.h"
#include "edit/dragpreview.h"
#include "edit/handledrag.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "edit/selectionmove.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "shared/cursorpoint.h"
#include "render/figuredrawing.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/figurebox.h"
#include "store/segmentbuffer.h"
#include "store/finders.h"
#include "store/textframes.h"
#include "render/undoring.h"
#include "text/textengine.h"
#include "store/textlines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace edit {

namespace {

constexpr int16_t keyEsc = 27;
constexpr int16_t heldCtrl = 200;
constexpr int16_t deadZone = 3;
constexpr int16_t insideRotateFrame = 101;
constexpr int16_t turnCaptionText = 160;
constexpr float quarterTurn = 1.570796327f;
constexpr float eighthTurn = 0.7853981635f;
constexpr float radiansToDegrees = 57.29577951f;
constexpr float degreesToRadians = 0.017453292f;
constexpr float selXlabelTurnWidth = 1400;

// The angle of canvas point (px, py) seen from (cx, cy), from the downward axis towards the
// right, over the whole circle (growing counter-clockwise on the canvas).
float mouseAngle(double px, double py, double cx, double cy, bool atStart) {
    // Dividing dx by dy puts angle 0 straight down: 10 right and 10 below gives 0.785, straight up
    // gives 3.14. The result runs from about -1.57 to 4.71 and jumps on the left side.
    double dx = px - cx, dy = py - cy;
    // Avoids a division by zero for a point level with the centre; the angle then comes out close
    // to a quarter turn.
    if (dy == 0) dy = 0.001;
    if (atStart && dx == 0) dx = 0.001;
    double a = std::atan(dx / dy);
    if (dy < 0) a += 3.141593;
    return static_cast<float>(a);
}

float nearWhole(float v) { return std::round(v); }

// A text's rotation after a turn of angle radians: a turn within a hair of a whole number of
// quarter turns counts as one, a result within a hair of a multiple of 45 degrees becomes it, and
// beyond 270 either way the same direction is given by the angle of the other sign.
float turnedRotation(float rotation, float angle) {
    float a = angle / degreesToRadians;
    // A turn of 89.7 degrees counts as 90, since 89.7 / 90 is within 0.005 of 1. The test above 80
    // keeps small turns from being rounded to none.
    if (std::fabs(a) > 80 && std::fabs(a / 90 - nearWhole(a / 90)) < 0.005f) a = 90 * nearWhole(a / 90);
    rotation -= a;
    // The margin is about 0.29 degrees, so 44.8 becomes 45.
    if (std::fabs(rotation / 45 - nearWhole(rotation / 45)) < 0.0064f) rotation = 45 * nearWhole(rotation / 45);
    // 300 becomes -60 and -300 becomes 60. One step is enough for values up to 630 either way.
    if (std::fabs(rotation) > 270) rotation = (std::fabs(rotation) - 360) * (rotation < 0 ? -1.0f : 1.0f);
    return rotation;
}

void turnTextBlock(int32_t markerRow, float cx, float cy, float angle) {
    platform::tekening.refresh();
    // The fifth row behind the marker holds the index of the text record.
    text::TextLineRecord& t = text::textLineAt(vb::CLng(store::rowAt(markerRow + 5).x));
    for (text::TextPoint* p : {&t.origin, &t.baseStart, &t.baseEnd, &t.topEnd, &t.topEndSlanted})
        store::rotatePointAboutCentre(p->x, p->y, cx, cy, -angle);
    t.rotation = turnedRotation(t.rotation, angle);
    // The call below takes no arguments, so the turned record and its marker row are passed on
    // through currentTextLine and curRow, which must be set first.
    text::currentTextLine = t;
    store::curRow = markerRow;
    store::restoreTextParameters();
}

// The window in drawing units around the frame's corners before and after the turn.
void redrawWindowOf(const std::array<FramePoint, 4>& a, const std::array<FramePoint, 4>& b, float& xmin,
                    float& xmax, float& ymin, float& ymax) {
    // Starting from reversed extremes lets the first corner set all four limits.
    xmin = ymin = std::numeric_limits<float>::max();
    xmax = ymax = std::numeric_limits<float>::lowest();
    for (const auto* frame : {&a, &b})
        for (FramePoint p : *frame) {
            render::screenToWorld(p.x, p.y);
            xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
        }
}

} // namespace

void rotateSelection(float centreX, float centreY, float angle) {
    for (int16_t i = 0; i < aantalfiguren; ++i) {
        // Kept in locals because the calls below work on the shared figStart and figEnd, which are
        // set again before the box is measured.
        const int32_t figStart = vb::CLng(selectionEntryAt(i).startRow);
        const int32_t figEnd = vb::CLng(selectionEntryAt(i).endRow);
        store::figStart = figStart, store::figEnd = figEnd;
        store::curRow = figStart;
        // Erasing must come before the rows turn, while they still describe what is on the canvas.
        // figBoxRow is read right after it and kept for the box step at the end.
        render::eraseFigure();
        const int32_t figBoxRow = store::figBoxRow;
        int32_t r = figStart;
        while (r < figEnd) {
            const store::Row marker = store::rowAt(r);
            if (!store::isMarker(marker)) break;
            const int16_t code = store::markerCode(marker);
            const int32_t n = store::markerCount(marker) + 1;
            store::checkRowRange(r + 1, r + n);
            // A text turns through its record, because its last row is an index that a rotation
            // would destroy. Other codes below lastSegmentCode are passed over unchanged.
            if (code == store::textBlockCode) {
                turnTextBlock(r, centreX, centreY, angle);
            } else if (code >= store::lastSegmentCode) {
                for (int32_t k = r + 1; k <= r + n; ++k) {
                    store::Row& p = store::drawingRows[static_cast<size_t>(k)];
                    store::rotatePointAboutCentre(p.x, p.y, centreX, centreY, -angle);
                }
            }
            store::searchFrom = r + n + 1;
            store::findNextMarker();
            if (store::searchFrom == 0) break;
            r = store::searchFrom;
        }
        // The box is measured again from the turned rows, as a turned box would no longer be
        // upright: 4 wide and 2 high becomes 2 wide and 4 high after a quarter turn.
        if (figBoxRow > 0) {
            store::figStart = figStart, store::figEnd = figEnd;
            store::figBoxRow = figBoxRow;
            store::measureExtents(figStart, figEnd);
            store::readFigureBox();
            store::insertFigureBox(i);
        }
        if (i % 50 == 0) platform::tekening.refresh();
    }
}

void dragRotateSelection(int16_t& handle) {
    using commands::mouseX;
    using commands::mouseY;
    if (handle == insideRotateFrame) {
        dragMoveSelection();
        commands::selXlabel.width = commands::selYlabel.width;
        return;
    }
    commands::CanvasPointerKept pointerKept;
    const std::array<FramePoint, 4> saved = selectionFrame;
    noteOneLineTextSelection();
    // The corners 102..105: right-top, left-bottom, left-top, right-bottom.
    constexpr size_t cornerOfHandle[] = {3, 1, 0, 2};
    // The frame's corners run left-top, left-bottom, right-bottom, right-top, so handle 102 picks
    // index 3 and 105 picks index 2. The mask keeps the table index within 0 to 3.
    const FramePoint corner = saved[cornerOfHandle[(handle - 102) & 3]];
    pointedit::placeCursorOnPoint(corner.x, corner.y);
    commands::tekeningPointer =
        handle <= 103 ? commands::CanvasPointer::resizeNwSe : commands::CanvasPointer::resizeNeSw;
    // This centre is in canvas pixels and serves the mouse angle; centreX and centreY below are in
    // drawing units and serve the turn itself.
    const double frameCx = (saved[0].x + static_cast<double>(saved[2].x)) / 2;
    const double frameCy = (saved[0].y + static_cast<double>(saved[2].y)) / 2;
    const float startAngle = mouseAngle(corner.x, corner.y, frameCx, frameCy, true);
    // Drawn with the old activeHandle and again with the new one, so that the frame's marks change
    // over.
    drawSelectionFrame(3);
    activeHandle = handle;
    drawSelectionFrame(3);

    float centreX = (selectionBox.xmin + selectionBox.xmax) / 2;
    float centreY = (selectionBox.ymin + selectionBox.ymax) / 2;
    const int16_t x0 = mouseX, y0 = mouseY;
    int32_t lastX = mouseX, lastY = mouseY;
    bool lastCtrl = false, shown = false;
    float shownAngle = 0;
    auto dragAngle = [&](bool ctrl) {
        float angle = startAngle - mouseAngle(mouseX, mouseY, frameCx, frameCy, false);
        // With Ctrl held, 1.0 radian is 1.27 eighth turns, which rounds to 1 and gives 45 degrees.
        if (ctrl) angle = static_cast<float>(vb::roundHalfEven(angle / eighthTurn)) * eighthTurn;
        return angle;
    };

    enum class Ending { abort, release } ending = Ending::abort;
    for (;;) {
        commands::pollInput(0);
        const int16_t key = commands::lastKeyCode;
        if (key == keyEsc) {
            commands::lastKeyCode = 0;
            break;
        }
        const bool ctrl = key == heldCtrl;
        // No mouse position equals this value, so pressing Ctrl is handled even with the mouse at
        // rest.
        if (ctrl && !lastCtrl) lastX = std::numeric_limits<int32_t>::min();
        if ((commands::mouseButton & 1) == 0) {
            ending = Ending::release;
            break;
        }
        if (mouseX == lastX && mouseY == lastY) continue;
        if (!shown && std::abs(mouseX - x0) < deadZone && std::abs(mouseY - y0) < deadZone) continue;
        lastX = mouseX, lastY = mouseY, lastCtrl = ctrl;
        // Skips the redraw when the angle is unchanged, as between two Ctrl steps. shownAngle
        // starts at 0, so a zero angle does not begin a turn.
        if (dragAngle(ctrl) == shownAngle) continue;
        drawSelectionFrame(0);
        // Before the first turn there is no preview on the canvas, and drawing one here would
        // leave it behind.
        if (shown) drawRotateDragPreview(centreX, centreY, shownAngle);
        commands::cursorOp(3);
        shownAngle = dragAngle(ctrl);
        shown = true;
        // Works from the saved corners and the full angle, so rounding does not add up from step
        // to step.
        updateDragFrame(handle, 0, shownAngle, 0, saved[0].x, saved[0].y, saved[2].x, saved[2].y);
        drawSelectionFrame(0);
        drawRotateDragPreview(centreX, centreY, shownAngle);
        commands::selXlabel.width = static_cast<int32_t>(selXlabelTurnWidth);
        commands::selXlabel.caption = " rot. " + commands::formatNumber(shownAngle * radiansToDegrees, " ##0.0#") + " deg.";
        commands::selYlabel.caption.clear();
    }

    if (ending == Ending::release && shown) {
        commands::tekeningPointer = commands::CanvasPointer::hourglass;
        drawSelectionFrame(0);
        drawRotateDragPreview(centreX, centreY, shownAngle);
        // The turned corners are kept before the frame goes back, because the redraw window must
        // cover both the old and the new place.
        const std::array<FramePoint, 4> turned = selectionFrame;
        selectionFrame = saved;
        activeHandle = 0;
        drawSelectionFrame(0);
        std::string caption = startup::languageText(turnCaptionText);
        store::pushUndoState(caption, 0, aantalfiguren, vb::CLng(selectionEntryAt(0).startRow), 77);
        drawSelectionFrame(0);
        activeHandle = handle;
        float angle = shownAngle;
        // The corner can rarely be dragged to exactly 90 degrees, so 1.5702 becomes a full quarter
        // turn, with its sign kept.
        if (std::fabs(std::fabs(angle) - quarterTurn) < 0.001f) angle = angle < 0 ? -quarterTurn : quarterTurn;
        rotateSelection(centreX, centreY, angle);
        float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        redrawWindowOf(saved, turned, xmin, xmax, ymin, ymax);
        finishSelectionChange(xmin, xmax, ymin, ymax);
    } else if (ending == Ending::release) {
        // Tells the caller that the corner was released without a turn; no undo state has been
        // pushed.
        handle = -100;
    } else if (shown) {
        // Esc after a visible turn: the turned frame and preview are removed with the values they
        // were drawn with, then the saved frame is drawn.
        drawSelectionFrame(0);
        drawRotateDragPreview(centreX, centreY, shownAngle);
        selectionFrame = saved;
        drawSelectionFrame(0);
    }

    commands::selXlabel.width = commands::selYlabel.width;
    drawSelectionFrame(3);
    activeHandle = 0;
    drawSelectionFrame(3);
    oneTextSelected = 0;
}

} // namespace edit
