// The DesignCAD round trip: a drawing of polylines and smooth curves written by the program's
// own DesignCAD export reads back point for point, at the scale the sheet fit chose and moved
// as the plate's tight fit moves it.
#include "files/dc2writer.h"
#include "import/cad/designcadimport.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "shared/languagetexts.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "support/testenv.h"

#include "files/cadexporthelpers.h"
#include "files/cadexportshapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using qmtest::StoredSegment;

class DesignCadRoundTrip : public qmtest::QmTest {};

TEST_F(DesignCadRoundTrip, PolylinesAndCurvesReadBackPointForPoint) {
    qmtest::setCanvasSize(640, 480);
    store::newDrawing(0);
    qmtest::layOutline(500, 300);
    // One segment in each cell of 50 x 50 units, so that none touches another and the chaining
    // of the compaction leaves each as it is.
    std::mt19937 random(93);
    std::uniform_int_distribution<int> hundredths(100, 4900);
    std::uniform_int_distribution<int> points(2, 12);
    int32_t row = store::firstFigureRow;
    for (int cell = 0; cell < 50; ++cell) {
        const float left = 50.0f * static_cast<float>(cell % 10), bottom = 50.0f * static_cast<float>(cell / 10);
        const int n = points(random);
        store::drawingRows[static_cast<size_t>(row)] = {cell % 3 ? -2.0f : -1.0f, static_cast<float>(n)};
        for (int i = 1; i <= n; ++i)
            store::drawingRows[static_cast<size_t>(row + i)] = {left + hundredths(random) / 100.0f,
                                                                bottom + hundredths(random) / 100.0f};
        row += n + 1;
    }
    store::recountUsedRows();
    const std::vector<StoredSegment> drawn = qmtest::storedSegments();
    ASSERT_EQ(files::writeDc2(dir + "/roundtrip.dc2"), files::DrawingWriteResult::written);
    const double fit = std::min(800.0 / store::workAreaLength, 600.0 / store::workAreaWidth);

    store::newDrawing(0);
    files::addToDrawing = 0;
    cad::importDesignCad(dir + "/roundtrip.dc2");
    const std::vector<StoredSegment> read = qmtest::storedSegments();
    ASSERT_EQ(read.size(), drawn.size());
    // The outline came first in the file and is the sheet's frame: the fit is whole, without
    // the margin. The shift is the first figure's.
    const double scale = fit;
    const store::Row a0 = drawn[1].points[0], b0 = read[1].points[0];
    for (size_t s = 1; s < drawn.size(); ++s) {
        ASSERT_EQ(read[s].type, drawn[s].type) << s;
        ASSERT_EQ(read[s].points.size(), drawn[s].points.size()) << s;
        for (size_t i = 0; i < drawn[s].points.size(); ++i) {
            const store::Row& a = drawn[s].points[i];
            const store::Row& b = read[s].points[i];
            EXPECT_NEAR(b.x, b0.x + scale * (a.x - a0.x), 2e-3) << s << " " << i;
            EXPECT_NEAR(b.y, b0.y + scale * (a.y - a0.y), 2e-3) << s << " " << i;
        }
    }
}

// The point halfway along the arc that runs from s through m to e.
store::Row arcMiddleThrough(store::Row s, store::Row m, store::Row e) {
    const double ax = s.x, ay = s.y, bx = m.x, by = m.y, cx = e.x, cy = e.y;
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
    const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
    const double r = std::hypot(ax - ux, ay - uy);
    const auto angle = [&](double x, double y) { return std::atan2(y - uy, x - ux); };
    const auto ccw = [](double a) { return a < 0 ? a + 2 * M_PI : a; };
    const double toEnd = ccw(angle(cx, cy) - angle(ax, ay)), toMiddle = ccw(angle(bx, by) - angle(ax, ay));
    const double mid = toMiddle < toEnd ? angle(ax, ay) + toEnd / 2 : angle(ax, ay) - (2 * M_PI - toEnd) / 2;
    return {static_cast<float>(ux + r * std::cos(mid)), static_cast<float>(uy + r * std::sin(mid))};
}

bool near(store::Row a, store::Row b, double tolerance) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

