/*
 * Cuts the lines and curves of a drawing along the four sides of a dragged window and deletes the
 * pieces lying inside. windowCutCommand records an undo state, converts the window to drawing
 * units, then runs cutDrawingAtWindow and deleteSegmentsInsideWindow. Polylines are split in the
 * table itself, edge by edge. A curve is traced into scratch rows above the used end, cut there as
 * a polyline by the same cutAlongEdge, and rebuilt as curve pieces; windowCutNested tells the two
 * levels apart. Added rows shift what follows, so the end row is passed by reference and grows.
 */
#include "edit/windowcut.h"

#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "render/rubberband.h"
#include "shared/smallhelpers.h"
#include "edit/arearedraw.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/plotmoves.h"
#include "render/capture.h"
#include "render/plotmoves.h"
#include "pointedit/shapedrag.h"
#include "render/pathwalker.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "render/figureboxrefresh.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "render/undoring.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace edit {

// 1 while a traced curve is cut in the scratch rows; it keeps drawRecord and the redraw in
// cutAlongEdge off the canvas.
int16_t windowCutNested = 0;

void resetWindowCut() {
    windowCutNested = 0;
}

namespace {

using store::Row;

constexpr int16_t windowCutMode = 97;
constexpr int16_t smoothCode = -1, polylineCode = -2, arcCode = -3, multiArcCode = -4;
constexpr int16_t traceColour = 20;
constexpr int32_t scratchGap = 301; // the scratch record's marker stands this far above the used end
constexpr float farAway = -500.0f;
constexpr int16_t eraseColour = -7;
constexpr int16_t ownColourOffset = -100;
constexpr int16_t wireFrameView = 1, colourView = 10;
constexpr int16_t textUndoCaption = 250, textCuttingEdge = 342, textNoMarker = 343;
constexpr int32_t undoDetailCode = 46;
// The cuts stop at MAXPUNT - 400, so this many rows at the top of the table stay out of their
// reach.
constexpr int32_t freeRowsNeeded = 400;
constexpr float insideMargin = 0.001f;
constexpr int32_t figureBoxDistance = 5; // a figure's box record stands this many rows before its first line

// One side of the window as a directed line; the four functions give its box whichever way it
// runs.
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
    // y1 has to be the upper value here, since the top edge runs at y1 and the bottom one at y2.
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
    // Moves curRow, so a caller that still needs its own row has to set it again.
    store::curRow = marker;
    store::loadCurrentSegment();
    int16_t colour = static_cast<int16_t>(store::curType + ownColourOffset);
    // In wire-frame view an erase uses the record's own colour as well.
    if (erase && render::viewMode != wireFrameView) colour = eraseColour;
    render::drawBufferedSegment(colour);
}

