// The colour chooser, headless: what it opens with for each target, the two colour models, the
// number boxes, "no colour", and what OK, Esc and the close box leave behind.
#include "commands/kleurform.h"

#include "commands/commandrunner.h"
#include "commands/dispatcher.h"
#include "shared/mainwindowstate.h"
#include "commands/paletteclicks.h"
#include "shared/palette.h"
#include "render/statusbar.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/pens.h"
#include "shared/languagetexts.h"
#include "support/testenv.h"
#include "text/fontviewform.h"
#include "text/textengine.h"

namespace {

namespace k = startup::kleurform;
using commands::noColour;
using platform::rgb;

// currentColour at each run of command 2111.
std::vector<int32_t> coloured;

// Command 2111 is cut off from its real work here: its operation is swapped for one that records
// currentColour. A test can then tell both whether OK ran the command and with which colour. An
// empty list means the command was not run.
class ColourChooser : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        startup::languageTexts[254] = "Selection colour";
        startup::languageTexts[256] = "Selection: no colour";
        startup::languageTexts[262] = "Text colour";
        startup::languageTexts[269] = "Own colour";
        startup::languageTexts[418] = "OK";
        // The list lives outside the fixture, so what an earlier test recorded would still be in
        // it.
        coloured.clear();
        // The entry is overwritten in place by the next statement, so the operation must be read
        // first for TearDown to put it back.
        saved = commands::findCommandEntry(2111)->operation;
        commands::findCommandEntry(2111)->operation = [](commands::CommandCall&) {
            coloured.push_back(commands::currentColour);
        };
    }
    void TearDown() override {
        commands::findCommandEntry(2111)->operation = saved;
        QmTest::TearDown();
    }
    // The main window's colour button.
    void open() { commands::runCommand(2122); }
    commands::Operation saved = nullptr;
    // Slider values in index order: red, green, blue in the RGB model and cyan, magenta, yellow in
    // the CMY model.
    std::array<int32_t, 3> sliders() const { return {k::scrolls[0].value, k::scrolls[1].value, k::scrolls[2].value}; }
};

