// The knife stage: the set-up's mnemonics for "PU" and "PD" and, with a knife offset m of 20
// steps, the extra moves that carry each cut past its end and lead the knife round corners.
// Directions are radians from +y toward +x: 0 up, 1.5708 right.
#include "plot/knifecompensation.h"
#include "render/plotmoves.h"
#include "render/capture.h"

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "plotengine.h"

#include <cmath>

namespace {

using Lines = std::vector<std::string>;
constexpr float up = 0.0f;
constexpr float right = 1.5707964f;

class KnifeCompensation : public qmtest::PlotEngine {
  protected:
    void SetUp() override {
        PlotEngine::SetUp();
        openPlot();
        plot::mescorr = 20;
    }
    // A cut up to (1000, 1000) went up; its overshoot point (1000, 1020) is pending.
    static void afterCutUp(const char* lastSent) {
        plot::plotterPosX = plot::plotterPosY = 1000;
        plot::overshootX = 1000;
        plot::overshootY = 1020;
        plot::previousSegmentAngle = up;
        plot::lastSentCommand = lastSent;
    }
};

TEST_F(KnifeCompensation, WithoutOffsetEachMoveIsOneLine) {
    plot::mescorr = 0;
    plot::penUpCommand = "U";
    plot::penDownCommand = "D";
    afterCutUp("D");
    plot::lastSegmentAngle = right;
    knife("PD", 2000, 1000);
    knife("PU", 50, 60);
    knife("cc1", 7, 8);
    EXPECT_EQ(lines(), (Lines{"D2000,1000;", "U50,60;", "cc17,8;"}));
}

TEST_F(KnifeCompensation, ARightAngleCornerInTheFourCases) {
    struct Case {
        int16_t penlift;
        const char* lastSent;
        Lines sent;
    };
    const Case cases[] = {
        // From a travel: back along the last cut's direction, round through the bisector.
        {0, "PU", {"PU1000,1020;", "PD1014,1014;", "PD1020,1000;", "PD2000,1000;"}},
        // Knife down: the cut is first carried on to its overshoot point.
        {0, "PD", {"PD1000,1020;", "PD1014,1014;", "PD1020,1000;", "PD2000,1000;"}},
        // Corner lift from a travel: half the offset back, a cut of m in the new direction,
        // up to the corner and down again there.
        {1, "PU", {"PU1000,1010;", "PD1020,1000;", "PU1000,1000;", "PD1020,1000;", "PD2000,1000;"}},
        // Corner lift with the knife down: on to the overshoot, lifted back past the corner.
        {1, "PD", {"PD1000,1020;", "PU1000,980;", "PD1020,1000;", "PD2000,1000;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.penlift) + c.lastSent);
        qmtest::resetAllModules();
        SetUp();
        plot::penlift = c.penlift;
        afterCutUp(c.lastSent);
        plot::lastSegmentAngle = right;
        knife("PD", 2000, 1000);
        EXPECT_EQ(lines(), c.sent);
        EXPECT_EQ(plot::overshootX, 2020.0f);
        EXPECT_EQ(plot::overshootY, 1000.0f);
        EXPECT_EQ(plot::lastSentCommand, "PD");
    }
}

TEST_F(KnifeCompensation, AStraightRunAddsNothingUntilThePenGoesUp) {
    afterCutUp("PD");
    plot::overshootX = 100; // the run goes up at x = 100
    plot::plotterPosX = 100;
    plot::lastSegmentAngle = up;
    knife("PD", 100, 2000);
    EXPECT_EQ(plot::overshootY, 2020.0f);
    plot::plotterPosY = 2000;
    plot::previousSegmentAngle = up;
    plot::lastSegmentAngle = 2.0f; // the travel's direction
    knife("PU", 500, 500);
    EXPECT_EQ(lines(), (Lines{"PD100,2000;", "PD100,2020;", "PU500,500;"}));
    EXPECT_EQ(plot::lastSegmentAngle, up); // the blade's direction stays for the next corner
    EXPECT_EQ(plot::overshootX, 0.0f);
    EXPECT_EQ(plot::overshootY, 0.0f);
}

TEST_F(KnifeCompensation, CornerThresholdsDependOnCornerLift) {
    // A turn of 0.6 rad is a corner at the plain threshold 0.45, not at the lift's 0.9.
    for (int16_t penlift : {0, 1}) {
        qmtest::resetAllModules();
        SetUp();
        plot::penlift = penlift;
        afterCutUp("PD");
        plot::lastSegmentAngle = 0.6f;
        knife("PD", 1565, 1825);
        EXPECT_EQ(lines().size(), penlift == 0 ? 4u : 1u) << penlift;
    }
}

TEST_F(KnifeCompensation, TurnsFoldAcrossTheSeam) {
    // From 6.2 to 0.1: a turn of 6.1 folds to 0.18, no corner; the previous direction becomes
    // 12.48 and the bisector 6.29, just past a whole turn.
    afterCutUp("PD");
    plot::previousSegmentAngle = 6.2f;
    plot::lastSegmentAngle = 0.1f;
    knife("PD", 1100, 2000);
    EXPECT_EQ(lines(), Lines{"PD1100,2000;"});
    EXPECT_FLOAT_EQ(plot::previousSegmentAngle, 12.48f);

    // From a travel the bisector's move shows 6.29: 20 steps at 0.0068 rad right of up.
    qmtest::resetAllModules();
    SetUp();
    afterCutUp("PU");
    plot::previousSegmentAngle = 6.2f;
    plot::lastSegmentAngle = 0.1f;
    knife("PD", 1100, 2000);
    ASSERT_EQ(lines().size(), 4u);
    EXPECT_EQ(lines()[1], "PD1000,1020;");
}

TEST_F(KnifeCompensation, AfterEndOrPageAPenUpCompletesThePendingOvershoot) {
    for (const char* word : {"EIND", "PAGE"}) {
        qmtest::resetAllModules();
        SetUp();
        afterCutUp("PU"); // as if the last main move had been a travel
        knife(word, 0, 0);
        EXPECT_EQ(plot::lastSentCommand, "PD") << word; // the line written directly reads as down
        knife("PU", 0, 0);
        EXPECT_EQ(lines(), (Lines{";", "PD1000,1020;", "PU0,0;"})) << word;
    }
}

TEST_F(KnifeCompensation, AnOvershootWithACoordinateOfZeroIsNotCut) {
    afterCutUp("PD");
    plot::overshootX = 0;
    knife("PU", 500, 500);
    EXPECT_EQ(lines(), Lines{"PU500,500;"});
}

TEST_F(KnifeCompensation, AnUnknownWordIsRefusedAndTheRestGoesOn) {
    knife("PX", 10, 10);
    EXPECT_EQ(platform::beepCount, 3);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text, "<255>PX<256>");
    EXPECT_EQ(platform::shownMessages[0].title, "Quillomark");
    knife("PU", 10, 10);
    EXPECT_EQ(lines(), Lines{"PU10,10;"});
}

TEST_F(KnifeCompensation, APenUpTargetGetsAGreenTickWithABlackEnd) {
    // The preview at pixel x = step / 10, y = 400 - step / 10: the tick runs from 80 steps
    // below and left, (192, 308), to the target (200, 300).
    plot::previewScale = 0.1f;
    platform::tekening.clear();
    knife("PU", 2000, 1000);
    EXPECT_EQ(platform::tekening.getPixel(200, 300), platform::rgb(0, 0, 0));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(platform::tekening.getPixel(192 + i, 308 - i), platform::rgb(0, 255, 0)) << i;
}

} // namespace
