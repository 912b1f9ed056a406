#include "edit/windowcut.h"

#include "commands/mainwindowstate.h"
#include "commands/messages.h"
#include "commands/rubberband.h"
#include "commands/smallhelpers.h"
#include "edit/arearedraw.h"
#include "edit/selection.h"
#include "edit/selectionframe.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "pointedit/shapedrag.h"
#include "render/segmentrenderer.h"
#include "render/view.h"
#include "startup/languagetexts.h"
#include "startup/pointlimit.h"
#include "store/drawingrows.h"
#include "store/figureboxrefresh.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "store/undoring.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace edit {

int16_t windowCutNested = 0;

void resetWindowCut() {
    windowCutNested = 0;
}

namespace {

using store::Row;

constexpr int16_t windowCutMode = 97;
constexpr int16_t polylineCode = -2;
constexpr int16_t eraseColour = -7;
constexpr int16_t ownColourOffset = -100;
constexpr int16_t wireFrameView = 1, colourView = 10;
constexpr int16_t textUndoCaption = 250, textCuttingEdge = 342, textNoMarker = 343;
constexpr int32_t undoDetailCode = 46;
constexpr int32_t freeRowsNeeded = 400;
constexpr float insideMargin = 0.001f;
constexpr int32_t figureBoxDistance = 5; // a figure's box record stands this many rows before its first line

struct Edge {
    float ax, ay, bx, by;
    bool horizontal;
    float xmin() const { return std::min(ax, bx); }
    float xmax() const { return std::max(ax, bx); }
    float ymin() const { return std::min(ay, by); }
    float ymax() const { return std::max(ay, by); }
};

// Edge n (1 top, 2 right, 3 bottom, 4 left) of windowRect in its cutting form.
Edge windowEdge(int n) {
    const commands::WindowRect& w = commands::windowRect;
    switch (n) {
    case 1: return {w.x1, w.y1, w.x2, w.y1, true};
    case 2: return {w.x2, w.y1, w.x2, w.y2, false};
    case 3: return {w.x2, w.y2, w.x1, w.y2, true};
    default: return {w.x1, w.y2, w.x1, w.y1, false};
    }
}

bool samePoint(const Row& a, float x, float y) {
    return a.x == x && a.y == y;
}

// The record at marker drawn in its own colour, or erased, from its rows (canvas untouched in
// colour view and while a scratch record is cut).
void drawRecord(int32_t marker, bool erase) {
    if (windowCutNested != 0 || render::viewMode == colourView) return;
    store::curRow = marker;
    store::loadCurrentSegment();
    int16_t colour = static_cast<int16_t>(store::curType + ownColourOffset);
    if (erase && render::viewMode != wireFrameView) colour = eraseColour;
    render::drawBufferedSegment(colour);
}

// Where the pair P(r), P(r + 1) meets the edge, if it does. A point lying exactly on the edge's
// line is its own crossing, so that a piece ending on the edge is recognised on the next pass.
bool crossing(const Edge& e, const Row& p, const Row& q, float& X, float& Y) {
    if (std::min(p.x, q.x) > e.xmax() || std::max(p.x, q.x) < e.xmin() || std::min(p.y, q.y) > e.ymax() ||
        std::max(p.y, q.y) < e.ymin())
        return false;
    const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
    if (e.horizontal) {
        if (dy == 0.0) return false;
        Y = e.ay;
        if (p.y == Y) X = p.x;
        else if (q.y == Y) X = q.x;
        else if (dx == 0.0) X = q.x;
        else X = static_cast<float>(p.x + dx * (static_cast<double>(Y) - p.y) / dy);
        return X >= e.xmin() && X <= e.xmax() && X >= std::min(p.x, q.x) && X <= std::max(p.x, q.x);
    }
    if (dx == 0.0) return false;
    X = e.ax;
    if (p.x == X) Y = p.y;
    else if (q.x == X) Y = q.y;
    else Y = static_cast<float>(p.y + dy * (static_cast<double>(X) - p.x) / dx);
    return Y >= e.ymin() && Y <= e.ymax() && Y >= std::min(p.y, q.y) && Y <= std::max(p.y, q.y);
}

// Splits the straight line holding the pair at row r at (X, Y): the first piece ends on the
// crossing, a new marker follows, the second piece starts on it. endRow grows by the rows added.
CutOutcome splitLineAt(int32_t r, float X, float Y, int32_t& endRow, int32_t& marker) {
    store::searchBackFrom = r;
    store::findPreviousMarker();
    marker = store::searchBackFrom;
    if (marker == 0) return CutOutcome::noMarker;
    drawRecord(marker, true);

    const bool onVertex = samePoint(store::rowAt(r + 1), X, Y);
    const int16_t added = onVertex ? 2 : 3;
    // Each split tests its own room: the cut stops at the first one refused, with one warning
    // and nothing of that split written.
    store::recountUsedRows();
    const int32_t limit = store::MAXPUNT - freeRowsNeeded;
    bool roomy = store::MAXPOINTER + added <= limit;
    if (!roomy) startup::reportPointLimit(1, 0, limit);
    store::curRow = r + 1;
    if (!roomy || !store::openOrCloseGap(added)) {
        drawRecord(marker, false);
        return CutOutcome::outOfRows;
    }
    Row& m = store::rowAt(marker);
    const int16_t code = store::markerCode(m);
    const int32_t count = store::markerCount(m) + 1;
    const int32_t firstPiece = r + 1 - marker;
    store::rowAt(r + 1) = onVertex ? store::rowAt(r + 3) : Row{X, Y};
    store::rowAt(r + 2) = Row{static_cast<float>(code), static_cast<float>(count - firstPiece + added - 1)};
    if (!onVertex) store::rowAt(r + 3) = Row{X, Y};
    m.y = static_cast<float>(firstPiece);
    store::recountUsedRows();
    drawRecord(marker, false);
    drawRecord(r + 2, false);
    endRow += added;
    return CutOutcome::finished;
}

CutOutcome cutAlongEdge(int n, int32_t startRow, int32_t& endRow) {
    commands::showMessage(0, startup::languageText(textCuttingEdge) + " " + std::to_string(n));
    const Edge e = windowEdge(n);
    int32_t first = 0, last = 0;
    for (int32_t r = startRow; r < endRow;) {
        const Row& row = store::rowAt(r);
        if (row.x <= 0.0f) {
            if (!store::isMarker(row)) { // a free row
                ++r;
                continue;
            }
            const int16_t code = store::markerCode(row);
            first = r + 1;
            last = r + store::markerCount(row) + 1;
            // Curves and blocks are passed whole: the curves are not split yet.
            r = code == polylineCode ? r + 1 : last + 1;
            continue;
        }
        const Row& next = store::rowAt(r + 1);
        float X = 0.0f, Y = 0.0f;
        if (next.x <= 0.0f || !crossing(e, row, next, X, Y) || (r + 1 == last && samePoint(next, X, Y)) ||
            (r == first && samePoint(row, X, Y))) {
            ++r;
            continue;
        }
        int32_t marker = 0;
        const CutOutcome outcome = splitLineAt(r, X, Y, endRow, marker);
        if (outcome != CutOutcome::finished) return outcome;
        r = marker;
    }
    return CutOutcome::finished;
}

} // namespace

