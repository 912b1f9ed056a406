// The extents accumulator takes in the capture buffer: minima only fall, maxima only rise, and
// the folded slots are emptied. The measuring passes walk the drawing, the overlay and the
// bitmap overlay into it.
#include "shared/mainwindowstate.h"
#include "render/extentsmeasure.h"
#include "shared/messages.h"
#include "platform/dialogs.h"
#include "render/plotmoves.h"
#include "render/bitmapoverlay.h"
#include "render/pathwalker.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/extents.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

class Extents : public qmtest::QmTest {};

TEST_F(Extents, CapturedPointsWidenTheAccumulatorAndLeaveTheBufferEmpty) {
    store::captureBuf[0] = {12, 40};
    store::captureBuf[1] = {-3, 41};
    store::captureBuf[2] = {7, 2.5f};
    store::captureBuf[3] = {999, 999}; // beyond the count: not folded
    store::captureCount = 3;
    store::addCapturedExtents();
    EXPECT_EQ(store::extMinX, -3.0f);
    EXPECT_EQ(store::extMaxX, 12.0f);
    EXPECT_EQ(store::extMinY, 2.5f);
    EXPECT_EQ(store::extMaxY, 41.0f);
    EXPECT_EQ(store::captureCount, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(qmtest::sameRow(store::captureBuf[i], store::Row{})) << i;
    EXPECT_TRUE(qmtest::sameRow(store::captureBuf[3], store::Row{999, 999}));

    // A second fold adds to what is there.
    store::captureBuf[0] = {5, 50};
    store::captureCount = 1;
    store::addCapturedExtents();
    EXPECT_EQ(store::extMinX, -3.0f);
    EXPECT_EQ(store::extMaxY, 50.0f);

    store::resetExtents();
    EXPECT_EQ(store::extMinX, 8000.0f);
    EXPECT_EQ(store::extMaxX, -5000.0f);
    EXPECT_TRUE(qmtest::sameRow(store::captureBuf[3], store::Row{}));
}

// The first point folded sets all four values, so points wholly beyond the empty values (a
// banner far along the roll, a drawing below the plate) are boxed where they lie; folding nothing
// leaves the accumulator empty.
TEST_F(Extents, PointsBeyondTheEmptyValuesAreBoxedWhereTheyLie) {
    struct Case {
        const char* what;
        std::vector<store::Row> points;
        float minX, minY, maxX, maxY;
    };
    const Case cases[] = {
        {"far right", {{33000, 0}, {33100, 12}}, 33000, 0, 33100, 12},
        {"far up", {{20, 20000}, {30, 20050}}, 20, 20000, 30, 20050},
        {"far left and down", {{-7000, -6000}, {-6000, -5500}}, -7000, -6000, -6000, -5500},
        {"one point", {{9000, -9000}}, 9000, -9000, 9000, -9000},
    };
    for (const Case& c : cases) {
        store::resetExtents();
        for (size_t i = 0; i < c.points.size(); ++i)
            store::captureBuf[i] = c.points[i];
        store::captureCount = static_cast<int32_t>(c.points.size());
        store::addCapturedExtents();
        EXPECT_EQ(store::extMinX, c.minX) << c.what;
        EXPECT_EQ(store::extMinY, c.minY) << c.what;
        EXPECT_EQ(store::extMaxX, c.maxX) << c.what;
        EXPECT_EQ(store::extMaxY, c.maxY) << c.what;
        EXPECT_FALSE(store::extentsEmpty()) << c.what;
    }
    store::resetExtents();
    store::addCapturedExtents();
    EXPECT_TRUE(store::extentsEmpty());
    EXPECT_EQ(store::extMinX, 8000.0f);
    EXPECT_EQ(store::extMaxY, -5000.0f);
}

TEST_F(Extents, ACountPastTheBufferIsAnIndexError) {
    store::captureCount = store::captureBufLast + 2;
    EXPECT_EQ(qmtest::errorNumberOf([] { store::addCapturedExtents(); }), 9);
    EXPECT_EQ(store::extMinX, 8000.0f);
}

} // namespace

// ---- Measuring passes

namespace {

using qmtest::putRows;
using store::Row;

struct Box {
    float minX, minY, maxX, maxY;
};

Box accumulator() {
    return {store::extMinX, store::extMinY, store::extMaxX, store::extMaxY};
}

void expectBox(const Box& want, const std::string& what = "") {
    EXPECT_EQ(store::extMinX, want.minX) << what;
    EXPECT_EQ(store::extMinY, want.minY) << what;
    EXPECT_EQ(store::extMaxX, want.maxX) << what;
    EXPECT_EQ(store::extMaxY, want.maxY) << what;
}

class Measuring : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        for (int n : {104, 105})
            startup::languageTexts[static_cast<size_t>(n)] = "T" + std::to_string(n);
        qmtest::layOutline();
    }
};

