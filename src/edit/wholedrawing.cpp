/*
 * Turns a drawing by a quarter or mirrors it, in place, in the drawing table and the overlay
 * table. Both commands check for refusals, fit the plate to the drawing, walk the drawing rows and
 * then the overlay rows, and end by fitting the view and redrawing. The walks hand text blocks and
 * figure box records to their own transforms, which find the record through the shared cursor
 * curRow or overlayRow; other points go through transformPoint. As transformPoint reads the
 * plate's length and width at each call, these must not change between the two walks.
 */
#include "edit/wholedrawing.h"
#include "render/workareafit.h"
#include "text/textremeasure.h"

#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "edit/filldirection.h"
#include "shared/selection.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/textframes.h"
#include "store/workarea.h"
#include "store/textlines.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace edit {

namespace {

using store::Row;

enum Kind : int16_t { none = 0, clockwise = 1, counterClockwise = 2, mirror = 3 };

// 11, 22 and 33 give the same kind as 1, 2 and 3; the table is chosen separately by onOverlay. An
// unknown mode gives none, on which the transforms return without touching a row.
Kind kindOf(int16_t mode) {
    switch (mode) {
    case 1:
    case 11:
        return clockwise;
    case 2:
    case 22:
        return counterClockwise;
    case 3:
    case 33:
        return mirror;
    default:
        return none;
    }
}

bool onOverlay(int16_t mode) {
    return mode > 10;
}

// reverseFigureDirection's argument that leaves erasing, drawing and the box record to us.
constexpr int32_t reverseInPlace = -11;

// With L = 100 and W = 60 the point (30, 20) goes to (20, 71) clockwise, (41, 30)
// counter-clockwise and (70, 20) mirrored. The + 1 matters because a point row is recognised by x
// > 0: counter-clockwise, a point at y = W lands on x = 1 and not on 0.
void transformPoint(Kind kind, float& x, float& y) {
    const float L = store::workAreaLength, W = store::workAreaWidth;
    switch (kind) {
    case clockwise: {
        const float oldX = x;
        x = y;
        y = L - oldX + 1.0f;
        break;
    }
    case counterClockwise: {
        const float oldX = x;
        x = W - y + 1.0f;
        y = oldX;
        break;
    }
    case mirror:
        x = L - x;
        break;
    case none:
        break;
    }
}

// The rows a marker counts after itself.
int32_t rowsAfter(const Row& marker) {
    return store::markerCount(marker) + 1;
}

// Walks rows first..last of a table for a quarter turn: point rows turned, text blocks and
// figure box records through their own transforms, any other row left as it is.
void turnRows(std::vector<Row>& table, int32_t& cursor, int32_t first, int32_t last, int16_t mode) {
    store::checkTableRange(table, first, last);
    // The loop variable is the store's own cursor, by reference, because the transforms called
    // below look there for their record.
    for (cursor = first; cursor <= last; ++cursor) {
        Row& r = table[static_cast<size_t>(cursor)];
        if (r.x > 0) {
            transformPoint(kindOf(mode), r.x, r.y);
        } else if (store::isMarker(r)) {
            const int16_t code = store::markerCode(r);
            if (code == store::textBlockCode) {
                transformFigureSegment(mode);
                // Steps over the five rows after the marker, which transformFigureSegment has
                // dealt with; turning them here as well would spoil them. A figure box record
                // needs no step, since its transform leaves the cursor on the record's last row.
                cursor += 5;
            } else if (code == store::figureBoxCode) {
                transformFigurePoints(mode);
            }
        }
    }
}

// Mirrors the rows of the marker at row m that no transform of its own handles.
void mirrorCountedRows(std::vector<Row>& table, int32_t m) {
    const int32_t n = rowsAfter(table[static_cast<size_t>(m)]);
    store::checkTableRange(table, m + 1, m + n);
    for (int32_t r = m + 1; r <= m + n; ++r) transformPoint(mirror, table[static_cast<size_t>(r)].x, table[static_cast<size_t>(r)].y);
}

// The last overlay row the whole-drawing walks visit: 200 rows past the used end, never past
// the table.
int32_t overlayWalkEnd() {
    return std::min(store::overlayEnd + 200, store::overlayCapacity);
}

// The refusals every whole-drawing command starts with; true when it may go on. The pointer
// shows the hourglass from here on.
bool mayTransformDrawing() {
    if (!render::bitmapPath.empty()) {
        commands::showMessage(-1, startup::languageText(719));
        return false;
    }
    // The callers hold a CanvasPointerKept, so the old pointer also comes back after the refusal
    // below.
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    if (!store::drawingHasContent()) {
        platform::beep();
        return false;
    }
    return true;
}

void fitPlateToDrawing() {
    // MAXPOINTER closes the range below and has to be current.
    store::recountUsedRows();
    int32_t from = store::firstFigureRow, to = store::MAXPOINTER;
    int16_t flag = 0;
    store::fitWorkAreaToDrawing(from, to, flag);
}

// The list entries stay; the zero counts are what says that nothing is selected.
void clearSelectionCounts() {
    selektet = 0;
    aantalfiguren = 0;
    tekstgeselekteerd = 0;
}

void showWholeDrawing() {
    commands::showMessage(0, "");
    // A drawing point appears at offX + x * zoom, offY - y * zoom, so this puts the origin 6
    // pixels from the left and 18 above the lower border before zoomToFit runs.
    render::offX = 6;
    render::offY = static_cast<float>(render::canvasHeight - 18);
    render::zoomToFit();
}

} // namespace

