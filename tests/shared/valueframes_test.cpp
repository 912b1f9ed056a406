// The message dialog's value frames, driven headless as a user would: the copy frame's counts,
// percentages and values, the rotate and mirror frames, and the backup list with its preview.
#include "shared/backuppreview.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "shared/valueframes.h"
#include "support/decimalcomma.h"
#include "support/testenv.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace {

using startup::DialogFocus;
using startup::DialogSpinner;
using startup::ScriptedUserAnswer;
using startup::spinDown;
using startup::spinUp;
using startup::userEdits;
using startup::userSpins;

class ValueFrames : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        startup::languageTexts[32] = "Cancel";
        startup::languageTexts[758] = "Angle";
        startup::displayUnitFactor = 1; // cm
    }

    // Asks layout with the two values after the scripted actions, then presses the first button.
    int16_t ask(int32_t layout, const std::string& x, const std::string& y,
                std::vector<ScriptedUserAnswer> actions = {}) {
        button1 = x;
        button2 = y;
        for (ScriptedUserAnswer& a : actions)
            startup::scriptedUserAnswers.push_back(a);
        startup::scriptedUserAnswers.push_back(startup::userClicks(1));
        startup::scriptedUserAnswers.back().meanwhile = [this] { last = startup::usermsg; };
        return startup::showUserMessage("Values", layout, "", button1, button2, 1);
    }

    std::string button1, button2;
    startup::UsermsgControls last; // the form just before the first button
};

TEST_F(ValueFrames, StepAndRepeatHandsBackTheCountsUnder2000) {
    struct Case {
        std::vector<ScriptedUserAnswer> actions;
        int16_t x, y;
    };
    const Case cases[] = {
        {{}, 2, 3},
        {{userEdits(DialogFocus::repeatxbox, "-4")}, 4, 3},
        {{userEdits(DialogFocus::repeatybox, "2000")}, 1, 1},
    };
    for (const Case& c : cases) {
        startup::usermsg.repeatxbox.caption = "2 x";
        startup::usermsg.repeatybox.caption = "3 x";
        EXPECT_EQ(ask(startup::messageStepRepeat, "5", "7", c.actions), startup::answerValueGiven);
        EXPECT_EQ(startup::dialogCountX, c.x);
        EXPECT_EQ(startup::dialogCountY, c.y);
        EXPECT_EQ(button1, "5");
        EXPECT_EQ(button2, "7");
        EXPECT_EQ(startup::userMessageCalls.back().shown.Shape, (std::array<bool, 6>{true, true, true, true, true, true}));
        EXPECT_FALSE(startup::userMessageCalls.back().shown.Line7);
    }
}

