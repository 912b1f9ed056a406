/*
 * Repaints the figures near a changed window in two walks over the row table. The first walk grows
 * the window to the union of the boxes it meets; the second collects the row ranges overlapping
 * that union, which are then erased, drawn or both. The walks and the box test share the store's
 * cursor, figure range and figureBox, so the test judges whichever box was written there last.
 */
#include "edit/arearedraw.h"
#include "render/extentsmeasure.h"

#include "shared/selection.h"
#include "platform/canvas.h"
#include "render/canvastools.h"
#include "render/figuredrawing.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <vector>

namespace edit {

namespace {

constexpr float windowMargin = 0.1f;

// The first test finds a box edge strictly inside lo..hi, the second a window edge strictly inside
// the box, which catches a box wider than the window. With lo 0 and hi 10, a box of -5..15 passes
// only the second test; a box of 10..20 merely touches and fails both.
bool overlapsOnAxis(float lo, float hi, float boxMin, float boxMax) {
    if ((lo < boxMin && boxMin < hi) || (lo < boxMax && boxMax < hi)) return true;
    return (boxMin < lo && lo < boxMax) || (boxMin < hi && hi < boxMax);
}

struct Window {
    float x1, x2, y1, y2;
};

struct FigureRows {
    int32_t start, end;
};

// The box of the text block at row: the outermost of its four corner rows.
store::FigureBox textBlockBox(int32_t row) {
    store::checkRowRange(row + 1, row + 4);
    const store::Row* c = store::drawingRows.data() + row;
    store::FigureBox b{c[1].x, c[2].x, c[1].y, c[3].y};
    b.xmin = std::min(b.xmin, c[4].x);
    b.xmax = std::max(b.xmax, c[3].x);
    b.ymin = std::min(b.ymin, c[2].y);
    b.ymax = std::max(b.ymax, c[4].y);
    return b;
}

// Walks the figures from row 7 and hands every one whose box overlaps w to found, in row order.
template <class Found> void forEachOverlappingFigure(const Window& w, Found found) {
    int32_t& row = store::curRow;
    row = store::firstFigureRow;
    for (;;) {
        store::advanceToNextMarker();
        if (row == 0) return;
        const int16_t code = store::markerCode(store::rowAt(row));
        if (code == store::figureBoxCode) {
            // A box record is no figure to report, so the search for the next marker resumes past
            // it.
            row += 5;
            continue;
        }
        bool measured = true;
        if (code == store::textBlockCode) {
            store::figureBox = textBlockBox(row);
            store::figStart = row;
            // A text block has a fixed length, so its end is known without the figure finder.
            store::figEnd = row + 5;
        } else {
            store::figStart = row;
            store::findFigureFromStart();
            store::findFigureBox();
            // Without a box record the extents are measured from the figure's rows; a figure with
            // empty extents is passed over.
            if (store::figBoxRow <= 0) {
                const int32_t start = store::figStart, end = store::figEnd;
                store::measureExtents(start, end);
                measured = !store::extentsEmpty();
                if (measured)
                    store::figureBox = {store::extMinX, store::extMaxX, store::extMinY, store::extMaxY};
            }
        }
        const FigureRows figure{store::figStart, store::figEnd};
        if (measured && boxOverlapsWindow(w.x1, w.x2, w.y1, w.y2)) found(figure);
        // Taking the larger of the two rows keeps the cursor from falling back into a figure
        // already handled.
        row = std::max(figure.end, row) + 1;
    }
}

} // namespace

bool boxOverlapsWindow(float x1, float x2, float y1, float y2) {
    const store::FigureBox& b = store::figureBox;
    return overlapsOnAxis(x1, x2, b.xmin, b.xmax) && overlapsOnAxis(y1, y2, b.ymin, b.ymax);
}

void redrawFiguresInWindow(int16_t& mode, float x1, float x2, float y1, float y2) {
    if (mode == 3) mode = tekstgeselekteerd < 1 ? 2 : 0;
    Window w{x1 - windowMargin, x2 + windowMargin, y1 - windowMargin, y2 + windowMargin};

    store::FigureBox u{32000.0f, 0.0f, 32000.0f, 0.0f};
    forEachOverlappingFigure(w, [&](const FigureRows&) {
        const store::FigureBox& b = store::figureBox;
        u = {std::min(u.xmin, b.xmin), std::max(u.xmax, b.xmax), std::min(u.ymin, b.ymin),
             std::max(u.ymax, b.ymax)};
    });
    // The margin is needed again because the overlap test is strict: a lone figure at 10..20 would
    // equal its own union and be rejected, but lies inside 9.9..20.1.
    w = {u.xmin - windowMargin, u.xmax + windowMargin, u.ymin - windowMargin, u.ymax + windowMargin};

    // The figures go into a list of their own: the selection's table stays as it is however
    // many figures overlap.
    std::vector<FigureRows> collected;
    forEachOverlappingFigure(w, [&](const FigureRows& f) { collected.push_back(f); });

    if (mode == 1) {
        // Erasing runs backwards through the rows, the reverse of the drawing order below.
        for (auto f = collected.rbegin(); f != collected.rend(); ++f) {
            store::figStart = f->start;
            store::figEnd = f->end;
            render::eraseFigure();
        }
    }
    if (mode == 0) {
        // Drawing units run upwards and canvas pixels downwards, so the top of the rectangle comes
        // from y2.
        float left = w.x1, top = w.y2, right = w.x2, bottom = w.y1;
        render::worldToScreen(left, top);
        render::worldToScreen(right, bottom);
        render::eraseScreenRect(left, right, top, bottom);
    }
    if (mode == 0 || mode == 2) {
        for (const FigureRows& f : collected) {
            store::figStart = f.start;
            store::figEnd = f.end;
            render::drawFigure();
        }
    }
    platform::tekening.refresh();
}

} // namespace edit