// Every kind of segment, each in a cell of its own so that none meets the one before: written by
// the DesignCAD export and imported as a new drawing, each comes back as the same kind in the
// same order at true size: polylines, smooth curves and multi-arcs point for point, arcs on the
// same arc (perhaps run the other way), four-point arcs with their third point, Beziers with
// their controls (the export moves equal controls apart by a ten-thousandth).
TEST_F(DesignCadRoundTrip, EverySegmentKindComesBack) {
    qmtest::setCanvasSize(640, 480);
    store::newDrawing(0);
    qmtest::layOutline(500, 300);
    int32_t r = store::firstFigureRow;
    const auto put = [&](std::initializer_list<store::Row> rows) { r = qmtest::lay(r, rows); };
    put({{-2, 4}, {10, 10}, {60, 10}, {60, 40}, {20, 30}});
    put({{-1, 4}, {110, 10}, {130, 40}, {150, 15}, {170, 35}});
    put({{-4, 5}, {210, 10}, {230, 40}, {250, 15}, {270, 45}, {290, 20}});
    put({{-3, 3}, {310, 20}, {335, 45}, {360, 20}});  // clockwise on the drawing
    put({{-3, 3}, {410, 40}, {435, 15}, {460, 40}});  // counter-clockwise
    put({{-3, 4}, {10, 120}, {35, 145}, {50, 140}, {60, 120}});
    put({{-3, 4}, {110, 150}, {135, 125}, {150, 130}, {160, 150}});
    put({{-3, 5}, {210, 110}, {215, 160}, {240, 150}, {260, 165}, {270, 115}});
    put({{-3, 5}, {310, 110}, {330, 160}, {335, 150}, {330, 160}, {370, 115}}); // equal controls
    put({{-2, 3}, {410, 110}, {450, 130}, {480, 110}});
    store::recountUsedRows();
    const std::vector<StoredSegment> drawn = qmtest::storedSegments();
    const float unitBefore = store::unitCm;
    ASSERT_EQ(files::writeDc2(dir + "/kinds.dc2"), files::DrawingWriteResult::written);

    store::newDrawing(0);
    files::addToDrawing = 0;
    cad::importDesignCad(dir + "/kinds.dc2");
    const std::vector<StoredSegment> read = qmtest::storedSegments();
    ASSERT_EQ(read.size(), drawn.size());
    // True size: lengths in centimetres kept; the shift is the first figure's.
    const double k = unitBefore / store::unitCm;
    const store::Row a0 = drawn[1].points[0], b0 = read[1].points[0];
    const auto mapped = [&](store::Row a) {
        return store::Row{static_cast<float>(b0.x + k * (a.x - a0.x)), static_cast<float>(b0.y + k * (a.y - a0.y))};
    };
    const double cm = 1e-4 / store::unitCm; // 1e-4 cm in drawing units
    for (size_t s = 1; s < drawn.size(); ++s) {
        const auto& a = drawn[s].points;
        const auto& b = read[s].points;
        ASSERT_EQ(read[s].type, drawn[s].type) << s;
        ASSERT_EQ(b.size(), a.size()) << s;
        if (drawn[s].type != -3) {
            for (size_t i = 0; i < a.size(); ++i)
                EXPECT_TRUE(near(b[i], mapped(a[i]), cm)) << s << " point " << i;
            continue;
        }
        const bool reversed = !near(b.front(), mapped(a.front()), cm);
        EXPECT_TRUE(near(b.front(), mapped(reversed ? a.back() : a.front()), cm)) << s;
        EXPECT_TRUE(near(b.back(), mapped(reversed ? a.front() : a.back()), cm)) << s;
        if (a.size() == 3) {
            const store::Row want = arcMiddleThrough(mapped(a[0]), mapped(a[1]), mapped(a[2]));
            EXPECT_TRUE(near(b[1], want, 1e-2)) << s << " middle " << b[1].x << "," << b[1].y;
        } else if (a.size() == 4) {
            EXPECT_TRUE(near(b[2], mapped(a[2]), cm)) << s << " third point";
            // The middle on the arc of the first, second and last points.
            const store::Row want = arcMiddleThrough(mapped(a[0]), mapped(a[1]), mapped(a[3]));
            EXPECT_TRUE(near(b[1], want, 1e-2)) << s << " middle";
        } else {
            const store::Row c1 = mapped(a[reversed ? 3 : 1]), c2 = mapped(a[reversed ? 1 : 3]);
            const double nudged = std::fabs(a[1].x / 10000.0) * k + cm;
            EXPECT_TRUE(near(b[1], c1, a[1].x == a[3].x && a[1].y == a[3].y ? nudged : cm)) << s << " control 1";
            EXPECT_TRUE(near(b[3], c2, a[1].x == a[3].x && a[1].y == a[3].y ? nudged : cm)) << s << " control 2";
        }
    }
}

} // namespace
