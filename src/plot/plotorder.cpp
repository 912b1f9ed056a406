/*
 * Shortens pen-up travel by rewriting the drawing's rows in a new figure order. The selection
 * supplies the figures, each reduced to a row range and a start and end point; the greedy search
 * works on the points alone and returns indexes. The rows then go through scratch space behind the
 * overlay and come back packed, while both paths are drawn and measured. Room for the scratch copy
 * must be checked before the first row moves, because moving a row empties its place in the
 * drawing.
 */
#include "plot/plotorder.h"
#include "pointedit/storagemanagement.h"

#include "shared/inputstate.h"
#include "render/menustate.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "edit/selectioncommand.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "store/textlines.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace plot {

namespace {

constexpr float farthest = 320000.0f;
// Colours are packed as red + 256 x green + 65536 x blue.
constexpr int32_t oldPathColour = 200 + 256 * 200 + 65536 * 200;
constexpr int32_t newPathColour = 100 + 256 * 100 + 65536 * 250;
constexpr int textOldTravel = 297, textNewTravel = 308, textSaving = 309;

struct Figure {
    int32_t firstRow = 0, lastRow = 0; // the rows that move with it
    OrderPoint start, end;
};

bool isTextBlock(int32_t startRow) {
    return store::drawingRows[static_cast<size_t>(startRow)].x == store::textBlockCode;
}

// The knife's entry and exit points come from the base line for a text block, whose text line
// number is stored in y of the fifth row after its start. For other figures they are the row after
// the start and the end row.
Figure describeFigure(const edit::SelectionEntry& entry) {
    Figure f;
    const auto start = static_cast<int32_t>(entry.startRow);
    const auto end = static_cast<int32_t>(entry.endRow);
    const bool text = isTextBlock(start);
    if (text) {
        const text::TextLineRecord& line =
            text::textLineAt(static_cast<int32_t>(vb::roundHalfEven(store::rowAt(start + 5).y)));
        f.start = {line.baseStart.x, line.baseStart.y};
        f.end = {line.baseEnd.x, line.baseEnd.y};
    } else {
        const store::Row& first = store::rowAt(start + 1);
        const store::Row& last = store::rowAt(end);
        f.start = {first.x, first.y};
        f.end = {last.x, last.y};
    }
    // A figure box record begins five rows before its figure and must travel with it. A text block
    // also owns one row past its end: start 12, end 18 with a box at row 7 moves rows 7 to 19.
    f.firstRow = start > 5 && store::rowAt(start - 5).x == store::figureBoxCode ? start - 5 : start;
    f.lastRow = text ? end + 1 : end;
    // The range is checked here because moveToScratch indexes the drawing rows directly.
    store::checkRowRange(f.firstRow, f.lastRow);
    return f;
}

// The points are taken by value because the conversion to pixels overwrites them; the caller goes
// on measuring in drawing units.
void drawPath(OrderPoint from, OrderPoint to, int32_t colour) {
    render::worldToScreen(from.x, from.y);
    render::worldToScreen(to.x, to.y);
    platform::tekening.line(static_cast<int32_t>(from.x), static_cast<int32_t>(from.y), static_cast<int32_t>(to.x),
                            static_cast<int32_t>(to.y), colour);
}

// Moves drawing rows from..to to the scratch rows at overlayRow, freeing them.
void moveToScratch(int32_t from, int32_t to) {
    for (int32_t r = from; r <= to; ++r) {
        store::Row& row = store::drawingRows[static_cast<size_t>(r)];
        // Advances overlayRow without a bounds test, so the caller must have made sure of the
        // room.
        store::overlayRows[static_cast<size_t>(store::overlayRow++)] = row;
        row = {};
    }
}

std::string shownLength(int text, double length) {
    // Rounds to a whole number, halves to even, so 2.5 shows as 2. The number text has a leading
    // blank unless negative, and only that blank is cut off; a negative saving keeps its minus
    // sign.
    const double shown = vb::roundHalfEven(length * store::unitCm / startup::displayUnitFactor);
    return startup::languageText(text) + " " + vb::strDouble(shown).substr(shown < 0 ? 0 : 1) + " " +
           startup::unitNameShort;
}

void clearSelection() {
    edit::selektet = 0;
    edit::tekstgeselekteerd = 0;
    edit::aantalfiguren = 0;
}

} // namespace