CutOutcome cutAlongWindowEdges(int32_t& startRow, int32_t& endRow, int16_t& outOfRoom) {
    (void)outOfRoom;
    for (int n = 1; n <= 4; ++n) {
        const CutOutcome outcome = cutAlongEdge(n, startRow, endRow);
        if (outcome != CutOutcome::finished) return outcome;
    }
    return CutOutcome::finished;
}

CutOutcome cutDrawingAtWindow() {
    store::recountUsedRows();
    const int32_t limit = store::MAXPUNT - freeRowsNeeded;
    if (store::MAXPOINTER > limit) {
        startup::reportPointLimit(1, 0, limit);
        return CutOutcome::finished;
    }
    store::figStart = store::firstFigureRow;
    store::figEnd = store::MAXPOINTER;
    const commands::CanvasPointerKept pointerKept;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    platform::tekening.refresh();
    int16_t outOfRoom = 0;
    const CutOutcome outcome = cutAlongWindowEdges(store::figStart, store::figEnd, outOfRoom);
    if (outOfRoom == 1) startup::reportPointLimit(1, 0, limit);
    return outcome;
}

void deleteSegmentsInsideWindow() {
    commands::WindowRect& w = commands::windowRect;
    if (w.y1 > w.y2) commands::swapValues(w.y1, w.y2);
    w.x1 -= insideMargin;
    w.y1 -= insideMargin;
    w.x2 += insideMargin;
    w.y2 += insideMargin;

    const int32_t end = store::MAXZOEK;
    int32_t& row = store::curRow;
    row = store::firstFigureRow;
    while (row != 0 && row < end) {
        store::advanceToNextMarker();
        if (row == 0 || row >= end) break;
        const int32_t marker = row;
        const int16_t code = store::markerCode(store::rowAt(marker));
        const int32_t count = store::markerCount(store::rowAt(marker)) + 1;
        const int32_t last = marker + count;
        store::figEnd = last;
        row = last + 1;
        if (code == store::textBlockCode || code == store::figureBoxCode) continue;
        store::checkRowRange(marker + 1, last);
        const bool inside = std::all_of(store::drawingRows.begin() + marker + 1, store::drawingRows.begin() + last + 1,
                                        [&](const Row& p) { return p.x >= w.x1 && p.x <= w.x2 && p.y >= w.y1 && p.y <= w.y2; });
        if (!inside) continue;
        drawRecord(marker, true);
        int32_t from = marker;
        if (marker - figureBoxDistance >= store::firstFigureRow &&
            store::isMarker(store::rowAt(marker - figureBoxDistance)) &&
            store::markerCode(store::rowAt(marker - figureBoxDistance)) == store::figureBoxCode)
            from = marker - figureBoxDistance;
        std::fill(store::drawingRows.begin() + from, store::drawingRows.begin() + last + 1, Row{});
        store::MINDERPUNT -= count;
        row = last + 1;
    }
}