// Where the pair P(r), P(r + 1) meets the edge, if it does. A point lying exactly on the edge's
// line is its own crossing, so that a piece ending on the edge is recognised on the next pass.
bool crossing(const Edge& e, const Row& p, const Row& q, float& X, float& Y) {
    // A quick rejection on the two boxes. A pair that passes can still miss the edge, so the
    // result is tested again below.
    if (std::min(p.x, q.x) > e.xmax() || std::max(p.x, q.x) < e.xmin() || std::min(p.y, q.y) > e.ymax() ||
        std::max(p.y, q.y) < e.ymin())
        return false;
    const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
    if (e.horizontal) {
        // A pair running parallel to the edge has no single crossing and is not split here.
        if (dy == 0.0) return false;
        Y = e.ay;
        // An end lying on the edge hands back its own coordinate without arithmetic, because
        // callers compare with ==, which a rounded value could fail. Otherwise the pair is
        // interpolated: (10, 0) to (20, 10) meets y = 4 at x = 10 + 10 * 4 / 10 = 14.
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
    // Erased while its rows are still whole; a refusal below draws it again.
    drawRecord(marker, true);

    // A crossing on the pair's second point needs 2 more rows, a marker and a second copy of that
    // point. Between two points it needs 3: the crossing twice and the marker.
    const bool onVertex = samePoint(store::rowAt(r + 1), X, Y);
    const int16_t added = onVertex ? 2 : 3;
    // Each split tests its own room: the cut stops at the first one refused, with one warning
    // and nothing of that split written.
    store::recountUsedRows();
    const int32_t limit = store::MAXPUNT - freeRowsNeeded;
    bool roomy = store::MAXPOINTER + added <= limit;
    if (!roomy) startup::reportPointLimit(1, 0, limit);
    // The gap opens right after row r, so the old row r + 1 moves to r + 1 + added. The marker
    // stands before the gap and keeps its row.
    store::curRow = r + 1;
    if (!roomy || !store::openOrCloseGap(added)) {
        drawRecord(marker, false);
        return CutOutcome::outOfRows;
    }
    Row& m = store::rowAt(marker);
    const int16_t code = store::markerCode(m);
    const int32_t count = store::markerCount(m) + 1;
    // Example: 4 points with the marker at 50, cut between rows 52 and 53. firstPiece is 53 - 50 =
    // 3, and the second piece gets 4 - 3 + 3 - 1 = 3 points, in rows 55 to 57 after the new marker
    // at 54.
    const int32_t firstPiece = r + 1 - marker;
    // On a vertex the old point now stands at r + 3, where it begins the second piece; its copy
    // here ends the first.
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

// Declared ahead because it and splitSegmentAtEdge call each other. The nesting stops at one
// level: the scratch record is a polyline, which cutAlongEdge does not hand to splitSegmentAtEdge.
CutOutcome cutAlongEdge(int n, int32_t startRow, int32_t& endRow, int16_t& outOfRoom);

using Points = std::vector<Row>;

// Puts the plot state back and zeroes the scratch rows however the split ends, an error raised
// inside the trace included.
class ScratchKept {
  public:
    explicit ScratchKept(int32_t usedEnd) : usedEnd_(usedEnd) {}
    ScratchKept(const ScratchKept&) = delete;
    ScratchKept& operator=(const ScratchKept&) = delete;
    ~ScratchKept() {
        plot::captureMode = 0;
        plot::plottingActive = 0;
        windowCutNested = 0;
        const int32_t from = usedEnd_ + scratchGap;
        // Nested splits can push rows beyond the traced end, so the highest row reported through
        // reached counts too.
        const int32_t to = std::min(std::max(store::captureCount, highest_), store::MAXPUNT);
        if (to > from) std::fill(store::drawingRows.begin() + from, store::drawingRows.begin() + to + 1, Row{});
        // Nested splits recount the used rows while the scratch record exists; this puts the real
        // end back.
        store::MAXPOINTER = usedEnd_;
    }
    void reached(int32_t row) { highest_ = std::max(highest_, row); }

  private:
    int32_t usedEnd_;
    int32_t highest_ = 0;
};

// The middle row of a piece of g points whose first point stands at row first, a half going
// to the even row.
int32_t middleRow(int32_t g, int32_t first) {
    // Four points from row 10 give 11.5 and so row 12; from row 11 they give 12.5 and again row
    // 12. The choice depends on the row number, which is why each piece keeps its first row.
    return static_cast<int32_t>(std::nearbyint((g + 1) / 2.0 + first - 1));
}

// The line one piece of a cut curve becomes: its points, the code in code.
Points curvePiece(int16_t curveCode, int32_t curveCount, const Points& p, int32_t firstRow, int16_t& code) {
    const auto g = static_cast<int32_t>(p.size());
    Points out{p.front()};
    const Row& mid = p[static_cast<size_t>(middleRow(g, firstRow) - firstRow)];
    code = curveCode;
    if (curveCode == smoothCode || curveCode == multiArcCode) {
        // A piece of these curves keeps its ends, a traced point near either end and the
        // through-points between. Seven distinct points p0 to p6 become p0, p2, p4, p6.
        if (g > 2) out.push_back(p[g == 3 ? 1 : 2]);
        // The through-points the curve had: the walker passes each twice.
        for (int32_t i = 4; i <= g - 4; ++i) {
            const Row &a = p[static_cast<size_t>(i - 1)], &b = p[static_cast<size_t>(i)];
            if (samePoint(a, b.x, b.y) && !samePoint(out.back(), a.x, a.y)) out.push_back(a);
        }
        if (g > 5) {
            const Row& q = p[static_cast<size_t>(g == 6 ? g - 2 : g - 3)];
            if (!samePoint(out.back(), q.x, q.y)) out.push_back(q);
        }
    } else if (curveCode == arcCode && curveCount == 5) {
        // Five points again: the ends, the middle and a computed point on either side of it. Ends
        // (0, 0) and (10, 0) with middle (5, 5) give (2.75, 6.65) and (7.25, 6.65).
        if (g > 2) {
            const Row &f = p.front(), &l = p.back();
            const float dAx = mid.x - f.x, dAy = mid.y - f.y, dBx = mid.x - l.x, dBy = mid.y - l.y;
            float o1x = 0.94f * dAx + 0.39f * dBx, o1y = 0.94f * dAy + 0.39f * dBy;
            float o2x = 0.94f * dBx + 0.39f * dAx, o2y = 0.94f * dBy + 0.39f * dAy;
            // With 3 or 4 points the middle can sit close to one end, and the mix can point
            // backwards: dAx = 1 and dBx = -3 give 0.94 - 1.17 = -0.23, so dAx itself is used.
            if (g < 5) {
                const auto sign = [](float v) { return (v > 0) - (v < 0); };
                if (sign(o1x) != sign(dAx)) o1x = dAx;
                if (sign(o1y) != sign(dAy)) o1y = dAy;
                if (sign(o2x) != sign(dBx)) o2x = dBx;
                if (sign(o2y) != sign(dBy)) o2y = dBy;
            }
            out.push_back({f.x + o1x, f.y + o1y});
            out.push_back(mid);
            out.push_back({l.x + o2x, l.y + o2y});
        }
    } else if (curveCode == arcCode && curveCount == 4) {
        // Pieces of a 4-point arc become polylines through the traced points, with repeated points
        // dropped.
        code = polylineCode;
        for (int32_t i = 1; i <= g - 2; ++i) {
            const Row& q = p[static_cast<size_t>(i)];
            if (!samePoint(out.back(), q.x, q.y)) out.push_back(q);
        }
    } else if (g > 2) {
        // The remaining cases, a 3-point arc among them, keep the two ends and the middle.
        out.push_back(mid);
    }
    out.push_back(p.back());
    // Two points cannot carry a curve, whatever code the piece came with.
    if (out.size() <= 2) code = polylineCode;
    return out;
}

} // namespace

// Cuts one curve at all four window edges and puts its pieces in its place. The result is finished
// on every path: lack of room shows in outOfRoom or as a warning, the curve's own rows then stay
// as they were, and the caller goes on with the next line. When rows are added, lastRow and endRow
// move with them.
CutOutcome splitSegmentAtEdge(int32_t firstRow, int32_t& lastRow, int32_t& endRow, int16_t& outOfRoom) {
    const int32_t limit = store::MAXPUNT - freeRowsNeeded;
    store::recountUsedRows();
    // Tested before anything is written. With a used end of 1000 the scratch marker would stand at
    // row 1301.
    if (store::MAXPOINTER + scratchGap - 1 > limit) {
        outOfRoom = 1;
        return CutOutcome::finished;
    }
    const int32_t marker = firstRow - 1;
    const int16_t curveCode = store::markerCode(store::rowAt(marker));
    const int32_t curveCount = store::markerCount(store::rowAt(marker)) + 1;
    const int32_t usedEnd = store::MAXPOINTER, scratch = usedEnd + scratchGap;

    std::vector<std::pair<int32_t, Points>> pieces; // first point's row, points
    {
        // Lives to the end of this block: the pieces are copied out, then the scratch rows are
        // zeroed, and only after that do rows of the real figure move.
        ScratchKept kept(usedEnd);
        plot::captureMode = 3;
        plot::plottingActive = 1;
        // The trace stores its points from this row on and leaves captureCount one past the last
        // of them.
        store::captureCount = scratch;
        plot::lastPlotX = plot::prevMoveX = farAway;
        plot::previewOffsetX = plot::previewOffsetY = 0;
        plot::previewScale = 1;
        // Under the identity view the traced points come out in drawing units. The view is
        // restored by hand on both ways out, as ScratchKept does not hold it.
        const render::SavedView view = render::setIdentityView();
        store::curRow = marker;
        store::loadCurrentSegment();
        int16_t colour = traceColour;
        try {
            render::traceSegment(colour);
        } catch (...) {
            render::restoreView(view);
            throw;
        }
        render::restoreView(view);
        plot::captureMode = 0;
        plot::plottingActive = 0;
        kept.reached(store::captureCount);

        // A junction of two traced spans comes three times: one of them goes.
        Points thinned(store::drawingRows.begin() + scratch, store::drawingRows.begin() + store::captureCount);
        for (size_t k = 0; k + 2 < thinned.size(); ++k) {
            const Row& q = thinned[k + 2];
            if (samePoint(thinned[k], q.x, q.y) && samePoint(thinned[k + 1], q.x, q.y))
                thinned.erase(thinned.begin() + static_cast<std::ptrdiff_t>(k + 2));
        }
        // Cleared first, because the thinned points can take fewer rows than the trace did.
        std::fill(store::drawingRows.begin() + scratch, store::drawingRows.begin() + store::captureCount, Row{});
        store::captureCount = scratch + static_cast<int32_t>(thinned.size());
        if (store::captureCount >= limit) {
            startup::reportPointLimit(1, 0, limit);
            commands::showMessage(0, "");
            return CutOutcome::finished;
        }
        if (thinned.size() < 3) return CutOutcome::finished;
        // The start point, captured twice, gives its row to the scratch record's marker.
        std::copy(thinned.begin(), thinned.end(), store::drawingRows.begin() + scratch);
        store::drawingRows[static_cast<size_t>(scratch)] = {static_cast<float>(polylineCode),
                                                            static_cast<float>(thinned.size() - 1)};
        int32_t start = scratch, end = store::captureCount;
        windowCutNested = 1;
        CutOutcome nested = CutOutcome::finished;
        for (int n = 1; n <= 4 && nested == CutOutcome::finished; ++n)
            nested = cutAlongEdge(n, start, end, outOfRoom);
        windowCutNested = 0;
        kept.reached(end);
        store::captureCount = end;
        // A trace cut at some edges but not all is dropped whole, and the curve stays uncut.
        if (nested != CutOutcome::finished) {
            outOfRoom = 1;
            return CutOutcome::finished;
        }
        // No rows were added, so no edge was crossed, and the original curve is kept instead of a
        // rebuilt copy.
        if (end == scratch + static_cast<int32_t>(thinned.size())) return CutOutcome::finished;
        for (int32_t r = scratch; r < end;) {
            const Row m = store::drawingRows[static_cast<size_t>(r)];
            if (!store::isMarker(m)) {
                ++r;
                continue;
            }
            const auto g = static_cast<int32_t>(m.y);
            pieces.emplace_back(r + 1, Points(store::drawingRows.begin() + r + 1, store::drawingRows.begin() + r + 1 + g));
            r += g + 1;
        }
    }

    // The pieces are built first, and exactly the rows they need are opened.
    std::vector<std::pair<int16_t, Points>> lines;
    int32_t needed = 0;
    for (const auto& [first, points] : pieces) {
        int16_t code = 0;
        Points line = curvePiece(curveCode, curveCount, points, first, code);
        needed += static_cast<int32_t>(line.size()) + 1;
        lines.emplace_back(code, std::move(line));
    }
    // A marker with 5 points has 6 rows, and two pieces of 5 points need 12, so 6 are added. When
    // the pieces need fewer rows than the curve had, none are added and the surplus is zeroed
    // below.
    const int32_t oldRows = lastRow - marker + 1, added = std::max(0, needed - oldRows);
    if (added > 0) {
        store::recountUsedRows();
        store::curRow = marker;
        // Still nothing of the pieces is written, so a refusal leaves the curve whole.
        if (store::MAXPOINTER + added > limit || !store::openOrCloseGap(static_cast<int16_t>(added))) {
            outOfRoom = 1;
            return CutOutcome::finished;
        }
    }
    int32_t r = marker;
    for (const auto& [code, line] : lines) {
        store::rowAt(r++) = {static_cast<float>(code), static_cast<float>(line.size())};
        for (const Row& q : line)
            store::rowAt(r++) = q;
    }
    const int32_t newLast = lastRow + added;
    if (r <= newLast) std::fill(store::drawingRows.begin() + r, store::drawingRows.begin() + newLast + 1, Row{});
    // Handed back so that the caller continues after the last piece.
    lastRow = newLast;
    endRow += added;
    store::recountUsedRows();
    return CutOutcome::finished;
}

namespace {

// True when the box of some pair of the curve's points overlaps the window; an arc's pair box is
// widened to take in the bulge between its points.
bool curveMeetsWindow(int16_t code, int32_t first, int32_t last) {
    const commands::WindowRect& w = commands::windowRect;
    const bool arc = code == arcCode && last - first + 1 < 5;
    store::checkRowRange(first, last);
    for (int32_t r = first; r < last; ++r) {
        const Row &p = store::drawingRows[static_cast<size_t>(r)], &q = store::drawingRows[static_cast<size_t>(r + 1)];
        float xmin = std::min(p.x, q.x), xmax = std::max(p.x, q.x), ymin = std::min(p.y, q.y), ymax = std::max(p.y, q.y);
        if (arc) {
            // A half circle between (0, 0) and (10, 0) has a pair box without height; half its
            // width, 5, added above and below takes in the bulge.
            const float halfWidth = (xmax - xmin) / 2, halfHeight = (ymax - ymin) / 2;
            xmin -= halfHeight;
            xmax += halfHeight;
            ymin -= halfWidth;
            ymax += halfWidth;
        }
        // Expects y1 above y2, as in the cutting form. True means only that a crossing is
        // possible; the trace decides.
        if (xmin <= w.x2 && xmax >= w.x1 && ymin <= w.y1 && ymax >= w.y2) return true;
    }
    return false;
}

CutOutcome cutAlongEdge(int n, int32_t startRow, int32_t& endRow, int16_t& outOfRoom) {
    commands::showMessage(0, startup::languageText(textCuttingEdge) + " " + std::to_string(n));
    const Edge e = windowEdge(n);
    int32_t first = 0, last = 0;
    // endRow is read anew at each step, because the splits below raise it.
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
            // A curve is cut at all four edges while the top edge runs.
            if (n == 1 && code < 0 && code >= store::lastSegmentCode && code != polylineCode &&
                curveMeetsWindow(code, first, last)) {
                const int32_t marker = r;
                // Erased before it is known whether a cut follows. The redraw after the call shows
                // either the pieces or the unchanged curve, up to the adjusted last row.
                drawRecord(marker, true);
                splitSegmentAtEdge(first, last, endRow, outOfRoom);
                if (windowCutNested == 0 && render::viewMode != colourView) redrawFigureRange(marker, last);
            }
            // A polyline is entered and walked point by point. Other records, text blocks and
            // figure boxes included, are stepped over whole, so curve pieces are not traced again
            // at edges 2 to 4.
            r = code == polylineCode ? r + 1 : last + 1;
            continue;
        }
        // No split when the next row is no point, or when the crossing is already the line's first
        // or last point. The second rule ends the repetition: a finished piece ends on the edge,
        // and splitting there again would cut off a piece without length.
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
        // Back to the marker, so that first and last are read again from the shortened count. The
        // second piece is then reached through its own marker.
        r = marker;
    }
    return CutOutcome::finished;
}

} // namespace