TEST_F(Measuring, StoredPointsCountForPolylinesTextCornersAndBeziersButNotForRecordsOrIndexRows) {
    putRows(7, {{-2, 2}, {10, 20}, {30, 5}});
    // A text block: four corners, then its index row, whose values are no point.
    putRows(10, {{-20, 5}, {40, 40}, {60, 40}, {60, 50}, {40, 50}, {900, 900}});
    // A figure box record whose corners lie far outside the drawing.
    putRows(16, {{-30, 4}, {-50, -60}, {5000, 6000}, {1, -1}, {1, 2}});
    // A Bezier whose control points reach beyond its curve: start, control, middle, control, end.
    putRows(21, {{-3, 5}, {20, 30}, {25, 70}, {30, 40}, {35, 10}, {40, 30}});
    store::recountUsedRows();
    render::zoom = 2.5f;
    render::offX = 17;
    render::offY = 300;
    store::measureExtents(7, store::MAXZOEK);
    expectBox({10, 5, 60, 70});
    // The pass puts the view and the routing back.
    EXPECT_EQ(render::zoom, 2.5f);
    EXPECT_EQ(render::offX, 17.0f);
    EXPECT_EQ(render::offY, 300.0f);
    EXPECT_EQ(plot::captureMode, 0);
    EXPECT_EQ(plot::plottingActive, 0);
    EXPECT_EQ(store::captureCount, 0);
    EXPECT_EQ(platform::beepCount, 0);
}

TEST_F(Measuring, ASmoothCurveCountsTheTracedPointsBeyondItsStoredOnes) {
    // The curve swings above the level of its two middle points between them.
    const std::vector<Row> pts = {{10, 10}, {20, 30}, {30, 30}, {40, 10}};
    putRows(7, {{-1, 4}, pts[0], pts[1], pts[2], pts[3]});
    store::recountUsedRows();
    store::measureExtents(7, store::MAXZOEK);
    const Box measured = accumulator();

    // The same curve traced into the capture by hand.
    store::resetExtents();
    plot::plottingActive = 1;
    plot::captureMode = 6;
    for (int k = 0; k < 4; ++k)
        store::segmentBuf[k] = Row{pts[k].x, -pts[k].y};
    store::curType = -1;
    store::curCount = 3;
    int16_t colour = 20;
    render::traceSegment(colour);
    Box traced{8000, 8000, -5000, -5000};
    for (int32_t i = 0; i < store::captureCount; ++i) {
        traced.minX = std::min(traced.minX, store::captureBuf[i].x);
        traced.maxX = std::max(traced.maxX, store::captureBuf[i].x);
        traced.minY = std::min(traced.minY, store::captureBuf[i].y);
        traced.maxY = std::max(traced.maxY, store::captureBuf[i].y);
    }
    EXPECT_EQ(measured.minX, traced.minX);
    EXPECT_EQ(measured.minY, traced.minY);
    EXPECT_EQ(measured.maxX, traced.maxX);
    EXPECT_EQ(measured.maxY, traced.maxY);
    EXPECT_GT(measured.maxY, 30.0f);
}

// Many Beziers measured in one pass give the box of each traced alone (where nothing else is
// measured yet and every point is traced): curves inside the box, curves touching its edges, and
// drawings about 0, far off and tiny.
TEST_F(Measuring, BeziersMeasureInOnePassAsEachAlone) {
    const struct {
        const char* what;
        float low, high;
    } drawings[] = {
        {"plate", 1, 800},
        {"about 0", -0.001f, 0.001f},
        {"far off", 3.0e6f, 3.0e6f + 50},
        {"wide", -2.0e7f, 2.0e7f},
    };
    for (const auto& d : drawings) {
        store::resetDrawingRows();
        qmtest::layOutline();
        std::mt19937 random(11);
        std::uniform_real_distribution<float> coordinate(d.low, d.high);
        const auto at = [&](float fraction) { return d.low + (d.high - d.low) * fraction; };
        std::vector<Row> rows;
        // Random curves, which widen the box in turn; two that span it, one with its controls
        // on its edges, and one well inside whose stored middle point lies beyond it.
        for (int i = 0; i < 300; ++i) {
            rows.push_back({-3, 5});
            for (int k = 0; k < 5; ++k)
                rows.push_back({coordinate(random), coordinate(random)});
        }
        const Row middle{at(0.5f), at(0.5f)};
        rows.insert(rows.end(),
                    {{-3, 5}, {at(0), at(0)}, {at(0.2f), at(1)}, middle, {at(0.8f), at(1)}, {at(1), at(0)}});
        rows.insert(
            rows.end(),
            {{-3, 5}, {at(0), at(0.5f)}, {at(0.5f), at(0)}, middle, {at(1), at(0.5f)}, {at(0.6f), at(1)}});
        rows.insert(
            rows.end(),
            {{-3, 5}, {at(0.5f), at(0)}, {at(0), at(0.3f)}, middle, {at(1), at(0.3f)}, {at(0.5f), at(0)}});
        rows.insert(rows.end(),
                    {{-3, 5}, middle, middle, {at(1.25f), at(-0.25f)}, middle, {at(0.4f), at(0.4f)}});
        std::copy(rows.begin(), rows.end(), store::drawingRows.begin() + 7);
        store::recountUsedRows();

        store::measureExtents(7, 12);
        Box alone = accumulator();
        for (int32_t r = 13; r < 7 + static_cast<int32_t>(rows.size()); r += 6) {
            store::measureExtents(r, r + 5);
            alone.minX = std::min(alone.minX, store::extMinX);
            alone.minY = std::min(alone.minY, store::extMinY);
            alone.maxX = std::max(alone.maxX, store::extMaxX);
            alone.maxY = std::max(alone.maxY, store::extMaxY);
        }
        store::measureExtents(7, store::MAXZOEK);
        expectBox(alone, d.what);
    }
}

