// The drawing of every kind of segment and shape that the DXF and DesignCAD shape tests export,
// and the path the program traces for a segment, to lay the files' shapes over.
#pragma once

#include "pointedit/shapes.h"
#include "render/pathwalker.h"
#include "render/plotmoves.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include "files/cadexporthelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace qmtest {

// The pen-down runs the path walker sends the plotter for the segment of these n points (drawing
// units, y upward), as the plot job traces it: under the identity view, y negated in the
// buffer; points repeated at once left out.
inline std::vector<std::vector<store::Row>> plottedRuns(int16_t type, const store::Row* points, int n) {
    static std::vector<std::vector<store::Row>> runs;
    runs.clear();
    const render::SavedView view = render::setIdentityView();
    for (int i = 0; i < n; ++i) store::segmentBuf[i] = {points[i].x, -points[i].y};
    store::curType = type;
    store::curCount = static_cast<int16_t>(n - 1);
    plot::plotSink = [](plot::PlotCommand& word, double x, double y) {
        const store::Row p{static_cast<float>(x), static_cast<float>(y)};
        if (word == "PU" || runs.empty())
            runs.push_back({p});
        else if (runs.back().back().x != p.x || runs.back().back().y != p.y)
            runs.back().push_back(p);
    };
    plot::plottingActive = 1;
    int16_t colour = static_cast<int16_t>(type - 100);
    render::traceSegment(colour);
    plot::resetPlotMoves();
    render::restoreView(view);
    return runs;
}

// The segments (codes -1 to -4) of the drawing as its rows hold them, the plate's outline first:
// each segment's code and points.
struct StoredSegment {
    int16_t type;
    std::vector<store::Row> points;
};

inline std::vector<StoredSegment> storedSegments() {
    std::vector<StoredSegment> out;
    for (int32_t m = 1; m < store::MAXPOINTER;) {
        const store::Row marker = store::drawingRows[static_cast<size_t>(m)];
        if (!store::isMarker(marker)) {
            ++m;
            continue;
        }
        const int n = static_cast<int>(marker.y);
        if (marker.x >= -4.0f)
            out.push_back({static_cast<int16_t>(marker.x),
                           std::vector<store::Row>(store::drawingRows.begin() + m + 1, store::drawingRows.begin() + m + 1 + n)});
        m += n + 1;
    }
    return out;
}

// A plate of 500 by 300 units of a millimetre holding a segment of every kind (a polyline, an
// open and a closed smooth curve, three-point arcs run either way, a whole circle, a multi-arc,
// a four-point arc, a Bezier) and every shape tool's figure (a box, a circle, an ellipse of 51 by
// 35 units, a Bezier ellipse), spanned at one canvas pixel a unit.
inline void layEverySegmentKind() {
    layOutline(500, 300);
    int32_t r = store::firstFigureRow;
    auto put = [&](std::initializer_list<store::Row> rows) { r = lay(r, rows); };
    put({{-2, 4}, {10, 10}, {60, 10}, {60, 40}, {20, 30}});
    put({{-1, 5}, {10, 60}, {30, 80}, {50, 55}, {70, 85}, {90, 60}});
    put({{-1, 5}, {110, 60}, {150, 60}, {150, 95}, {110, 95}, {110, 60}});
    put({{-3, 3}, {170, 20}, {190, 45}, {215, 20}});
    put({{-3, 3}, {230, 20}, {255, 5}, {275, 20}});
    put({{-3, 3}, {300, 30}, {340, 30}, {300, 30}});
    put({{-4, 6}, {10, 120}, {30, 150}, {50, 125}, {70, 160}, {90, 130}, {110, 150}});
    put({{-3, 4}, {130, 130}, {155, 155}, {155, 170}, {180, 130}});
    put({{-3, 5}, {200, 120}, {205, 170}, {230, 160}, {250, 175}, {260, 125}});
    store::recountUsedRows();
    store::workAreaLength = 500;
    store::workAreaWidth = 300;
    render::zoom = 1;
    render::offX = 0;
    render::offY = 300;
    ASSERT_TRUE(pointedit::createShape(1, 300, 120, 360, 80));
    ASSERT_TRUE(pointedit::createShape(2, 380, 100, 420, 60));
    ASSERT_TRUE(pointedit::createShape(3, 300, 200, 351, 165));
    ASSERT_TRUE(pointedit::createShape(4, 380, 200, 440, 160));
}

} // namespace qmtest