CutOutcome cutAlongWindowEdges(int32_t& startRow, int32_t& endRow, int16_t& outOfRoom) {
    // Later edges also work on the pieces made by earlier ones, because endRow has grown to
    // include them.
    for (int n = 1; n <= 4; ++n) {
        const CutOutcome outcome = cutAlongEdge(n, startRow, endRow, outOfRoom);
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
    // The range lives here: the drawing of the pieces on the way may move the figure cursors.
    int32_t start = store::firstFigureRow, end = store::MAXPOINTER;
    const commands::CanvasPointerKept pointerKept;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    platform::tekening.refresh();
    int16_t outOfRoom = 0;
    const CutOutcome outcome = cutAlongWindowEdges(start, end, outOfRoom);
    // The range after the cut, its end moved by the rows added.
    store::figStart = start;
    store::figEnd = end;
    // One warning covers all the curves that found no room.
    if (outOfRoom == 1) startup::reportPointLimit(1, 0, limit);
    return outcome;
}

void deleteSegmentsInsideWindow() {
    commands::WindowRect& w = commands::windowRect;
    // Puts the lower value into y1 again, which the test below and the redraw after this call
    // expect.
    if (w.y1 > w.y2) commands::swapValues(w.y1, w.y2);
    // Cut ends lie on the window's edges, give or take float rounding, and the margin keeps them
    // inside. windowRect itself stays widened afterwards.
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
        // Set before the skips below, so that the search goes on after this record either way.
        row = last + 1;
        // Neither is deleted on its own account; a figure box goes together with the line directly
        // after it.
        if (code == store::textBlockCode || code == store::figureBoxCode) continue;
        store::checkRowRange(marker + 1, last);
        // All points have to lie inside; a line with one point outside is kept whole.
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
        // Set again, because drawRecord may have put curRow back on the marker, whose rows are now
        // zero.
        row = last + 1;
    }
}

