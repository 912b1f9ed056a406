// The point capture: what each capture mode stores, thins and folds, and where it stops.
// Invariant for every mode but 3: a "PU" and a move repeating the previous input point store
// nothing, so a chain of segments gives no doubled points.
#include "render/capture.h"
#include "plot/cutpathfilter.h"
#include "render/plotmoves.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"

#include <cmath>
#include <vector>

namespace {

struct Move {
    const char* word;
    double x, y;
};

class PointCapture : public qmtest::QmTest {
  protected:
    void capture(int16_t mode, const std::vector<Move>& moves) {
        plot::captureMode = mode;
        plot::plottingActive = 1;
        for (const Move& m : moves) {
            plot::PlotCommand w = m.word;
            plot::emitMove(w, m.x, m.y);
        }
    }
    // The outline callers start far from any real point.
    void startFarAway() {
        plot::lastPlotX = plot::lastPlotY = 3333.0f;
        plot::prevMoveX = plot::prevMoveY = 33334.0f;
    }
};

TEST_F(PointCapture, ExtentsModeSkipsPenUpAndRepeatsOfAChain) {
    // Two polylines that continue one another, then a curve piece starting where they end.
    capture(6, {{"PU", 1, 2},
                {"PDL", 1, 2},
                {"PDD", 5, 2},
                {"PU", 5, 2},
                {"PDL", 5, 2},
                {"PDD", 5, 9},
                {"PU", 5, 9},
                {"PDD", 5, 9},
                {"PD", 6, 10},
                {"PDD", 8, 10}});
    const std::vector<store::Row> expected = {{1, 2}, {5, 2}, {5, 9}, {6, 10}, {8, 10}};
    ASSERT_EQ(store::captureCount, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(qmtest::sameRow(store::captureBuf[i], expected[i])) << i;
    EXPECT_EQ(plot::lastPlotX, 8.0f);
    EXPECT_EQ(plot::prevMoveY, 10.0f);
}

TEST_F(PointCapture, FirstPenUpChangesNothing) {
    startFarAway();
    capture(1, {{"PU", 4, 4}});
    EXPECT_EQ(plot::prevMoveX, 33334.0f);
    EXPECT_EQ(plot::lastPlotX, 3333.0f);
    EXPECT_EQ(store::captureCount, 0);
}

TEST_F(PointCapture, ExtentsModeFoldsEveryFullBufferIntoTheExtents) {
    // 700 stored points: folded at 301 and 602, 98 left for the caller.
    std::vector<Move> moves;
    for (int i = 0; i < 700; ++i)
        moves.push_back({"PD", 10.0 + i, 20.0 + (i % 7)});
    capture(6, moves);
    EXPECT_EQ(store::captureCount, 98);
    EXPECT_EQ(store::extMinX, 10.0f);
    EXPECT_EQ(store::extMaxX, 10.0f + 601);
    EXPECT_EQ(store::extMinY, 20.0f);
    EXPECT_EQ(store::extMaxY, 26.0f);
    EXPECT_EQ(store::captureBuf[0].x, 10.0f + 602);
    EXPECT_TRUE(qmtest::sameRow(store::captureBuf[98], store::Row{})); // folded slots are emptied
}

TEST_F(PointCapture, OutlineModeThinsStraightRunsButKeepsEndsAndTurns) {
    startFarAway();
    // Along +x the direction is 1.5707965; a run of "PD" within 0.017 rad keeps only its first.
    capture(1, {{"PU", 0, 0},
                {"PDD", 0, 0},
                {"PD", 10, 0},
                {"PD", 20, 0.1},
                {"PD", 30, 0.2},
                {"PD", 30, 10},
                {"PDD", 30, 10.01}});
    const std::vector<store::Row> expected = {{0, 0}, {10, 0}, {30, 10}, {30, 10.01f}};
    ASSERT_EQ(store::captureCount, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(qmtest::sameRow(store::captureBuf[i], expected[i])) << i;
}

TEST_F(PointCapture, OutlineModeCountsDirectionsEitherSideOfNorthAsATurn) {
    startFarAway();
    // Just left of +y (almost 2 pi) then just right of it (almost 0): kept as a turn.
    capture(1, {{"PDD", 100, 100}, {"PD", 99.999, 200}, {"PD", 100.001, 300}});
    EXPECT_EQ(store::captureCount, 3);
}

TEST_F(PointCapture, OutlineModeCopiesEveryFullBufferIntoTheRows) {
    startFarAway();
    plot::captureWriteRow = 1000;
    std::vector<Move> moves;
    // Turning every step so that nothing is thinned.
    for (int i = 0; i < 310; ++i)
        moves.push_back({"PD", 50.0 + i, (i % 2) ? 60.0 : 50.0});
    capture(1, moves);
    EXPECT_EQ(plot::captureWriteRow, 1301);
    EXPECT_EQ(store::captureCount, 9);
    for (int i = 0; i < 301; ++i)
        EXPECT_TRUE(
            qmtest::sameRow(store::drawingRows[1000 + i], store::Row{50.0f + i, (i % 2) ? 60.0f : 50.0f}))
            << i;
    EXPECT_TRUE(qmtest::sameRow(store::drawingRows[1301], store::Row{}));
}

TEST_F(PointCapture, OutlineModeNeverWritesPastItsLastRow) {
    startFarAway();
    const int32_t last = store::MAXPUNT - 100;
    plot::captureWriteRow = last - 5;
    std::vector<Move> moves;
    for (int i = 0; i < 301; ++i)
        moves.push_back({"PD", 50.0 + i, (i % 2) ? 60.0 : 50.0});
    capture(1, moves);
    EXPECT_EQ(plot::captureWriteRow, last);
    EXPECT_TRUE(qmtest::sameRow(store::drawingRows[last], store::Row{350.0f, 50.0f})); // the latest point
    EXPECT_TRUE(qmtest::sameRow(store::drawingRows[last + 1], store::Row{}));
}

TEST_F(PointCapture, WindowCutModeStoresEveryMoveStraightIntoTheRows) {
    store::captureCount = 500;
    capture(3, {{"PU", 3, 4}, {"PDD", 3, 4}, {"PD", 5, 6}});
    EXPECT_EQ(store::captureCount, 503);
    EXPECT_TRUE(qmtest::sameRow(store::drawingRows[500], store::Row{3, 4}));
    EXPECT_TRUE(qmtest::sameRow(store::drawingRows[501], store::Row{3, 4}));
    EXPECT_TRUE(qmtest::sameRow(store::drawingRows[502], store::Row{5, 6}));
    EXPECT_EQ(plot::prevMoveX, 0.0f); // the window cut keeps no input point
    EXPECT_EQ(plot::lastPlotX, 5.0f);

    store::captureCount = store::MAXPUNT - 200;
    capture(3, {{"PD", 7, 8}});
    EXPECT_EQ(store::captureCount, store::MAXPUNT - 200);
    EXPECT_TRUE(qmtest::sameRow(store::drawingRows[store::MAXPUNT - 200], store::Row{}));
}

TEST_F(PointCapture, PreviewModeKeepsTheFirst300AndTheLatestPoint) {
    startFarAway();
    std::vector<Move> moves;
    for (int i = 0; i < 500; ++i)
        moves.push_back({"PD", 10.0 + i, (i % 2) ? 30.0 : 10.0});
    capture(7, moves);
    EXPECT_EQ(store::captureCount, 300);
    EXPECT_TRUE(qmtest::sameRow(store::captureBuf[0], store::Row{10, 10}));
    EXPECT_TRUE(qmtest::sameRow(store::captureBuf[299], store::Row{309, 30}));
    EXPECT_TRUE(qmtest::sameRow(store::captureBuf[300], store::Row{509, 30}));
}

TEST_F(PointCapture, PreviewModeThinsTurnsBelowItsWiderTolerance) {
    startFarAway();
    // A turn of 0.1 rad is below the preview tolerance of 0.15.
    const double d = std::tan(0.1) * 100.0;
    capture(7, {{"PDD", 0, 0}, {"PD", 0, 100}, {"PD", d, 200}});
    EXPECT_EQ(store::captureCount, 2);
}

TEST_F(PointCapture, AModeThatNeverEmptiesTheBufferStopsAtItsEnd) {
    plot::captureMode = 2;
    plot::plottingActive = 1;
    for (int i = 0; i < 351; ++i) {
        plot::PlotCommand w = "PD";
        plot::emitMove(w, 1.0 + i, 1.0);
    }
    EXPECT_EQ(store::captureCount, 351);
    plot::PlotCommand w = "PD";
    EXPECT_EQ(qmtest::errorNumberOf([&] { plot::emitMove(w, 999.0, 1.0); }), 9);
}

} // namespace