float orderDistance(OrderPoint a, OrderPoint b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// With starts (10,0), (3,0) and ends (12,0), (4,0), figure 1 is taken first at distance 3, then
// figure 0 from (4,0) at distance 6: travel 9, against 19 in list order. Both lists need the same
// length.
std::vector<int32_t> greedyPlotOrder(const std::vector<OrderPoint>& starts, const std::vector<OrderPoint>& ends,
                                     double& travel) {
    // The figures not yet taken, in list order; a taken one is erased, so the scan keeps the
    // list's order among the rest.
    std::vector<int32_t> left(starts.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = static_cast<int32_t>(i);
    std::vector<int32_t> order;
    order.reserve(starts.size());
    travel = 0;
    OrderPoint at{};
    while (!left.empty()) {
        float best = farthest;
        size_t chosen = 0; // none nearer than the bound: the first remaining one
        for (size_t k = 0; k < left.size(); ++k) {
            const float d = orderDistance(at, starts[static_cast<size_t>(left[k])]);
            if (d < best) {
                best = d;
                chosen = k;
            }
        }
        const int32_t figure = left[chosen];
        travel += orderDistance(at, starts[static_cast<size_t>(figure)]);
        order.push_back(figure);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(chosen));
        // The next search starts where this figure ends, not where it began.
        at = ends[static_cast<size_t>(figure)];
    }
    return order;
}

void optimisePlotOrder() {
    store::MINDERPUNT = -200;
    store::compactAndRepairDrawing(0);
    render::zoomToFit();
    render::redrawCanvas();
    commands::editMode = 0;
    commands::refreshEditModeButtons();
    commands::lastKeyCode = 0;
    int16_t selectAll = 211;
    edit::runSelectionCommand(selectAll);
    commands::refreshEditModeButtons();
    edit::drawSelectionFrame(0);

    store::recountOverlayRows();
    store::overlayRow = store::overlayEnd;
    // Counts on the worst case, every row up to MAXZOEK being copied, and returns before any row
    // has been moved.
    if (store::MAXZOEK + store::overlayEnd > store::overlayCapacity) {
        startup::reportPointLimit(11, 3, store::MAXZOEK + store::overlayEnd);
        clearSelection();
        return;
    }

    // The three lists run in parallel: one index means the same figure in each, and the greedy
    // order refers to it.
    std::vector<Figure> figures;
    std::vector<OrderPoint> starts, ends;
    for (int32_t i = 0; i < edit::aantalfiguren; ++i) {
        figures.push_back(describeFigure(edit::selectionEntryAt(i)));
        starts.push_back(figures.back().start);
        ends.push_back(figures.back().end);
    }

    // Both totals begin at the origin and leave out a return to it after the last figure.
    double oldTravel = 0;
    OrderPoint at{};
    for (const Figure& f : figures) {
        oldTravel += orderDistance(at, f.start);
        drawPath(at, f.start, oldPathColour);
        at = f.end;
    }

    double newTravel = 0;
    const std::vector<int32_t> order = greedyPlotOrder(starts, ends, newTravel);
    at = {};
    for (const int32_t i : order) {
        const Figure& f = figures[static_cast<size_t>(i)];
        drawPath(at, f.start, newPathColour);
        at = f.end;
        // Moving empties rows without closing the gap, so the row numbers held by the remaining
        // figures stay valid.
        moveToScratch(f.firstRow, f.lastRow);
    }
    // Rows of figures the selection did not hold stay in the drawing, after the reordered ones.
    // They are walked marker by marker: a figure box record may hold rows whose x is 0.
    for (int32_t r = store::firstFigureRow; r <= store::MAXZOEK;) {
        const store::Row& row = store::drawingRows[static_cast<size_t>(r)];
        if (!store::isMarker(row)) {
            ++r;
            continue;
        }
        // A record spans its marker, the counted rows and one closing row: a marker at row 20 with
        // count 4 ends at row 25. The limit stops a large count from reaching past the last row in
        // use.
        const int32_t last = std::min(r + store::markerCount(row) + 1, store::MAXZOEK);
        moveToScratch(r, last);
        r = last + 1;
    }

    // Scratch order becomes drawing order, without gaps from the first figure row on; each scratch
    // row is emptied once copied.
    int32_t target = store::firstFigureRow;
    for (int32_t r = store::overlayEnd; r < store::overlayRow; ++r) {
        store::Row& row = store::overlayRows[static_cast<size_t>(r)];
        store::rowAt(target++) = row;
        row = {};
    }

    platform::Canvas& canvas = platform::tekening;
    int32_t y = 100;
    // Each printed text returns the step down to the next one.
    y += canvas.printText(0, y, shownLength(textOldTravel, oldTravel));
    y += canvas.printText(0, y, shownLength(textNewTravel, newTravel));
    canvas.printText(0, y, shownLength(textSaving, oldTravel - newTravel));
    // The selection entries still name the row numbers from before the reordering, so they must
    // not outlive it.
    clearSelection();
}

} // namespace plot
