// The move sink routes by capture mode alone: 0 or less to the plot sink (the cut-path filter),
// above 0 to the point capture, whatever the plot flag.
#include "render/plotmoves.h"
#include "render/walkerhelpers.h"
#include "store/extents.h"
#include "support/testenv.h"

namespace {

class PlotMoves : public qmtest::QmTest {};

TEST_F(PlotMoves, CaptureModeChoosesFilterOrCapture) {
    struct Case {
        int16_t mode;
        bool toFilter;
    };
    for (const Case& c : {Case{0, true}, Case{-1, true}, Case{-7, true}, Case{6, false}, Case{1, false}}) {
        qmtest::resetAllModules();
        qmtest::recordPlotterMoves();
        plot::captureMode = c.mode;
        plot::plottingActive = 0; // not looked at
        plot::PlotCommand word = "PDD";
        plot::emitMove(word, 12.5, 7.25);
        if (c.toFilter) {
            ASSERT_EQ(qmtest::recordedPlotterMoves.size(), 1u) << c.mode;
            EXPECT_EQ(qmtest::recordedPlotterMoves[0].word, "PDD");
            EXPECT_EQ(qmtest::recordedPlotterMoves[0].x, 12.5);
            EXPECT_EQ(qmtest::recordedPlotterMoves[0].y, 7.25);
            EXPECT_EQ(store::captureCount, 0);
        } else {
            EXPECT_TRUE(qmtest::recordedPlotterMoves.empty()) << c.mode;
            ASSERT_EQ(store::captureCount, 1) << c.mode;
            EXPECT_EQ(store::captureBuf[0].x, 12.5f);
            EXPECT_EQ(store::captureBuf[0].y, 7.25f);
        }
    }
}

} // namespace
