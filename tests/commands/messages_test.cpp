/*
 * Checks how showMessage routes a message by its code. Code -1 beeps and opens an OK box, 0 puts
 * the given text in commandbox, and a code from the language table shows that table's text in the
 * same label. The tests read the outcome from shared state: the label, the beep count and the list
 * of shown boxes.
 */
#include "commands/messages.h"

#include "commands/statustexts.h"
#include "platform/dialogs.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"

namespace {

using Messages = qmtest::QmTest;

TEST_F(Messages, MinusOneBeepsAndShowsABoxLeavingTheLabel) {
    commands::setCommandText("working");
    commands::showMessage(-1, "Disk is full");
    EXPECT_EQ(platform::beepCount, 1);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text, "Disk is full");
    EXPECT_EQ(platform::shownMessages[0].buttons, platform::buttonsOk);
    EXPECT_EQ(commands::commandbox.caption, "working");
}

TEST_F(Messages, LabelWidthFollowsTheTextAndRepaintsAtOnce) {
    commands::showMessage(0, "twenty characters !!");
    EXPECT_EQ(commands::commandbox.caption, "twenty characters !!");
    // Seven units per character: 20 characters give 140, and the five of "<471>" further down give
    // 35.
    EXPECT_EQ(commands::commandbox.width, 140);
    commands::showMessage(0, "");
    EXPECT_EQ(commands::commandbox.caption, "");
    EXPECT_EQ(commands::commandbox.width, 0);
    EXPECT_EQ(commands::commandbox.refreshCount, 2);
    EXPECT_EQ(platform::beepCount, 0);
    EXPECT_TRUE(platform::shownMessages.empty());
}

TEST_F(Messages, OtherCodesShowTheirLanguageTextAndIgnoreTheText) {
    qmtest::useMarkerTexts();
    commands::showMessage(471, "not shown");
    EXPECT_EQ(commands::commandbox.caption, "<471>");
    EXPECT_EQ(commands::commandbox.width, 35);
}

TEST_F(Messages, CodeOutsideTheLanguageTableIsErrorNine) {
    qmtest::useMarkerTexts();
    commands::setCommandText("kept");
    // The marker table ends at index 880, so 881 is the first number past it.
    EXPECT_EQ(qmtest::errorNumberOf([] { commands::showMessage(881, ""); }), 9);
    EXPECT_EQ(qmtest::errorNumberOf([] { commands::showMessage(-2, ""); }), 9);
    EXPECT_EQ(commands::commandbox.caption, "kept");
}

} // namespace