// fromRow should be a marker. A record that starts before toRow is drawn whole, and curRow is left
// wherever the walk stopped.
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
    // The selection ends first, because the cut inserts and clears rows and the listed row numbers
    // would no longer fit.
    if (selektet > 0) {
        drawSelectionFrame(0);
        selektet = 0;
        aantalfiguren = 0;
        tekstgeselekteerd = 0;
    }
    pointedit::dragShape(windowCutMode);
    commands::WindowRect& w = commands::windowRect;
    // No width means no window; the drawing is unchanged and no undo state has been recorded yet.
    if (w.x1 == w.x2) return;

    std::string caption = startup::languageText(textUndoCaption);
    // Recorded before any row changes, since the noMarker case below falls back on this state.
    store::pushUndoState(caption, 0, 0, vb::CLng(w.x1), undoDetailCode);

    // From canvas pixels to drawing units: with offX = 6 and zoom = 2, x = 106 becomes 50. The y
    // axis is turned round, as canvas rows count downwards.
    w.x1 = (w.x1 - render::offX) / render::zoom;
    w.x2 = (w.x2 - render::offX) / render::zoom;
    w.y1 = (render::offY - w.y1) / render::zoom;
    w.y2 = (render::offY - w.y2) / render::zoom;
    int16_t mode = 1;
    if (render::viewMode == colourView) redrawFiguresInWindow(mode, w.x1, w.x2, w.y1, w.y2);
    // The redraw takes the lower y first, while the cutting form needs the upper one in y1.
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
    // Comes after the deletion, so that the boxes are worked out from the lines that remain.
    store::updateFigureBoxes(1);
    mode = 2;
    if (render::viewMode == colourView) redrawFiguresInWindow(mode, w.x1, w.x2, w.y1, w.y2);
}

} // namespace edit