TEST_F(ColourChooser, WithNothingSelectedItMixesTheOwnColourBesideThePipette) {
    commands::ownColour = rgb(10, 20, 30);
    open();
    EXPECT_TRUE(k::visible);
    EXPECT_EQ(commands::activeFormId, k::kleurformId);
    // The main window stays disabled for as long as the chooser is up; OK, Esc and the close box
    // each have to enable it again.
    EXPECT_FALSE(commands::mainWindowEnabled);
    EXPECT_EQ(k::colourTarget, k::targetOwnColour);
    EXPECT_TRUE(k::pipetbox.visible);
    EXPECT_EQ(k::whatislabel.caption, "Own colour");
    EXPECT_EQ(sliders(), (std::array<int32_t, 3>{10, 20, 30}));
    // The space before 20 is the sign place that Visual Basic's Str keeps for a number that is not
    // negative.
    EXPECT_EQ(k::texts[1].caption, " 20");
    EXPECT_TRUE(k::currentcolorbox.visible && k::newcolorbox.visible);
    EXPECT_EQ(k::newcolorbox.backColour, rgb(10, 20, 30));

    // Slider 0 is red, so only the 10 changes and green and blue must come through OK untouched.
    k::setSliderValue(0, 200);
    k::okbutton_Click();
    EXPECT_EQ(commands::ownColour, rgb(200, 20, 30));
    EXPECT_TRUE(commands::pipetkleurbox.visible);
    EXPECT_EQ(commands::pipetkleurbox.backColour, rgb(200, 20, 30));
    EXPECT_FALSE(k::visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
    // With the own colour as target, OK writes ownColour itself and does not run command 2111.
    EXPECT_TRUE(coloured.empty());
}

TEST_F(ColourChooser, ASelectionWithoutColourGetsNoColourOrTheMixedOne) {
    edit::selektet = 1;
    commands::linecolbox.visible = false;
    // A colour unlike the expected result, so the recorded value proves that OK set currentColour
    // before it ran the command.
    commands::currentColour = rgb(1, 2, 3);
    open();
    EXPECT_EQ(k::colourTarget, k::targetSelection);
    EXPECT_EQ(k::whatislabel.caption, "Selection: no colour");
    EXPECT_FALSE(k::currentcolorbox.visible);
    EXPECT_FALSE(k::newcolorbox.visible);
    // No slider was moved, so the hidden new-colour box still means "no colour" and that is what
    // the command gets.
    k::okbutton_Click();
    EXPECT_EQ(coloured, std::vector<int32_t>{noColour});

    // A slider moved after "no colour" brings the new colour back.
    commands::linecolbox.visible = true;
    commands::linecolbox.backColour = rgb(0, 0, 255);
    open();
    EXPECT_EQ(k::whatislabel.caption, "Selection colour");
    k::geenkleurbutton_Click();
    EXPECT_FALSE(k::newcolorbox.visible);
    // Red 0 and blue 255 were kept through "no colour", so moving green alone gives (0, 128, 255).
    k::setSliderValue(1, 128);
    EXPECT_TRUE(k::newcolorbox.visible);
    EXPECT_EQ(k::newColour, rgb(0, 128, 255));
    k::okbutton_Click();
    EXPECT_EQ(coloured.back(), rgb(0, 128, 255));
}

TEST_F(ColourChooser, TheCmyModelShowsTheSameColourAndTheToolTipsFollowIt) {
    commands::ownColour = rgb(255, 0, 0);
    open();
    k::setModel(k::modelCmy);
    // Each CMY value is 255 less its RGB partner: (255, 0, 0) becomes (0, 255, 255).
    EXPECT_EQ(sliders(), (std::array<int32_t, 3>{0, 255, 255}));
    EXPECT_EQ(k::labels[1].caption, "Magenta");
    EXPECT_EQ(k::newColour, rgb(255, 0, 0));
    // The same colour is passed both times; the text follows the model last set in the chooser.
    EXPECT_EQ(commands::colourToText(rgb(255, 0, 0)), "C= 0  M= 255  Y= 255");
    k::setModel(k::modelRgb);
    EXPECT_EQ(commands::colourToText(rgb(255, 0, 0)), "R= 255  G= 0  B= 0");
}

TEST_F(ColourChooser, TheNumberBoxesTakeWholeNumbersFrom0To255) {
    open();
    // Values outside the range are clamped, text without a number counts as 0, and spaces before
    // or letters after the digits are ignored. The 12.5 case does not tell cutting off from
    // rounding half to even, as both give 12.
    const std::pair<const char*, int32_t> cases[] = {{"300", 255}, {"-20", 0}, {"12.5", 12}, {"abc", 0}, {" 77x", 77}};
    for (const auto& [typed, value] : cases) {
        k::texts[2].caption = typed;
        k::text_LostFocus(2);
        EXPECT_EQ(k::scrolls[2].value, value) << typed;
        EXPECT_EQ(k::texts[2].caption, vb::strDouble(value)) << typed;
        // Box 2 is blue, which sits in bits 16 to 23 of the colour.
        EXPECT_EQ((k::newColour >> 16) & 0xFF, value) << typed;
    }
}

TEST_F(ColourChooser, EscAndTheCloseBoxLeaveEveryColourAndKeepTheChooserLoaded) {
    commands::ownColour = rgb(9, 9, 9);
    text::currentTextLine.colour = rgb(7, 7, 7);
    // Pass 0 leaves by Esc, key 27, and pass 1 by the close box. The false from Form_QueryUnload
    // refuses the unload, so the form is only hidden and the second pass opens it while it is
    // still loaded.
    for (int way = 0; way < 2; ++way) {
        open();
        k::setSliderValue(0, 100);
        if (way == 0)
            k::Form_KeyDown(27);
        else
            EXPECT_FALSE(k::Form_QueryUnload());
        EXPECT_FALSE(k::visible) << way;
        EXPECT_TRUE(k::loaded) << way;
        EXPECT_TRUE(commands::mainWindowEnabled) << way;
        EXPECT_EQ(commands::ownColour, rgb(9, 9, 9)) << way;
        EXPECT_EQ(text::currentTextLine.colour, rgb(7, 7, 7)) << way;
        EXPECT_TRUE(coloured.empty()) << way;
    }
    // While the program exits the close box unloads it.
    commands::activeFormId = 1000;
    EXPECT_TRUE(k::Form_QueryUnload());
    EXPECT_FALSE(k::loaded);
}

TEST_F(ColourChooser, FromTheTextDialogItColoursTheTextBesideTheDialog) {
    text::fontviewform::form.visible = true;
    text::fontviewform::form.left = 1000;
    text::fontviewform::form.top = 500;
    text::fontviewform::form.width = 5000;
    render::fillColour = rgb(0, 200, 0);
    // Shown directly instead of through command 2122; the visible text dialog is what makes the
    // text the target.
    k::show();
    EXPECT_EQ(k::colourTarget, k::targetText);
    EXPECT_EQ(k::whatislabel.caption, "Text colour");
    // The chooser starts at four fifths of the dialog's width: 1000 + 4000 = 5000.
    EXPECT_EQ(k::left, 1000 + 0.8f * 5000);
    EXPECT_EQ(k::top, 3000);
    k::geenkleurbutton_Click();
    k::okbutton_Click();
    EXPECT_EQ(text::currentTextLine.colour, noColour);
    // The text line keeps noColour itself, while the dialog's colour box is given 0, which is
    // black.
    EXPECT_EQ(text::fontviewform::colorbox.backColour, 0);
    EXPECT_EQ(commands::activeFormId, 13);
}

} // namespace
