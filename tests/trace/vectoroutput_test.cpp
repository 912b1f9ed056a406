// The vectoriser's writers: curve lists cut into figures of at most 199 points that share their
// joining point, the drawing's capacity (a figure is started only up to 400 rows below it, by
// both writers, and never half written), the placement of bitmap positions in the drawing, and
// the colours in the display box.
#include "shared/pointlimit.h"
#include "support/testenv.h"
#include "trace/contourtrace.h"
#include "trace/curvelist.h"
#include "trace/scanform.h"
#include "trace/vectoroutput.h"
#include "vectorhelpers.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class VectorOutput : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        qmtest::fitTables();
    }
};

// Entries 1 to n at (10 i, 20 i) tenths: bitmap pixel (i + 0.5, 2 i + 0.5).
void listOf(int32_t n) {
    for (int32_t i = 1; i <= n; ++i)
        trace::putFitted(i, static_cast<float>(10 * i), static_cast<float>(20 * i));
}

TEST_F(VectorOutput, CurveListsAreCutIntoFiguresOfAtMost199PointsSharingTheirJoin) {
    struct Case {
        int32_t n;
        std::vector<std::pair<int32_t, int32_t>> figures; // first and last entry
    };
    const Case cases[] = {{1, {}}, {2, {{1, 2}}}, {199, {{1, 199}}}, {200, {{1, 199}, {199, 200}}}, {397, {{1, 199}, {199, 397}}}};
    for (const Case& c : cases) {
        startState();
        qmtest::fitTables();
        listOf(c.n);
        trace::emitCurveChunks(c.n);
        const std::vector<qmtest::OutputFigure> figures = qmtest::outputFigures(store::curRow - 1);
        ASSERT_EQ(figures.size(), c.figures.size()) << c.n << " entries";
        int32_t rows = 0;
        for (size_t f = 0; f < figures.size(); ++f) {
            const auto [first, last] = c.figures[f];
            EXPECT_EQ(figures[f].type, -1);
            ASSERT_EQ(static_cast<int32_t>(figures[f].points.size()), last - first + 1) << c.n << " entries, figure " << f;
            EXPECT_EQ(figures[f].points.front().x, first + 0.5f);
            EXPECT_EQ(figures[f].points.back().x, last + 0.5f);
            EXPECT_EQ(figures[f].points.back().y, -(2 * last + 0.5f));
            rows += last - first + 2;
        }
        EXPECT_EQ(store::curRow, store::firstFigureRow + rows) << c.n << " entries";
    }
}

TEST_F(VectorOutput, BothWritersStartAFigureOnlyUpTo400RowsBelowTheCapacity) {
    trace::contourPoints[3] = {15, 25, 1, 0};
    trace::contourPoints[4] = {95, 25, 1, 0};
    listOf(10);
    struct Case {
        const char* what;
        std::function<void()> write;
        int32_t rows;
    };
    const Case cases[] = {{"a straight line", [] { trace::emitStraightLine(3, 4); }, 3},
                          {"a curve", [] { trace::emitCurveChunks(10); }, 11}};
    for (const Case& c : cases)
        for (int32_t past = 0; past <= 1; ++past) {
            const std::string what = std::string(c.what) + (past != 0 ? ", one row past" : ", on the last row");
            startup::pointLimitWarnings.clear();
            trace::vectoriseAbort = 0;
            const int32_t start = store::MAXPUNT - 400 + past;
            store::curRow = start;
            for (int32_t r = start; r <= start + 20; ++r)
                store::drawingRows[static_cast<size_t>(r)] = {};
            c.write();
            if (past == 0) {
                EXPECT_EQ(store::curRow, start + c.rows) << what;
                EXPECT_EQ(trace::vectoriseAbort, 0) << what;
                EXPECT_TRUE(startup::pointLimitWarnings.empty()) << what;
                continue;
            }
            EXPECT_EQ(store::curRow, start) << what;
            EXPECT_EQ(trace::vectoriseAbort, 1) << what;
            ASSERT_EQ(startup::pointLimitWarnings.size(), 1u) << what;
            EXPECT_EQ(startup::pointLimitWarnings[0].kind, 1);
            EXPECT_EQ(startup::pointLimitWarnings[0].context, 8);
            EXPECT_EQ(startup::pointLimitWarnings[0].count, store::MAXPUNT - 600);
            EXPECT_EQ(store::drawingRows[static_cast<size_t>(start)].x, 0) << what << ": nothing written";
        }

    // A list of two figures meeting the limit between them: the first is written whole, the second
    // refused whole.
    startup::pointLimitWarnings.clear();
    trace::vectoriseAbort = 0;
    listOf(397);
    const int32_t start = store::MAXPUNT - 450;
    store::curRow = start;
    trace::emitCurveChunks(397);
    EXPECT_EQ(store::curRow, start + 200);
    EXPECT_EQ(trace::vectoriseAbort, 1);
    EXPECT_EQ(startup::pointLimitWarnings.size(), 1u);
    EXPECT_EQ(store::drawingRows[static_cast<size_t>(start)].x, -1);
    EXPECT_EQ(store::drawingRows[static_cast<size_t>(start)].y, 199);
}

TEST_F(VectorOutput, PositionsArePlacedOnTheOverlayWithYTurnedOverAndDrawnInTheirColours) {
    trace::scanHeight = 50;
    files::importScale = 2;
    files::importOffsetX = 100;
    files::importOffsetY = 200;
    // 15 tenths is bitmap pixel 2; a point in the top row lands near the overlay's top
    // (offset + scanHeight x scale), one in the bottom row near its offset.
    trace::contourPoints[1] = {15, 5, 1, 0};
    trace::contourPoints[2] = {15, 485, 1, 0};
    trace::emitStraightLine(1, 2);
    trace::putFitted(1, 205, 95);
    trace::putFitted(2, 305, 95);
    trace::putFitted(3, 305, 295);
    trace::emitCurveChunks(3);
    const std::vector<qmtest::OutputFigure> figures = qmtest::outputFigures(store::curRow - 1);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].type, -2);
    EXPECT_EQ(figures[0].points[0].x, 2 * 2.0f + 100);
    EXPECT_EQ(figures[0].points[0].y, (50 - 1.0f) * 2 + 200);
    EXPECT_EQ(figures[0].points[1].y, (50 - 49.0f) * 2 + 200);
    EXPECT_EQ(figures[1].points[2].x, 2 * 31.0f + 100);
    EXPECT_EQ(figures[1].points[2].y, (50 - 30.0f) * 2 + 200);

    // In the display box (one bitmap pixel per pixel): the line red, the curve green.
    const platform::Canvas& box = trace::scanform::displaybox.picture;
    EXPECT_EQ(box.getPixel(2, 25), platform::rgb(255, 0, 0));
    EXPECT_EQ(box.getPixel(26, 10), platform::rgb(0, 255, 0));
    EXPECT_EQ(box.getPixel(31, 20), platform::rgb(0, 255, 0));
}

} // namespace