void transformFigurePoints(int16_t mode) {
    const Kind kind = kindOf(mode);
    if (kind == none) return;
    const bool overlay = onOverlay(mode);
    std::vector<Row>& table = overlay ? store::overlayRows : store::drawingRows;
    int32_t& cursor = overlay ? store::overlayRow : store::curRow;
    const int32_t m = cursor;
    store::checkTableRange(table, m, m + 4);
    Row& low = table[static_cast<size_t>(m + 1)];
    Row& high = table[static_cast<size_t>(m + 2)];
    transformPoint(kind, low.x, low.y);
    transformPoint(kind, high.x, high.y);
    // A quarter turn reverses one axis, so the corners trade that coordinate. With L = 100 the
    // corners (10, 20) and (40, 50) go to (20, 91) and (50, 61); swapping y gives (20, 61) and
    // (50, 91), minimum and maximum again.
    if (kind == clockwise) {
        std::swap(low.y, high.y);
        cursor = m + 4;
        return;
    }
    // Counter-clockwise and mirror reverse x instead of y.
    std::swap(low.x, high.x);
    if (kind == counterClockwise) {
        cursor = m + 4;
        return;
    }

    if (!overlay) store::figBoxRow = m;
    // The record fills rows m to m + 4, so its figure can only begin at m + 5, with a line marker
    // of code -1 to -9.
    const auto next = static_cast<size_t>(m + 5);
    const bool segmentFollows = next < table.size() && store::isMarker(table[next]) &&
                                store::markerCode(table[next]) <= -1 && store::markerCode(table[next]) >= -9;
    if (segmentFollows) {
        cursor = m + 5;
        if (overlay)
            store::findOverlayFigureAtRow();
        else
            store::findFigureAtRow();
        // Mirroring flips the sense in which a figure is run through, and reversing its rows gives
        // the old sense back. The points themselves are mirrored later, when mirrorDrawing reaches
        // the figure's lines.
        if (store::figStart != 0) {
            if (overlay)
                store::figEnd = reverseFigureRows(table, store::figStart, store::figEnd);
            else
                reverseFigureDirection(reverseInPlace);
            store::figLength = store::figEnd - store::figStart;
            table[static_cast<size_t>(m + 4)].y = static_cast<float>(store::figLength);
        }
    }
    cursor = m;
}

void transformFigureSegment(int16_t mode) {
    const Kind kind = kindOf(mode);
    if (kind == none) return;
    const bool overlay = onOverlay(mode);
    std::vector<Row>& table = overlay ? store::overlayRows : store::drawingRows;
    const int32_t m = overlay ? store::overlayRow : store::curRow;
    const Row& marker = store::rowAt(table, m);
    if (!store::isMarker(marker) || store::markerCode(marker) != store::textBlockCode) return;
    // The fifth row after the marker holds the number of the text-line record in x. The geometry
    // is changed in that record, not in the table.
    text::TextLineRecord& line = text::textLineAt(vb::CLng(store::rowAt(table, m + 5).x));
    for (text::TextPoint* p : {&line.origin, &line.baseStart, &line.baseEnd, &line.topEnd, &line.topEndSlanted})
        transformPoint(kind, p->x, p->y);
    if (kind == mirror) {
        line.widthPercent = -line.widthPercent;
        line.spacing = -line.spacing;
        line.rotation = -line.rotation;
    } else {
        // Beyond 270 the angle is replaced by the equal one of opposite sign: 200 + 90 = 290
        // becomes -70, and -290 becomes 70. Exactly 270 stays.
        line.rotation += kind == clockwise ? -90.0f : 90.0f;
        if (std::fabs(line.rotation) > 270.0f)
            line.rotation = (std::fabs(line.rotation) - 360.0f) * (line.rotation > 0 ? 1.0f : -1.0f);
    }
    if (overlay)
        store::restoreTextParametersNoRender();
    else
        store::restoreTextParameters();
}