TEST_F(ValueFrames, SizePercentagesStepBy50Above100By10DownTo10And1Below) {
    struct Case {
        const char* startPercent; // typed into the x repeat box first ("" leaves "100%")
        int direction;
        const char* percent;
        const char* width;
    };
    const Case cases[] = {
        {"", spinUp, " 150 %", "30"},  {"", spinDown, " 90 %", "18"}, {"10", spinDown, " 9 %", "1.8"},
        {"1", spinDown, " 1 %", ".2"}, {"150", spinUp, " 200 %", "40"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptedUserAnswer> actions;
        if (*c.startPercent) actions.push_back(userEdits(DialogFocus::repeatxbox, c.startPercent));
        actions.push_back(userSpins(DialogSpinner::percentXscroll, c.direction));
        EXPECT_EQ(ask(startup::messageSize, "20", "5", actions), startup::answerValueGiven) << c.startPercent;
        EXPECT_EQ(startup::userMessageCalls.back().shown.repeatxbox.caption, "100%");
        EXPECT_EQ(startup::userMessageCalls.back().shown.repeatybox.caption, "100%");
        EXPECT_EQ(last.repeatxbox.caption, c.percent);
        EXPECT_EQ(button1, c.width) << c.startPercent;
        EXPECT_EQ(button2, "5");
    }
    // A value spinner shows the new percentage; a start value of 0 has none and is left alone.
    ask(startup::messageSize, "20", "0",
        {userSpins(DialogSpinner::xscroll, spinUp), userSpins(DialogSpinner::yscroll, spinUp)});
    EXPECT_EQ(last.repeatxbox.caption, " 100.5%");
    EXPECT_EQ(last.repeatybox.caption, "100%");
    EXPECT_EQ(button2, ".1");
    EXPECT_EQ(ask(startup::messageSize, "0", "0", {userSpins(DialogSpinner::percentXscroll, spinUp)}),
              startup::answerValueGiven);
    EXPECT_EQ(button1, "0");
}

TEST_F(ValueFrames, ASizeAbove2000CentimetresIsRefused) {
    startup::displayUnitFactor = 2.54f; // inch
    EXPECT_EQ(ask(startup::messageSize, "800", "10"), startup::answerCancelled);
    EXPECT_EQ(ask(startup::messageSize, "787", "10"), startup::answerValueGiven);
    EXPECT_EQ(ask(startup::messageSize, "10", "800"), startup::answerCancelled);
}

TEST_F(ValueFrames, ValueSpinnersStepATenthAtCmAndInchAndOneAtMm) {
    const std::pair<float, const char*> cases[] = {{1.0f, "12.1"}, {2.54f, "12.1"}, {0.1f, "13"}};
    for (const auto& [unit, expected] : cases) {
        startup::displayUnitFactor = unit;
        ask(startup::messageCopyOffset, "12", "4", {userSpins(DialogSpinner::xscroll, spinUp)});
        EXPECT_EQ(button1, expected) << unit;
        ask(startup::messageMoveOffset, "12", "4", {userSpins(DialogSpinner::yscroll, spinDown)});
        EXPECT_EQ(button2, unit == 0.1f ? "3" : "3.9") << unit;
    }
    EXPECT_EQ(startup::userMessageCalls.back().shown.Shape, (std::array<bool, 6>{true, true, false, false, false, false}));
    EXPECT_TRUE(startup::userMessageCalls.back().shown.Line7);
    EXPECT_FALSE(startup::userMessageCalls.back().shown.repeatxbox.visible);
}

// On a desktop with a decimal comma the numbers the frames show and hand back keep their point.
TEST_F(ValueFrames, NumbersShownUnderADecimalCommaKeepTheirPoint) {
    qmtest::DecimalComma comma;
    if (!comma.active()) GTEST_SKIP() << qmtest::DecimalComma::missing;
    ask(startup::messageSize, "20", "0", {userEdits(DialogFocus::repeatxbox, "10"), userSpins(DialogSpinner::percentXscroll, spinDown)});
    EXPECT_EQ(last.repeatxbox.caption, " 9 %");
    EXPECT_EQ(button1, "1.8");
    ask(startup::messageSize, "20", "0", {userSpins(DialogSpinner::xscroll, spinUp)});
    EXPECT_EQ(last.repeatxbox.caption, " 100.5%");
    ask(startup::messageCopyOffset, "12", "4.25", {userSpins(DialogSpinner::xscroll, spinUp)});
    EXPECT_EQ(button1, "12.1");
    EXPECT_EQ(button2, "4.25");
}

TEST_F(ValueFrames, ABoxLeftBecomesItsNumberAndABlankPressesTheFirstButton) {
    // The comma ends the number once the box is left.
    EXPECT_EQ(ask(startup::messageCopyOffset, "1", "1", {userEdits(DialogFocus::xbox, "12,5")}),
              startup::answerValueGiven);
    EXPECT_EQ(button1, "12");
    // A blank presses " OK " at once; the box keeps what was typed, its comma a point.
    button1 = "1";
    button2 = "1";
    startup::scriptedUserAnswers.push_back(userEdits(DialogFocus::ybox, "3,5 "));
    EXPECT_EQ(startup::showUserMessage("Values", startup::messageCopyOffset, "", button1, button2, 1),
              startup::answerValueGiven);
    EXPECT_EQ(button2, "3.5");
    EXPECT_TRUE(startup::scriptedUserAnswers.empty());
}

TEST_F(ValueFrames, TheAngleStaysWithin360) {
    EXPECT_EQ(ask(startup::messageRotate, "", ""), startup::answerValueGiven);
    EXPECT_EQ(button1, "0 "); // "(0)" with blanks for its brackets, cut after the first
    EXPECT_EQ(startup::userMessageCalls.back().shown.gradenlabel.caption, "Angle");
    ask(startup::messageRotate, "", "", {userEdits(DialogFocus::gradenbox, "400")});
    EXPECT_EQ(button1, "0");
    ask(startup::messageRotate, "", "", {userEdits(DialogFocus::gradenbox, "-22,5")});
    EXPECT_EQ(button1, "-22.5");
    std::vector<ScriptedUserAnswer> ups(10, userSpins(DialogSpinner::rotatescroll, spinUp));
    ask(startup::messageRotate, "", "", ups);
    EXPECT_EQ(button1, "360");
    std::vector<ScriptedUserAnswer> downs(9, userSpins(DialogSpinner::rotatescroll, spinDown));
    ask(startup::messageRotate, "", "", downs);
    EXPECT_EQ(button1, "-360");
}

TEST_F(ValueFrames, ExactlyOneMirrorAxisIsTicked) {
    EXPECT_EQ(ask(startup::messageMirror, "a", "b"), startup::answerFirstButton);
    EXPECT_EQ(startup::dialogCountX, 0);
    EXPECT_EQ(ask(startup::messageMirror, "a", "b", {startup::userTicks(DialogFocus::Check2)}),
              startup::answerFirstButton);
    EXPECT_FALSE(last.Check1.ticked);
    EXPECT_EQ(startup::dialogCountX, 10);
    // Clearing the ticked box ticks the other.
    ask(startup::messageMirror, "a", "b", {startup::userTicks(DialogFocus::Check1)});
    EXPECT_TRUE(last.Check2.ticked);
    EXPECT_EQ(startup::dialogCountX, 10);
}

TEST_F(ValueFrames, TheBackupListPreviewsOnlyEntriesOf20CharactersOrMore) {
    startup::backlistbox = {"short entry", "", std::string(27, ' ') + "  missing.bac  "};
    EXPECT_EQ(ask(startup::messageList, "11111", "", {startup::userChooses(0), startup::userChooses(2)}),
              startup::answerValueGiven);
    // No entry drew anything but the cleared frame, and no file was made for the missing one.
    EXPECT_EQ(startup::usermsgPicture1.refreshCount, 1);
    EXPECT_FALSE(std::filesystem::exists("missing.bac"));
    // A double click takes the entry as the first button does; nothing chosen gives 1 and "".
    startup::backlistbox = {"one", "two"};
    button1 = "11111";
    startup::scriptedUserAnswers.push_back(startup::userDoubleClicks(1));
    EXPECT_EQ(startup::showUserMessage("Restore", startup::messageList, "", button1, button2, 1),
              startup::answerValueGiven);
    EXPECT_EQ(button1, "two");
    EXPECT_TRUE(startup::scriptedUserAnswers.empty());
    startup::backlistbox = {"one"};
    EXPECT_EQ(ask(startup::messageList, "11111", ""), startup::answerFirstButton);
    EXPECT_EQ(button1, "");
}

} // namespace