TEST_F(Measuring, CountsOutsideTwoTo301PointsBeepAndAreSkipped) {
    std::vector<Row> longLine{{-2, 301}};
    for (int i = 0; i < 300; ++i)
        longLine.push_back({50.0f + i * 0.01f, 50});
    longLine.push_back({90, 95}); // the 301st point: still measured
    putRows(7, {{-2, 1}, {1000, 1000}, {-2, 302}, {2000, 2000}, {-2, 2}, {10, 10}, {20, 20}});
    for (size_t i = 0; i < longLine.size(); ++i)
        store::drawingRows.at(14 + i) = longLine[i];
    store::recountUsedRows();
    store::measureExtents(7, store::MAXZOEK);
    expectBox({10, 10, 90, 95});
    EXPECT_EQ(platform::beepCount, 2);
    EXPECT_EQ(store::captureCount, 0);
}

TEST_F(Measuring, TheOverlayAddsToWhatTheDrawingGave) {
    putRows(7, {{-2, 2}, {10, 10}, {20, 20}});
    putRows(store::overlayRows, 1,
            {{-2, 2}, {15, 5}, {40, 12}, {-20, 5}, {0, 30}, {1, 30}, {1, 31}, {0, 31}, {1, 1}});
    store::recountUsedRows();
    store::recountOverlayRows();
    store::measureExtents(7, store::MAXZOEK);
    store::measureOverlayExtents();
    expectBox({0, 5, 40, 31});

    // Alone it widens what the accumulator held.
    store::resetExtents();
    store::extMinX = -7;
    store::extMaxY = 100;
    store::measureOverlayExtents();
    expectBox({-7, 5, 40, 100});
}

TEST_F(Measuring, AllExtentsTakeInTheBitmapAndFreeTheRowsItBorrowed) {
    putRows(7, {{-2, 2}, {10, 10}, {60, 20}});
    putRows(store::overlayRows, 1, {{-2, 2}, {30, 30}, {35, 40}});
    store::recountUsedRows();
    store::recountOverlayRows();
    const int32_t usedEnd = store::MAXPOINTER;
    render::bitmapPath = "scan.bmp";
    render::Masterpicture.reset(200, 100);
    render::bitmapScale = 4; // 200 by 100 pixels cover 50 by 25 units
    render::bitmapOriginX = -5;
    render::bitmapOriginY = 3;
    store::measureAllExtents();
    expectBox({-5, 3, 60, 40});
    for (int32_t r = 10; r <= usedEnd + 10; ++r)
        EXPECT_TRUE(qmtest::sameRow(store::drawingRows.at(r), Row{})) << r;
    EXPECT_EQ(store::MAXPOINTER, usedEnd);
    EXPECT_EQ(commands::tekeningPointer, commands::CanvasPointer::hourglass);
    EXPECT_EQ(plot::captureMode, 0);
    EXPECT_EQ(plot::plottingActive, 0);

    // Without a bitmap its rectangle does not count.
    render::bitmapPath.clear();
    store::measureAllExtents();
    expectBox({10, 10, 60, 40});
}

TEST_F(Measuring, AWholeDrawingRunReportsItsProgressEvery2000Rows) {
    for (int32_t r = 7; r + 2 <= 4200; r += 3)
        putRows(r, {{-2, 2}, {5, 5}, {6, 6}});
    store::recountUsedRows();
    const int32_t end = store::MAXZOEK;
    const std::string to = "-" + std::string(" ") + std::to_string(end);
    store::measureExtents(7, end);
    // Markers stand at 7 + 3k: the first beyond row 7, 2007 and 4007 is reported.
    EXPECT_EQ(commands::commandTexts,
              (std::vector<std::string>{"T104", "T104   10" + to, "T104   2008" + to, "T104   4009" + to}));

    // A run from a later row measures one figure and stays silent below row 128000.
    commands::commandTexts.clear();
    store::measureExtents(100, end);
    EXPECT_TRUE(commands::commandTexts.empty());
}

} // namespace
