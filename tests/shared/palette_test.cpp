// The fill-colour palette: the generated colour sequence at its offsets, the arrows and their
// limits, the boxes' clicks and the colour texts of the tool tips.
#include "commands/paletteclicks.h"
#include "shared/palette.h"

#include "commands/commandrunner.h"
#include "shared/inputstate.h"
#include "shared/toolbarcontrols.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "commands/kleurform.h"
#include "shared/languagetexts.h"
#include "support/testenv.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace commands;
using platform::rgb;

// At namespace scope so that the free function recordCommand can reach it; SetUp empties it
// because it outlives each test.
std::vector<std::pair<int16_t, int32_t>> ran; // command and currentColour
void recordCommand(int16_t command, int16_t&) {
    // The colour is copied at the moment of the call, so an entry shows what was set before its
    // command, whatever later clicks do.
    ran.emplace_back(command, currentColour);
}

class Palette : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        ran.clear();
        dispatchFunction = recordCommand;
    }
    static std::vector<int32_t> shown() {
        std::vector<int32_t> colours;
        for (const ColourBox& b : filcol)
            colours.push_back(b.fillColour);
        return colours;
    }
    static void showOffset(int16_t offset) {
        paletteOffset = offset;
        buildFillPalette();
    }
};

TEST_F(Palette, OffsetsShowTheirStretchOfTheSequence) {
    showOffset(0);
    EXPECT_EQ(shown(), (std::vector<int32_t>{rgb(0, 0, 255), rgb(0, 255, 0), rgb(0, 255, 255), rgb(255, 0, 0),
                                             rgb(255, 0, 255), rgb(255, 255, 0), rgb(0, 0, 127), rgb(0, 0, 255),
                                             rgb(0, 127, 0), rgb(0, 127, 127), rgb(0, 127, 255), rgb(0, 255, 0),
                                             rgb(0, 255, 127), rgb(0, 255, 255)}));
    EXPECT_EQ(filcol[0].control.backColour, rgb(0, 0, 255));
    // Level 1 has 8 - 2 = 6 colours and level 2 has 27 - 2 = 25, so offset 31 is the first of
    // level 3: its blue is 256 / 3 - 1, rounded to 84.
    showOffset(31);
    EXPECT_EQ(shown()[0], rgb(0, 0, 84));
    // Levels 1 to 17 hold 29206 colours, so offset 32000 is index 2794 of level 18. With black
    // skipped that is r = 7, g = 14, b = 2 in steps of 256 / 18: 99, 198 and 27. The fourteen
    // boxes then run through b = 2 to 15.
    showOffset(32000);
    std::vector<int32_t> last;
    for (int blue : {27, 42, 56, 70, 84, 99, 113, 127, 141, 155, 170, 184, 198, 212})
        last.push_back(rgb(99, 198, blue));
    EXPECT_EQ(shown(), last);
}

// The sequence as the test builds it: level j holds the (j + 1)^3 triples of k * 256 / j
// (at least 1) less black and white.
std::vector<int32_t> expectedSequence(size_t count) {
    std::vector<int32_t> colours;
    for (int j = 1; colours.size() < count; ++j)
        for (int r = 0; r <= j; ++r)
            for (int g = 0; g <= j; ++g)
                for (int b = 0; b <= j; ++b) {
                    // These two are black and white, left out at each level; other colours do
                    // repeat, as pure blue does in levels 1 and 2.
                    if ((r == 0 && g == 0 && b == 0) || (r == j && g == j && b == j)) continue;
                    // The floor of 1 keeps k = 0 at 0 instead of -1, and k = j gives 255; at level
                    // 2, k = 1 gives 127. Dividing 256.0 keeps the fraction that the rounding
                    // needs.
                    auto part = [j](int k) { return static_cast<int>(std::nearbyint(std::max(1.0, k * 256.0 / j) - 1)); };
                    colours.push_back(rgb(part(r), part(g), part(b)));
                }
    // The outer loop ends only after a whole level, so the surplus is cut off here.
    colours.resize(count);
    return colours;
}

TEST_F(Palette, NoBlackOrWhiteUpToTheLastOffset) {
    // The last offset still fills fourteen boxes, so the colours up to index lastPaletteOffset +
    // 13 have to exist.
    const int32_t count = lastPaletteOffset + 14;
    const std::vector<int32_t> colours = paletteSequence(count);
    EXPECT_EQ(colours, expectedSequence(static_cast<size_t>(count)));
    for (size_t n = 0; n < colours.size(); ++n) {
        ASSERT_NE(colours[n], rgb(0, 0, 0)) << n;
        ASSERT_NE(colours[n], rgb(255, 255, 255)) << n;
    }
    EXPECT_EQ(colours[5], rgb(255, 255, 0)); // the last of level 1
    EXPECT_EQ(colours[6], rgb(0, 0, 127));   // the first of level 2
    EXPECT_EQ(colours[93], rgb(0, 0, 63));   // the first of level 4
    EXPECT_EQ(colours[216], rgb(0, 0, 50));  // the first of level 5
}

