// The rulers: step, labels and ticks for the view and the display unit, checked on the rulers'
// own pictures and labels.
#include "shared/windowsettings.h"
#include "platform/canvas.h"
#include "render/rulers.h"
#include "shared/view.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include <string>
#include <vector>

namespace {

using namespace render;
using platform::rgb;

constexpr int32_t white = rgb(255, 255, 255), black = rgb(0, 0, 0), blue = rgb(0, 0, 255);

class Rulers : public qmtest::QmTest {
  protected:
    // A canvas of the given size with zoom 1 and the origin at the canvas's lower left corner.
    static void view(int32_t width, int32_t height, float z = 1.0f) {
        platform::tekening.reset(width, height);
        canvasWidth = static_cast<int16_t>(width);
        canvasHeight = static_cast<int16_t>(height);
        xlineaalbox.reset(width, 17);
        ylineaalbox.reset(21, height);
        zoom = z;
        offX = 0;
        offY = static_cast<float>(height - 5);
        store::unitCm = 0.1f;
    }
    static void inch() {
        startup::displayUnitFactor = 2.54f;
        startup::unitName = "inch";
    }
    static std::vector<std::string> xCaptions(size_t count) {
        std::vector<std::string> v;
        for (size_t k = 0; k < count; ++k)
            v.push_back(xlineaallabel[k].caption);
        return v;
    }
    // The topmost coloured pixel of the x ruler's column x (17 when none).
    static int tickTop(int32_t x) {
        for (int y = 0; y < 17; ++y)
            if (xlineaalbox.getPixel(x, y) != white) return y;
        return 17;
    }
    // The leftmost coloured pixel of the y ruler's row y (21 when none).
    static int tickLeft(int32_t y) {
        for (int x = 0; x < 21; ++x)
            if (ylineaalbox.getPixel(x, y) != white) return x;
        return 21;
    }
};

TEST_F(Rulers, CentimetresOnAn800PixelCanvas) {
    // r = 80 cm / 20 = 4: step 1 cm of 10 pixels, labels every 10 steps, middle ticks every 5.
    view(800, 600);
    drawRulers();
    EXPECT_EQ(xCaptions(9),
              (std::vector<std::string>{" 0", " 10", " 20", " 30", " 40", " 50", " 60", " 70", " 80"}));
    EXPECT_EQ(xlineaallabel[0].left, -4);
    EXPECT_EQ(xlineaallabel[1].left, 92);
    EXPECT_EQ(xlineaallabel[2].left, 192);
    EXPECT_EQ(xlineaallabel[8].left, 792);
    EXPECT_EQ(xlineaallabel[9].left, 1600); // out of sight
    EXPECT_EQ(xlineaallabel[10].caption, "cm.");
    EXPECT_EQ(xlineaallabel[10].left, 780);
    // Label ticks from the top, middle ticks from 5, short ticks from 8, all down to 16.
    struct Tick {
        int32_t x;
        int top;
        int32_t colour;
    };
    for (const Tick& t : {Tick{0, 0, blue}, Tick{100, 0, blue}, Tick{50, 5, blue}, Tick{150, 5, blue},
                          Tick{10, 8, black}, Tick{20, 8, black}, Tick{5, 17, white}}) {
        EXPECT_EQ(tickTop(t.x), t.top) << "x " << t.x;
        EXPECT_EQ(xlineaalbox.getPixel(t.x, 15), t.colour) << "x " << t.x;
        EXPECT_EQ(xlineaalbox.getPixel(t.x, 16), white) << "x " << t.x;
    }
    // The y ruler counts up from the origin at y 595: labels at 60 (clipped to top -2), 50, ... 0.
    const std::vector<std::pair<std::string, int32_t>> yLabels = {
        {" 60", -2}, {" 50", 84}, {" 40", 184}, {" 30", 284}, {" 20", 384}, {" 10", 484}, {" 0", 584}};
    for (size_t k = 0; k < yLabels.size(); ++k) {
        EXPECT_EQ(ylineaallabel[k].caption, yLabels[k].first) << k;
        EXPECT_EQ(ylineaallabel[k].top, yLabels[k].second) << k;
        EXPECT_EQ(ylineaallabel[k].left, -2) << k;
    }
    EXPECT_EQ(ylineaallabel[7].top, 1400);
    EXPECT_EQ(ylineaallabel[10].caption, " cm.");
    EXPECT_EQ(ylineaallabel[10].top, 570);
    EXPECT_EQ(tickLeft(95), 5);   // label
    EXPECT_EQ(tickLeft(145), 9);  // middle
    EXPECT_EQ(tickLeft(105), 12); // short
    EXPECT_EQ(ylineaalbox.getPixel(12, 105), black);
    EXPECT_EQ(ylineaalbox.getPixel(20, 95), white);
    // Left for the cursor ticks of the mouse handler.
    EXPECT_EQ(xlineaalbox.drawMode, platform::drawModeXorPen);
    EXPECT_EQ(ylineaalbox.drawMode, platform::drawModeXorPen);
    EXPECT_EQ(rulerCursorMarkX, 0);
    EXPECT_EQ(rulerCursorMarkY, 0);
}

TEST_F(Rulers, CentimetresOnA1400PixelCanvas) {
    // r = 7: step 10 cm of 100 pixels, labels every 5 steps, no middle ticks.
    view(1400, 600);
    drawRulers();
    EXPECT_EQ(xCaptions(4), (std::vector<std::string>{" 0", " 50", " 100", " 150"}));
    EXPECT_EQ(xlineaallabel[1].left, 492);
    EXPECT_EQ(xlineaallabel[4].left, 2200);
    EXPECT_EQ(xlineaallabel[10].left, 1380);
    EXPECT_EQ(tickTop(500), 0);
    EXPECT_EQ(tickTop(100), 8);
    EXPECT_EQ(tickTop(300), 8);
    EXPECT_EQ(tickTop(50), 17);
}

TEST_F(Rulers, StepRuleAtItsBoundaries) {
    struct Case {
        int32_t width;
        const char* second; // the second label
        int32_t left;
    };
    const Case cases[] = {
        {1000, " 10", 92},  // r exactly 5: step 1, labels every 10 steps (5 < 5 fails)
        {200, " 10", 92},   // r exactly 1: step 1
        {1020, " 50", 492}, // r just above 5: step 10, labels every 5 steps
    };
    for (const Case& c : cases) {
        view(c.width, 300);
        drawRulers();
        EXPECT_EQ(xlineaallabel[1].caption, c.second) << c.width;
        EXPECT_EQ(xlineaallabel[1].left, c.left) << c.width;
    }
}

TEST_F(Rulers, InchAtZoom10TicksEveryEighthInch) {
    // 254 pixels per inch; r = 800 / 254 / 20 = 0.157: step 0.1 inch, ticks every 1.25 steps.
    view(800, 600, 10);
    inch();
    drawRulers();
    EXPECT_EQ(xCaptions(4), (std::vector<std::string>{" 0", " 1", " 2", " 3"}));
    EXPECT_EQ(xlineaallabel[1].left, 254 - 8);
    EXPECT_EQ(xlineaallabel[10].caption, "inch");
    EXPECT_EQ(tickTop(254), 0); // whole inch
    EXPECT_EQ(tickTop(127), 5); // half inch
    EXPECT_EQ(tickTop(381), 5);
    EXPECT_EQ(tickTop(32), 8);  // 31.75: an eighth
    EXPECT_EQ(tickTop(159), 8); // 158.75
    EXPECT_EQ(tickTop(95), 8);  // 95.25
    EXPECT_EQ(tickTop(25), 17); // no tick at a tenth of an inch
    EXPECT_EQ(tickTop(51), 17);
}

TEST_F(Rulers, InchAtAHundredthTicksEverySixtyFourthAndLabelsQuarters) {
    // 2540 pixels per inch; r = 0.0157: step 0.01 inch, labels on whole steps, ticks every 1.5625.
    view(800, 600, 100);
    inch();
    drawRulers();
    EXPECT_EQ(xlineaallabel[0].caption, " 0");
    EXPECT_EQ(xlineaallabel[1].caption, " .25");
    EXPECT_EQ(xlineaallabel[1].left, 635 - 8);
    EXPECT_EQ(tickTop(635), 0);
    EXPECT_EQ(tickTop(40), 8); // 39.6875
    EXPECT_EQ(tickTop(79), 8); // 79.375
    EXPECT_EQ(tickTop(60), 17);
}

TEST_F(Rulers, MillimetresUseTheStepRuleAlone) {
    // One pixel per millimetre: r = 40, step 10 mm, labels every 100 mm.
    view(800, 600);
    startup::displayUnitFactor = 0.1f;
    startup::unitName = "mm.";
    drawRulers();
    EXPECT_EQ(xCaptions(3), (std::vector<std::string>{" 0", " 100", " 200"}));
    EXPECT_EQ(tickTop(50), 5);
    EXPECT_EQ(tickTop(10), 8);
    EXPECT_EQ(tickTop(15), 17);
}

TEST_F(Rulers, MoreThanTenLabelsEndInTheUnitName) {
    view(800, 600);
    platform::tekening.reset(2000, 600); // the canvas control wider than the laid-out canvas
    xlineaalbox.reset(2000, 17);
    drawRulers();
    EXPECT_EQ(xCaptions(10), (std::vector<std::string>{" 0", " 10", " 20", " 30", " 40", " 50", " 60", " 70",
                                                       " 80", " 90"}));
    EXPECT_EQ(xlineaallabel[10].caption, "cm.");
    EXPECT_EQ(xlineaallabel[10].left, 1980);
    EXPECT_EQ(tickTop(1500), 0); // the ticks go on
}

TEST_F(Rulers, AnOriginRightOfTheCanvasGivesNegativeValues) {
    view(800, 600);
    rulerOriginX = 1000;
    drawRulers();
    EXPECT_EQ(xCaptions(3), (std::vector<std::string>{"-100", "-90", "-80"}));
    EXPECT_EQ(xlineaallabel[8].caption, "-20");
    EXPECT_EQ(xlineaallabel[8].left, 792);
}

TEST_F(Rulers, FarFromThePlateAtTheHighestZoomTheRulersStillDraw) {
    // Tick numbers far beyond 16 bits: 3200 pixels per unit, 10,000 units left of the canvas.
    view(800, 600, 3200);
    offX = -32000000;
    drawRulers();
    // Step 0.001 cm of 32 pixels: tick number 1,000,000 stands at the canvas's left edge.
    EXPECT_EQ(xlineaallabel[0].caption, " 1000");
    EXPECT_EQ(xlineaallabel[0].left, -4);
    EXPECT_EQ(xlineaallabel[1].caption, " 1000.01");
    EXPECT_EQ(tickTop(320), 0);
}

TEST_F(Rulers, HiddenRulersAreLeftAsTheyAre) {
    view(800, 600);
    commands::showRulers = 0;
    xlineaalbox.pset(3, 3, rgb(255, 0, 0));
    xlineaallabel[0].caption = "old";
    rulerCursorMarkX = 7;
    drawRulers();
    EXPECT_EQ(xlineaalbox.getPixel(3, 3), rgb(255, 0, 0));
    EXPECT_EQ(xlineaallabel[0].caption, "old");
    EXPECT_EQ(rulerCursorMarkX, 7);
}

TEST_F(Rulers, ACanvasWithoutWidthDrawsNothing) {
    view(800, 600);
    canvasWidth = 0;
    xlineaalbox.pset(3, 3, rgb(255, 0, 0));
    drawRulers();
    for (int32_t x = 0; x < 800; ++x)
        ASSERT_EQ(tickTop(x), 17) << x;
    for (int32_t y = 0; y < 600; ++y)
        ASSERT_EQ(tickLeft(y), 21) << y;
    EXPECT_EQ(xlineaallabel[0].left, 1600);
    EXPECT_EQ(ylineaallabel[0].top, 1400);
    EXPECT_EQ(xlineaalbox.drawMode, platform::drawModeXorPen);
}

TEST_F(Rulers, TicksCloserThanAPixelAreLeftOutAtOnce) {
    // A damaged drawing's scale: 8e11 cm across the 800 pixels give steps of 1000 cm a millionth
    // of a pixel apart, a loop of 800 million ticks.
    view(800, 600, 1e-10f);
    const qmtest::TimedResult r = qmtest::runWithTimeLimit(2, [](std::string&) {
        drawRulers();
        return xlineaallabel[0].left == 1600 && ylineaallabel[0].top == 1400 ? 0 : 1;
    });
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
}

} // namespace