void rotateDrawing90(int16_t direction) {
    const Kind kind = kindOf(direction);
    if (kind != clockwise && kind != counterClockwise) return;
    {
        // The inner block ends before redrawCanvas, so the old pointer is back by then. A refusal
        // leaves the whole function without a redraw.
        const commands::CanvasPointerKept pointer;
        if (!mayTransformDrawing()) return;
        store::recountUsedRows();
        clearSelectionCounts();
        commands::showMessage(428, "");
        fitPlateToDrawing();
        commands::showMessage(429, "");
        turnRows(store::drawingRows, store::curRow, store::firstFigureRow, store::MAXZOEK, direction);

        // The outline: rows 3 and 4 take the new length, rows 4 and 5 the new width.
        store::checkRowRange(1, 6);
        // Both old values are read before either is written, since row 4 carries both. A plate of
        // 100 by 60 becomes 60 by 101 clockwise and 61 by 100 counter-clockwise.
        const float oldLength = store::drawingRows[3].x, oldWidth = store::drawingRows[4].y;
        const float newLength = kind == clockwise ? oldWidth : oldWidth + 1.0f;
        const float newWidth = kind == clockwise ? oldLength + 1.0f : oldLength;
        store::drawingRows[3].x = store::drawingRows[4].x = newLength;
        store::drawingRows[4].y = store::drawingRows[5].y = newWidth;

        commands::showMessage(430, "");
        turnRows(store::overlayRows, store::overlayRow, 1, overlayWalkEnd(), static_cast<int16_t>(11 * direction));

        // Not earlier: both walks needed the old length and width in transformPoint.
        const float L = store::workAreaLength, W = store::workAreaWidth;
        store::workAreaLength = kind == clockwise ? W : W + 1.0f;
        store::workAreaWidth = kind == clockwise ? L + 1.0f : L;
        showWholeDrawing();
    }
    render::redrawCanvas();
}

void mirrorDrawing() {
    {
        const commands::CanvasPointerKept pointer;
        if (!mayTransformDrawing()) return;
        commands::showMessage(428, "");
        fitPlateToDrawing();
        clearSelectionCounts();
        // Done before the walks, which mirror about the new length. A point at the old right end,
        // x = 100 with L' = 100.3, lands near 0.3 and so keeps the x above 0 that makes it a
        // point.
        store::workAreaLength += 0.3f;

        // Rows before 6, the outline's among them, are not mirrored.
        store::searchFrom = 6;
        for (;;) {
            store::findNextMarker();
            const int32_t m = store::searchFrom;
            if (m == 0) break;
            const int16_t code = store::nextMarkerType;
            // The transforms take their record from curRow, so it is set before the branch.
            store::curRow = m;
            if (code == store::textBlockCode)
                transformFigureSegment(3);
            else if (code == store::figureBoxCode)
                transformFigurePoints(3);
            else
                mirrorCountedRows(store::drawingRows, m);
            // Leads to the row after the record: a marker at 40 with 4 rows goes on at 45. After a
            // box record this is the first line of its figure, already reversed.
            store::searchFrom = m + rowsAfter(store::rowAt(m)) + 1;
        }

        if (store::overlayEnd > 0) {
            commands::showMessage(131, "");
            const int32_t last = overlayWalkEnd();
            store::checkOverlayRowRange(0, last);
            for (int32_t r = 0; r <= last;) {
                while (r <= last && !store::isMarker(store::overlayRows[static_cast<size_t>(r)])) ++r;
                // The inner loop can run out of rows without meeting a marker. Records that start
                // more than 180 rows past the used end are left alone.
                if (r > last || r > store::overlayEnd + 180) break;
                store::overlayRow = r;
                const int16_t code = store::markerCode(store::overlayRows[static_cast<size_t>(r)]);
                if (code == store::textBlockCode)
                    transformFigureSegment(33);
                else if (code == store::figureBoxCode)
                    transformFigurePoints(33);
                else
                    mirrorCountedRows(store::overlayRows, r);
                r += rowsAfter(store::overlayRows[static_cast<size_t>(r)]) + 1;
            }
        }
        showWholeDrawing();
    }
    render::redrawCanvas();
}

} // namespace edit