TEST_F(Palette, ArrowsMoveTheWindowWithinItsLimits) {
    struct Case {
        const char* what;
        int16_t from;
        void (*click)();
        int16_t to;
        bool downShown;
    };
    // A page moves 13 places, one fewer than the boxes, so one colour stays in view: 40 goes to
    // 27. 5 - 13 is held at 0 and 31995 + 13 at 32000. The back arrows disappear at offset 0.
    const Case cases[] = {
        {"back one to the start", 1, filcoldown_Click, 0, false},
        {"a page back stops at 0", 5, filcoldownpg_Click, 0, false},
        {"a page back within the sequence", 40, filcoldownpg_Click, 27, true},
        {"forward one", 0, folcolup_Click, 1, true},
        {"a page forward stops at the end", 31995, folcoluppg_Click, 32000, true},
        {"at the end a page forward stays", 32000, folcoluppg_Click, 32000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showOffset(c.from);
        filcoldown.visible = filcoldownpg.visible = true;
        c.click();
        EXPECT_EQ(paletteOffset, c.to);
        EXPECT_EQ(filcoldown.visible, c.downShown);
        EXPECT_EQ(filcoldownpg.visible, c.downShown);
        EXPECT_EQ(colornrlabel.caption, " " + std::to_string(c.to + 1));
        EXPECT_EQ(filcol[0].fillColour, paletteSequence(c.to + 1).back());
    }
    EXPECT_TRUE(ran.empty());
}

// After a click outside the canvas mouseButton holds 100: the arrow fills the boxes and only
// returns once the button is up, pumping events meanwhile.
TEST_F(Palette, AnArrowReturnsOnceNoButtonIsHeld) {
    mouseButton = 1;
    // Two empty rounds of events come before the release, so the arrow has to keep pumping until
    // the third.
    platform::inputScript = {{}, {}, {platform::mouseAt(platform::InputEvent::mouseUp, 1, 5, 5)}};
    folcolup_Click();
    EXPECT_EQ(mouseButton, 0);
    EXPECT_TRUE(platform::inputScript.empty());
    EXPECT_EQ(paletteOffset, 1);
    EXPECT_EQ(filcol[0].fillColour, paletteSequence(2).back());
    // A click outside the canvas has no release to wait for.
    mouseButton = clickOutsideCanvas;
    platform::inputScript = {{}};
    folcolup_Click();
    EXPECT_EQ(mouseButton, 0);
    // The round left in the script shows that no events were pumped.
    EXPECT_EQ(platform::inputScript.size(), 1u);
    EXPECT_EQ(paletteOffset, 2);
}

TEST_F(Palette, BoxesSetTheColourAndPaint) {
    // The canvas stores 24-bit colours as they are, so the snapped colour is the box's own.
    showOffset(3);
    // A colour used nowhere else in this test, so its entry in ran can only come from this box.
    pipetkleurbox.backColour = rgb(1, 2, 3);
    filcol_Click(0);
    filcolB_Click(0);
    filcolB_Click(1);
    filcolB_Click(2);
    pipetkleurbox_Click();
    pipetkleurUITbox_Click();
    EXPECT_EQ(ran, (std::vector<std::pair<int16_t, int32_t>>{{21, rgb(255, 0, 0)},
                                                             {21, -1},
                                                             {21, 0},
                                                             {21, 16777215},
                                                             {21, rgb(1, 2, 3)},
                                                             {21, -1}}));
}

TEST_F(Palette, ToolTipsTellTheColourInTheChosenModel) {
    showOffset(3); // box 0 is pure red
    filcol_MouseMove(0);
    EXPECT_EQ(filcol[0].control.toolTip, "R= 255  G= 0  B= 0");
    // List entry 1 turns the text into C, M and Y, each 255 minus its component: 10, 20, 30 below
    // become 245, 235, 225.
    startup::kleurform::Combo1.listIndex = 1;
    filcol_MouseMove(0);
    EXPECT_EQ(filcol[0].control.toolTip, "C= 0  M= 255  Y= 255");
    linecolbox.backColour = rgb(10, 20, 30);
    linecolbox_MouseMove();
    EXPECT_EQ(linecolbox.toolTip, "C= 245  M= 235  Y= 225");
    startup::kleurform::Combo1.listIndex = 0;
    // pipetkleurbox shows this text in front of its colour values.
    startup::languageTexts[269] = "own colour";
    pipetkleurbox.backColour = rgb(0, 128, 255);
    pipetkleurbox_MouseMove();
    EXPECT_EQ(pipetkleurbox.toolTip, "own colour  R= 0  G= 128  B= 255");
}

} // namespace