void redrawFigureRange(int32_t fromRow, int32_t toRow) {
    store::curRow = fromRow;
    while (store::curRow != 0 && store::curRow < toRow) {
        store::readNextSegment();
        int16_t colour = static_cast<int16_t>(store::curType + ownColourOffset);
        render::drawBufferedSegment(colour);
        store::advanceToNextMarker();
    }
}

void windowCutCommand() {
    if (selektet > 0) {
        drawSelectionFrame(0);
        selektet = 0;
        aantalfiguren = 0;
        tekstgeselekteerd = 0;
    }
    pointedit::dragShape(windowCutMode);
    commands::WindowRect& w = commands::windowRect;
    if (w.x1 == w.x2) return;

    std::string caption = startup::languageText(textUndoCaption);
    store::pushUndoState(caption, 0, 0, vb::CLng(w.x1), undoDetailCode);

    w.x1 = (w.x1 - render::offX) / render::zoom;
    w.x2 = (w.x2 - render::offX) / render::zoom;
    w.y1 = (render::offY - w.y1) / render::zoom;
    w.y2 = (render::offY - w.y2) / render::zoom;
    int16_t mode = 1;
    if (render::viewMode == colourView) redrawFiguresInWindow(mode, w.x1, w.x2, w.y1, w.y2);
    commands::swapValues(w.y1, w.y2);

    const CutOutcome outcome = cutDrawingAtWindow();
    platform::tekening.refresh();
    if (outcome == CutOutcome::noMarker) {
        // Half a cut is worse than none: the drawing goes back to the state recorded above.
        store::restoreUndoSlot(0);
        commands::showMessage(-1, startup::languageText(textNoMarker));
        return;
    }
    deleteSegmentsInsideWindow();
    platform::tekening.refresh();
    store::updateFigureBoxes(1);
    mode = 2;
    if (render::viewMode == colourView) redrawFiguresInWindow(mode, w.x1, w.x2, w.y1, w.y2);
}

} // namespace edit
