/*
 * Runs the mouse drag of one scaling handle from button down to release or Esc. Each pass polls
 * the input, takes the frame and preview drawn last off the canvas, turns the mouse offset into dx
 * and dy under the rules for corners, Shift, Ctrl and bending, and draws both anew. selectionFrame
 * is rebuilt each time from the frame as it was at the start, so nothing adds up from pass to
 * pass. Drawing a second time with the same state removes what is shown, so frame, activeHandle
 * and preview arguments may change only between an erase and the next draw. The figure rows are
 * changed after the release, once the undo state is stored.
 */
#include "edit/handledrag.h"
#include "render/workareafit.h"
#include "render/selectiontotals.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/smallhelpers.h"
#include "shared/windowsettings.h"
#include "edit/arearedraw.h"
#include "edit/dragpreview.h"
#include "edit/figuretransform.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "shared/cursorpoint.h"
#include "render/figuredrawing.h"
#include "shared/view.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/segmentbuffer.h"
#include "store/finders.h"
#include "store/textframes.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "text/textarc.h"
#include "render/textfigures.h"
#include "store/textlines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

namespace edit {

namespace {

constexpr int16_t keyEsc = 27;
// These three are values of lastKeyCode while the modifiers are down. heldCtrl doubles as the ctrl
// flag handed on to the frame, the preview and the transform, with 0 for no Ctrl.
constexpr int16_t heldCtrl = 200;
constexpr int16_t heldShift = 205;
constexpr int16_t heldBoth = 206;
// Pixels the mouse must travel in x or y before the drag begins, so that a plain click on a handle
// changes nothing.
constexpr int16_t deadZone = 3;
constexpr int16_t crossingMargin = 4;
// Pixels by which the frame is wider, and also higher, than the selection inside it, both sides
// together. This part does not scale, so it is taken off before a ratio or factor is applied and
// added again afterwards.
constexpr float frameMargins = 10.0f;
constexpr int16_t scaleCommand = 53;
constexpr int16_t bendHandle = 7;
constexpr int16_t colourView = 10;

bool isCorner(int16_t handle) { return handle >= 2 && handle <= 5; }

float wholePixel(double v) { return static_cast<float>(vb::roundHalfEven(v)); }

// The frame at the start of the drag, the dragged handle's place and the anchor that stays.
struct StartFrame {
    // Canvas pixels with y growing downwards; x1, y1 is the top left corner and x2, y2 the bottom
    // right one.
    float x1, y1, x2, y2;
    float hx, hy, ax, ay;
};

// The anchor is the opposite corner or the opposite side's middle. With a frame (10,20)-(110,80),
// handle 2 sits at (110,20) with its anchor at (10,80), and handle 6 at (60,20) with its anchor at
// (60,80).
StartFrame startFrameFor(int16_t handle) {
    const FramePoint p1 = selectionFrame[0], p2 = selectionFrame[1];
    StartFrame f{p1.x, p1.y, p2.x, p2.y, 0, 0, 0, 0};
    const float mx = (p1.x + p2.x) / 2, my = (p1.y + p2.y) / 2;
    switch (handle) {
    case 2: f.hx = p2.x, f.hy = p1.y, f.ax = p1.x, f.ay = p2.y; break;
    case 3: f.hx = p1.x, f.hy = p2.y, f.ax = p2.x, f.ay = p1.y; break;
    case 4: f.hx = p1.x, f.hy = p1.y, f.ax = p2.x, f.ay = p2.y; break;
    case 5: f.hx = p2.x, f.hy = p2.y, f.ax = p1.x, f.ay = p1.y; break;
    case 6: f.hx = mx, f.hy = p1.y, f.ax = mx, f.ay = p2.y; break;
    case 7: f.hx = mx, f.hy = p2.y, f.ax = mx, f.ay = p1.y; break;
    case 8: f.hx = p1.x, f.hy = my, f.ax = p2.x, f.ay = my; break;
    default: f.hx = p2.x, f.hy = my, f.ax = p1.x, f.ay = my; break;
    }
    return f;
}

commands::CanvasPointer pointerFor(int16_t handle) {
    using commands::CanvasPointer;
    if (handle == 2 || handle == 3) return CanvasPointer::resizeNeSw;
    if (handle == 4 || handle == 5) return CanvasPointer::resizeNwSe;
    return handle <= 7 ? CanvasPointer::resizeVertical : CanvasPointer::resizeHorizontal;
}

// A corner keeps the selection's proportions: the leading offset (x for a box at least as wide
// as high) is the mean of the mouse's and the one its other offset implies on the diagonal; the
// other follows from the ratio, margins included. Then a corner within 4 pixels of the anchor,
// or past it, mirrors the selection exactly; top-bottom wins over left-right.
void keepProportions(int16_t handle, const StartFrame& f, float startX, float startY, float& dx, float& dy,
                     int16_t& ctrl, bool& shift) {
    const SelectionBox& b = selectionBox;
    const double r = (static_cast<double>(b.xmax) - b.xmin) / (static_cast<double>(b.ymax) - b.ymin);
    // Along the diagonal of handles 4 and 5, x and y grow together; along that of 2 and 3 they run
    // opposite ways, so dy counts with its sign turned.
    const double s = handle == 4 || handle == 5 ? 1 : -1;
    const bool top = handle == 2 || handle == 4, right = handle == 2 || handle == 5;
    if (r >= 1) {
        // For a selection of 100 by 50 pixels, handle 5 at (110,60) and the anchor at (0,0), an
        // offset of (20,6) gives (20 + 2 * 6) / 2 = 16, so x is 126. The height is then (126 - 10)
        // / 2 + 10 = 68 and dy is 8: the selection becomes 116 by 58.
        const float x = wholePixel(startX + (dx + s * r * dy) / 2);
        dx = x - startX;
        const double h = (std::fabs(x - f.ax) - frameMargins) / r + frameMargins;
        dy = static_cast<float>((top ? f.ay - h : f.ay + h) - f.hy);
    } else {
        const float y = wholePixel(startY + (dy + s * dx / r) / 2);
        dy = y - startY;
        const double w = (std::fabs(y - f.ay) - frameMargins) * r + frameMargins;
        dx = static_cast<float>((right ? f.ax + w : f.ax - w) - f.hx);
    }
    const float W = f.x2 - f.x1 - frameMargins, H = f.y2 - f.y1 - frameMargins;
    const float ox = right ? commands::mouseX - f.ax : f.ax - commands::mouseX;
    if (ox < crossingMargin) {
        // Moving one side by twice the width gives W - 2W = -W, the same size mirrored. Ctrl has
        // to go because it would double the offset, and Shift because snapping would derive the
        // other axis from this one and mirror that as well.
        dx = right ? -2 * W : 2 * W;
        dy = 0;
        ctrl = 0, shift = false;
    }
    const float oy = top ? f.ay - commands::mouseY : commands::mouseY - f.ay;
    if (oy < crossingMargin) {
        dy = top ? 2 * H : -2 * H;
        // Clears a left-right mirror set just above, which is how top-bottom wins when the mouse
        // is past the anchor both ways.
        dx = 0;
        ctrl = 0, shift = false;
    }
}

// Shift: the drag in the handle's outward direction snaps to a factor of -5..5 in half and whole
// steps (never 0).
void snapToSteps(int16_t handle, const StartFrame& f, float& dx, float& dy, int16_t& ctrl) {
    const float W = f.x2 - f.x1 - frameMargins, H = f.y2 - f.y1 - frameMargins;
    // d is the outward drag in pixels and size the extent it is measured against; a and b carry
    // the signs that turn the chosen step back into dx and dy.
    struct Direction {
        float d, size;
        int a, b;
    };
    Direction dir{};
    switch (handle) {
    case 2: dir = {dx, W, 1, 1}; break;
    case 3: dir = {-dx, W, -1, -1}; break;
    case 4: dir = {-dx, W, -1, 1}; break;
    case 5: dir = {dx, W, 1, -1}; break;
    case 6: dir = {-dy, H, 1, 1}; break;
    case 7: dir = {dy, H, -1, -1}; break;
    case 8: dir = {-dx, W, -1, -1}; break;
    default: dir = {dx, W, 1, 1}; break;
    }
    if (!isCorner(handle)) ctrl = 0;
    // With Ctrl both sides move, so the size changes by twice the mouse offset. The step is chosen
    // on the doubled value and halved again below: 30 pixels on a width of 100 count as 60, give
    // step 0.5 and end as 25 on each side.
    if (ctrl == heldCtrl) dir.d *= 2;
    static constexpr float lowerBounds[] = {-5.5f, -4.5f, -3.75f, -3.25f, -2.75f, -2.25f, -1.75f, -1.1f,
                                            -0.25f, 0.25f, 0.75f, 1.25f, 1.75f, 2.5f, 3.5f};
    // Steps are the change of the factor, which is 1 plus the step: -6 gives -5 and 4 gives 5.
    // There is one entry more than in lowerBounds, for drags below the first bound. Step -1 is
    // left out because it would give factor 0.
    static constexpr float steps[] = {-6, -5, -4, -3.5f, -3, -2.5f, -2, -1.5f, -0.5f, 0, 0.5f, 1, 1.5f, 2, 3, 4};
    // The number of bounds reached is the index of the step. A drag of 60 on a width of 100 passes
    // 0.25 but not 0.75, so the step is 0.5 and the width becomes 150.
    size_t row = 0;
    while (row < std::size(lowerBounds) && dir.d >= lowerBounds[row] * dir.size) ++row;
    const float m = steps[row];
    dx = dir.a * m * W;
    dy = -dir.b * m * H;
    if (ctrl == heldCtrl) dx /= 2, dy /= 2;
    if (handle == 6) dx = 0;
    if (handle == 8 || handle == 9) dy = 0;
}

// The one-line text that the bottom handle bends.
struct Bend {
    int32_t index = 0;
    float round = 0, radius = 0; // at the start of the drag
    double baseline = 0;        // drawing units
    float sinR = 0, cosR = 0;
    float offset = 0; // vertical offset of the last move
};

// A drag across the baseline by the text's length changes its arc angle by 500 degrees. A text
// whose baseline has no length cannot be bent: its arc angle stays and the drag changes nothing.
void bend(Bend& b, float& dx, float& dy) {
    text::rotationSin = b.sinR;
    text::rotationCos = b.cosR;
    float angle = b.round;
    b.offset = 0;
    if (b.baseline > 0) {
        // The offset is projected on the direction across the baseline and divided by the zoom to
        // get drawing units. For an unrotated text with a baseline of 200 at zoom 1, 20 pixels
        // down take 50 degrees off the angle.
        angle = static_cast<float>(b.round - 500.0 * (b.sinR * dx + b.cosR * dy) / render::zoom / b.baseline);
        angle = std::clamp(angle, -360.0f, 360.0f);
        // Angles under 2 degrees either way become 0, so that 0 can be hit with the mouse.
        if (std::fabs(angle) < 2) angle = 0;
        b.offset = dy;
    }
    oneTextArcAngle = angle;
    // The frame stays where it is while the text bends; the offset kept above is what tells the
    // caller that there is a change.
    dx = dy = 0;
    float radius = 0;
    text::radiusFromRound(1, b.index, angle, radius);
    commands::linename.caption =
        "Round " + commands::formatNumber(std::fabs(angle), " ##0.0#") + "  Radius " +
        commands::formatNumber(std::fabs(radius) * store::unitCm / startup::displayUnitFactor, " ##0.0#");
}

void showSizeLabels(int16_t handle, int16_t ctrl, const StartFrame& f, float dx, float dy) {
    const float W = f.x2 - f.x1 - frameMargins, H = f.y2 - f.y1 - frameMargins;
    float gx = 0, gy = 0;
    if (handle == 2 || handle == 5 || handle == 9) gx = dx;
    if (handle == 3 || handle == 4 || handle == 8) gx = -dx;
    if (handle == 2 || handle == 4 || handle == 6) gy = -dy;
    if (handle == 3 || handle == 5 || handle == 7) gy = dy;
    // A corner dragged with Ctrl moves the opposite corner too, so the size grows by twice the
    // offset.
    const float c = ctrl == heldCtrl && isCorner(handle) ? 2.0f : 1.0f;
    const float w = W + c * gx, h = H + c * gy;
    // A mirrored selection has a negative w or h; the label shows its size without the sign, so an
    // exact mirror reads 100%.
    commands::selXlabel.caption = commands::formatNumber(std::fabs(100 * w / W), "##0.0") + "%";
    commands::selYlabel.caption = commands::formatNumber(std::fabs(100 * h / H), "##0.0") + "%";
    // With a text noted in oneTextSelected the caption is left alone, because bend may just have
    // written the arc angle and radius there.
    if (oneTextSelected != 0) return;
    const float perPixel = store::unitCm / startup::displayUnitFactor / render::zoom;
    commands::linename.caption = "X " + commands::formatNumber(std::fabs(w * perPixel), " ##0.0#") + "     Y " +
                                 commands::formatNumber(std::fabs(h * perPixel), " ##0.0#");
}

// Exchanges the live frame with the stored one, so a second call puts both back.
void swapFrame(StartFrame& f) {
    commands::swapValues(selectionFrame[0].x, f.x1);
    commands::swapValues(selectionFrame[0].y, f.y1);
    commands::swapValues(selectionFrame[1].x, f.x2);
    commands::swapValues(selectionFrame[1].y, f.y2);
}

} // namespace

void updateDragFrame(int16_t handle, int16_t ctrlFlag, float dx, float dy, float x1s, float y1s, float x2s,
                     float y2s) {
    FramePoint& p1 = selectionFrame[0];
    FramePoint& p2 = selectionFrame[1];
    const bool symmetric = ctrlFlag == heldCtrl;
    switch (handle) {
    case 2:
        p2.x = x2s + dx, p1.y = y1s + dy;
        p1.x = symmetric ? x1s - dx : x1s, p2.y = symmetric ? y2s - dy : y2s;
        break;
    case 3:
        p1.x = x1s + dx, p2.y = y2s + dy;
        p2.x = symmetric ? x2s - dx : x2s, p1.y = symmetric ? y1s - dy : y1s;
        break;
    case 4:
        p1.x = x1s + dx, p1.y = y1s + dy;
        p2.x = symmetric ? x2s - dx : x2s, p2.y = symmetric ? y2s - dy : y2s;
        break;
    case 5:
        p2.x = x2s + dx, p2.y = y2s + dy;
        p1.x = symmetric ? x1s - dx : x1s, p1.y = symmetric ? y1s - dy : y1s;
        break;
    case 6: p1.y = y1s + dy; break;
    case 7: p2.y = y2s + dy; break;
    case 8: p1.x = x1s + dx; break;
    case 9: p2.x = x2s + dx; break;
    case 102:
    case 103:
    case 104:
    case 105: {
        // dx is an angle here and dy is not used. The corners are laid out from the start frame on
        // each call, so repeated turns do not distort the rectangle.
        const float cx = (x1s + x2s) / 2, cy = (y1s + y2s) / 2;
        const float hw = x2s - cx, hh = y2s - cy;
        const FramePoint corners[] = {{cx - hw, cy - hh}, {cx - hw, cy + hh}, {cx + hw, cy + hh}, {cx + hw, cy - hh}};
        for (size_t k = 0; k < 4; ++k) {
            FramePoint p = corners[k];
            store::rotatePointAboutCentre(p.x, p.y, cx, cy, dx);
            selectionFrame[k] = p;
        }
        break;
    }
    default: break;
    }
}

void finishSelectionChange(float xmin, float xmax, float ymin, float ymax) {
    int32_t from = 0, to = store::MAXPOINTER;
    int16_t fitFlag = 1;
    store::fitWorkAreaToDrawing(from, to, fitFlag);
    // At -1 the figures are not drawn from here. Otherwise colour view redraws the whole window,
    // since a changed fill can cover or uncover its neighbours, and the other views draw just the
    // selection.
    if (fitFlag == -1) {
        drawSelectionFrame(0);
    } else if (commands::autoRedraw != 0 && render::viewMode == colourView) {
        int16_t mode = 3;
        redrawFiguresInWindow(mode, xmin, xmax, ymin, ymax);
    } else {
        render::drawSelection();
    }
    drawSelectionFrame(1);
    platform::tekening.refresh();
    recomputeSelectionTotals();
    drawSelectionFrame(1);
    updateSelectionFrameAndLabels();
    drawSelectionFrame(0);
}

void dragSelectionHandle(int16_t& handle) {
    using commands::mouseX;
    using commands::mouseY;
    commands::CanvasPointerKept pointerKept;
    Bend bent;
    // The index is used only while oneTextSelected is -1, which is read directly after this call.
    bent.index = noteOneLineTextSelection();
    const bool bending = handle == bendHandle && oneTextSelected == -1;
    if (oneTextSelected == -1) {
        const text::TextLineRecord& t = text::textLineAt(bent.index);
        // Angle and radius are kept for any handle, so that an ending without change can put the
        // text record back.
        bent.round = t.round;
        bent.radius = t.radius;
        bent.baseline = std::hypot(static_cast<double>(t.baseEnd.x) - t.baseStart.x,
                                   static_cast<double>(t.baseEnd.y) - t.baseStart.y);
        bent.sinR = text::rotationSin;
        bent.cosR = text::rotationCos;
    }

    StartFrame start = startFrameFor(handle);
    // The cursor goes to the exact place of the handle before startX and startY are read; from
    // then on a mouse offset is also the handle's offset.
    pointedit::placeCursorOnPoint(start.hx, start.hy);
    commands::tekeningPointer = pointerFor(handle);
    // The first call removes the frame as drawn without an active handle, the second draws it with
    // this one.
    drawSelectionFrame(3);
    activeHandle = handle;
    drawSelectionFrame(3);

    const SelectionBox boxBefore = selectionBox;
    const float startX = mouseX, startY = mouseY;
    int16_t lastX = mouseX, lastY = mouseY, lastKey = commands::lastKeyCode;
    bool moved = false;
    float dx = 0, dy = 0;
    // The arguments of the preview on the canvas, so that the next pass takes exactly it off.
    int16_t shownCtrl = 0;
    float shownDx = 0, shownDy = 0;
    int16_t ctrl = 0;

    enum class Ending { cancel, release } ending = Ending::cancel;
    for (;;) {
        commands::pollInput(0);
        const int16_t key = commands::lastKeyCode;
        // Tested before the button, so Esc cancels even when the button is released in the same
        // pass.
        if (key == keyEsc) break;
        if ((commands::mouseButton & 1) == 0) {
            ending = Ending::release;
            break;
        }
        // A changed key alone is enough for a new pass, so pressing or releasing Shift or Ctrl
        // shows at once with the mouse at rest.
        if (mouseX == lastX && mouseY == lastY && key == lastKey) continue;
        // Applies only until the first move; later the mouse may return to its starting point,
        // which counts as no change.
        if (!moved && std::abs(mouseX - startX) < deadZone && std::abs(mouseY - startY) < deadZone) continue;
        lastKey = key;
        drawSelectionFrame(3);
        if (moved) drawScaleDragPreview(handle, shownCtrl, shownDx, shownDy);
        moved = true;
        commands::cursorOp(3);
        lastX = mouseX, lastY = mouseY;
        dx = mouseX - startX;
        dy = mouseY - startY;
        bool shift = key == heldShift || key == heldBoth;
        ctrl = key == heldCtrl || key == heldBoth ? heldCtrl : 0;
        // Ctrl scales about the centre only from a corner.
        if (!isCorner(handle)) ctrl = 0;
        if (isCorner(handle)) keepProportions(handle, start, startX, startY, dx, dy, ctrl, shift);
        if (bending) bend(bent, dx, dy);
        if (shift) snapToSteps(handle, start, dx, dy, ctrl);
        updateDragFrame(handle, ctrl, dx, dy, start.x1, start.y1, start.x2, start.y2);
        drawSelectionFrame(3);
        drawScaleDragPreview(handle, ctrl, dx, dy);
        shownCtrl = ctrl, shownDx = dx, shownDy = dy;
        // The movement along the side is dropped so that it does not count as a change. This
        // follows the storing of the shown values because the preview must be removed with the
        // arguments it was drawn with.
        if (handle == 6 || handle == 7) dx = 0;
        if (handle == 8 || handle == 9) dy = 0;
        showSizeLabels(handle, ctrl, start, dx, dy);
    }

    const bool changed = dx != 0 || dy != 0 || (bending && bent.offset != 0);
    if (ending == Ending::release && changed) {
        commands::tekeningPointer = commands::CanvasPointer::hourglass;
        drawSelectionFrame(0);
        if (moved) drawScaleDragPreview(handle, shownCtrl, shownDx, shownDy);
        // The undo state has to show the selection as it was, so the start frame is drawn without
        // an active handle, the state is pushed, and the frame is removed before the dragged one
        // returns.
        swapFrame(start);
        activeHandle = 0;
        drawSelectionFrame(0);
        std::string caption;
        store::pushUndoState(caption, scaleCommand, static_cast<int16_t>(aantalfiguren + handle),
                             vb::CLng(selectionEntryAt(0).startRow), 77);
        drawSelectionFrame(0);
        activeHandle = handle;
        swapFrame(start);
        // Has to come before the rows change, while they still describe what is on the canvas.
        render::eraseSelection();
        // bend left dx and dy at 0, so the new arc is passed on through the text record, which is
        // written before the figures are transformed.
        if (bending) {
            text::TextLineRecord& t = text::textLineAt(bent.index);
            t.round = oneTextArcAngle;
            text::radiusFromRound(1, bent.index, oneTextArcAngle, t.radius);
        }
        for (int16_t i = 0; i < aantalfiguren; ++i) {
            // findFigureBox takes no arguments; the figure is handed over in figStart, figEnd and
            // curRow.
            store::figStart = vb::CLng(selectionEntryAt(i).startRow);
            store::figEnd = vb::CLng(selectionEntryAt(i).endRow);
            store::curRow = store::figStart;
            store::findFigureBox();
            transformFigureRows(i, handle, ctrl, dx, dy);
        }
        updateSelectionBoxAfterTransform(handle, ctrl, dx, dy);
        const SelectionBox& b = selectionBox;
        // The window spans the old and the new box, so the place the selection left is redrawn
        // too: shrinking from 10..60 to 10..30 still gives 10..60.
        finishSelectionChange(std::min(boxBefore.xmin, b.xmin), std::max(boxBefore.xmax, b.xmax),
                              std::min(boxBefore.ymin, b.ymin), std::max(boxBefore.ymax, b.ymax));
    } else if (ending == Ending::release && isCorner(handle) && !moved) {
        // Tells the caller that the corner was clicked, not dragged. activeHandle keeps its
        // number, so the frame can still be removed below.
        handle = -100;
    } else {
        drawSelectionFrame(3);
        if (moved) drawScaleDragPreview(handle, shownCtrl, shownDx, shownDy);
        swapFrame(start);
        if (oneTextSelected == -1) {
            text::TextLineRecord& t = text::textLineAt(bent.index);
            t.round = bent.round;
            t.radius = bent.radius;
        }
        drawSelectionFrame(3);
    }

    drawSelectionFrame(3);
    activeHandle = 0;
    oneTextSelected = 0;
    drawSelectionFrame(3);
    // Keeps the Esc or modifier of this drag from being taken as a new key afterwards.
    commands::lastKeyCode = 0;
}

} // namespace edit
