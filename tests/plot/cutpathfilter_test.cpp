// The cut-path filter: repeats and short moves that barely turn are dropped (skip-plot level 5:
// angle tolerance 0.05 rad, distance 24 steps, polyline distance 5), the special pen-down words
// become "PD", and the path is clipped to the panel. What passes reaches the plot file through
// the knife stage (offset off) and the writer, panel-relative.
#include "plot/cutpathfilter.h"
#include "render/capture.h"

#include "platform/dialogs.h"
#include "plotengine.h"

#include <cmath>

namespace {

using Lines = std::vector<std::string>;

class CutPathFilter : public qmtest::PlotEngine {
  protected:
    void SetUp() override {
        PlotEngine::SetUp();
        openPlot();
    }
};

struct Move {
    const char* word;
    double x, y;
};

TEST_F(CutPathFilter, SkipRuleAndRepeats) {
    // Every case starts with a cut up the y axis from (0, 0) to (0, 1000), which passes.
    struct Case {
        const char* what;
        std::vector<Move> moves;
        Lines sent; // after the start's "PU0,0;" and "PD0,1000;"
    };
    const Case cases[] = {
        // atan(10 / 1000) = 0.0100 rad: under a quarter of the tolerance at any length.
        {"0.01 rad, long", {{"PD", 50, 6000}}, {}},
        // atan(0.02) = 0.0200 rad: dropped nearer than 240 - 72 = 168 steps (Manhattan).
        {"0.02 rad, 102 steps", {{"PD", 2, 1100}}, {}},
        {"0.02 rad, 204 steps", {{"PD", 4, 1200}}, {"PD4,1200;"}},
        // A turn above 0.4 rad passes however short the move.
        {"0.5 rad, 1 step", {{"PD", 1, 1002}}, {"PD1,1002;"}},
        {"PDD never skipped", {{"PDD", 0, 1001}}, {"PD0,1001;"}},
        // A polyline vertex is dropped nearer than 5 steps unless it turns above 0.4 rad.
        {"PDL 4 steps on", {{"PDL", 0, 1004}}, {}},
        {"PDL 6 steps on", {{"PDL", 0, 1006}}, {"PD0,1006;"}},
        {"PDL 2 steps, turning", {{"PDL", 2, 1000}}, {"PD2,1000;"}},
        {"PU then PDL at its point", {{"PU", 300, 300}, {"PDL", 300, 300}, {"PDD", 300, 400}},
         {"PU300,300;", "PD300,400;"}},
        {"cc2 at the last point", {{"cc2", 0, 1000}}, {"cc20,1000;"}},
        // Three collinear moves along the y axis are dropped. The fourth turns by 0.02 rad from
        // its own start (from (0, 1000) it would be 0.01, dropped at any length) and lies
        // 2 + 200 steps from (0, 1000) (from its own start it would be 102, too near): it passes.
        {"fourth after three dropped",
         {{"PD", 0, 1030}, {"PD", 0, 1060}, {"PD", 0, 1100}, {"PD", 2, 1200}},
         {"PD2,1200;"}},
        {"fourth, still near", {{"PD", 0, 1030}, {"PD", 0, 1060}, {"PD", 0, 1100}, {"PD", 1, 1150}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qmtest::resetAllModules();
        SetUp();
        move("PU", 0, 0);
        move("PD", 0, 1000);
        for (const Move& m : c.moves) move(m.word, m.x, m.y);
        Lines expected = {"PU0,0;", "PD0,1000;"};
        expected.insert(expected.end(), c.sent.begin(), c.sent.end());
        EXPECT_EQ(lines(), expected);
    }
}

TEST_F(CutPathFilter, TheFirstMoveAfterTheOpenIsNeverARepeat) {
    // Before the open the last point was (0, 0); the open moves it off the drawing.
    move("PU", 0, 0);
    EXPECT_EQ(lines(), Lines{"PU0,0;"});
}

TEST_F(CutPathFilter, WordsComeBackConverted) {
    plot::PlotCommand word = "PDD";
    plot::emitMove(word, 10, 10);
    EXPECT_EQ(word, "PD");
    word = "PDL";
    plot::emitMove(word, 10, 10); // a repeat: dropped, the word as it came is remembered
    EXPECT_EQ(plot::lastCommandWord, "PDL");
}

TEST_F(CutPathFilter, KnifeStartRuleDropsTheFirstStepsOfACurvePiece) {
    // A curve piece starts with "PU" and "PDD" at one point; the "PDD" is dropped as a repeat.
    // The next "PD" is 1 step away and turns by 0.5 rad from the last cut's direction, so the
    // three tiers pass it; with the knife offset on it is dropped within 1.5 x 20 steps.
    struct Case {
        int16_t mescorr;
        bool curveStart;
        bool passed;
    };
    for (const Case& c : {Case{20, true, false}, Case{0, true, true}, Case{20, false, true}}) {
        qmtest::resetAllModules();
        SetUp();
        plot::mescorr = c.mescorr;
        move("PU", 1000, 1000);
        plot::lastSegmentAngle = 0.0f; // the last cut ran up the y axis
        if (c.curveStart) move("PDD", 1000, 1000);
        move("PD", 1000 + std::sin(0.5), 1000 + std::cos(0.5));
        EXPECT_EQ(plot::lastPlotX != 1000.0f, c.passed) << c.mescorr << c.curveStart;
    }
}

TEST_F(CutPathFilter, MovesAreClippedToThePanel) {
    plot::panelWindow = {5000, 1000, 3000, 1000};
    move("PU", 2000, 2000);
    move("PD", 6000, 2000); // leaves through X end: cut to the border
    EXPECT_EQ(plot::penOutsidePanel, 1);
    move("PD", 7000, 2500); // wholly beyond X end: nothing
    move("PU", 8000, 2500); // a pen-up outside: nothing
    move("PD", 4000, 2500); // comes back: up to the entry point, then the cut
    EXPECT_EQ(plot::penOutsidePanel, 0);
    move("PU", 9000, 9000); // not sent
    move("PU", 2000, 1500); // inside: sent directly
    EXPECT_EQ(lines(), (Lines{"PU1000,1000;", "PD4000,1000;", "PU4000,1500;", "PD3000,1500;", "PU1000,500;"}));
    EXPECT_TRUE(platform::shownMessages.empty());
}

TEST_F(CutPathFilter, ACutThroughACornerEndsOnTheCorner) {
    // Leaving at 45 degrees through (X end, Y end): the point is as near the vertical border
    // as the horizontal one; it goes on the horizontal, at the corner.
    plot::panelWindow = {5000, 1000, 3000, 1000};
    move("PU", 4000, 2000);
    move("PD", 6000, 4000);
    move("PD", 4000, 4000); // outside above Y end, back over the corner's far side: nothing
    move("PD", 4500, 2000); // enters through Y end at (4250, 3000)
    EXPECT_EQ(lines(), (Lines{"PU3000,1000;", "PD4000,2000;", "PU3250,2000;", "PD3500,1000;"}));
}

TEST_F(CutPathFilter, ClipFindsTheCrossingInWholeSteps) {
    plot::panelWindow = {1000, 0, 1000, 0};
    struct Case {
        float fromX, fromY;
        double toX, toY;
        int16_t flag;
        double cx, cy;
    };
    for (const Case& c : {Case{500, 500, 1500, 750, 0, 1000, 625},   // leaving through X end
                          Case{-300, 200, 300, 200, 1, 0, 200},      // entering through X start
                          Case{100, -100, 400, 800, 1, 133, 0},      // entering through Y start
                          Case{400, 400, 400, 1400, 0, 400, 1000}}) { // straight up: dx 0
        plot::lastPlotX = c.fromX;
        plot::lastPlotY = c.fromY;
        int16_t flag = c.flag;
        double cx = -1, cy = -1;
        plot::clipToPanel(flag, c.toX, c.toY, cx, cy);
        EXPECT_EQ(flag, c.flag == 1 ? 0 : 1);
        EXPECT_EQ(cx, c.cx) << c.fromX << "," << c.fromY;
        EXPECT_EQ(cy, c.cy) << c.fromX << "," << c.fromY;
    }
    // No crossing: nothing changes.
    plot::lastPlotX = 2000;
    plot::lastPlotY = 2000;
    int16_t flag = 1;
    double cx = -1, cy = -1;
    plot::clipToPanel(flag, 3000, 2500, cx, cy);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(cx, -1);
}

} // namespace
