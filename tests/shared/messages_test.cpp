#include "shared/messages.h"

#include "commands/statustexts.h"
#include "platform/dialogs.h"
#include "platform/textmeasure.h"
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
    EXPECT_EQ(commands::commandbox.width, 140);
    commands::showMessage(0, "");
    EXPECT_EQ(commands::commandbox.caption, "");
    EXPECT_EQ(commands::commandbox.width, 0);
    EXPECT_EQ(commands::commandbox.refreshCount, 2);
    EXPECT_EQ(platform::beepCount, 0);
    EXPECT_TRUE(platform::shownMessages.empty());
}

// Wider letters than the design's font had: the label takes the width the text needs in its font,
// so the text does not wrap and show its first line alone.
TEST_F(Messages, AWideTextGetsTheWidthItNeedsInTheLabelsFont) {
    const std::string wide = "WWWW MMMM WWWW";
    double width = 0, height = 0;
    platform::measureLabelText(wide, width, height, platform::mainWindowFontPoints);
    ASSERT_GT(width, 7.0 * wide.size());
    commands::showMessage(0, wide);
    EXPECT_GE(commands::commandbox.width, width);
}

TEST_F(Messages, OtherCodesShowTheirLanguageTextAndIgnoreTheText) {
    qmtest::useMarkerTexts();
    commands::showMessage(471, "not shown");
    EXPECT_EQ(commands::commandbox.caption, "<471>");
    EXPECT_GE(commands::commandbox.width, 35);
}

TEST_F(Messages, CodeOutsideTheLanguageTableIsErrorNine) {
    qmtest::useMarkerTexts();
    commands::setCommandText("kept");
    EXPECT_EQ(qmtest::errorNumberOf([] { commands::showMessage(881, ""); }), 9);
    EXPECT_EQ(qmtest::errorNumberOf([] { commands::showMessage(-2, ""); }), 9);
    EXPECT_EQ(commands::commandbox.caption, "kept");
}

TEST_F(Messages, LabelTextsKeepTheLatestInOrderWithinABound) {
    const size_t shown = 10 * commands::commandTextsKept + 7;
    for (size_t k = 0; k < shown; ++k) {
        commands::setCommandText("T" + std::to_string(k));
        ASSERT_LE(commands::commandTexts.size(), 2 * commands::commandTextsKept);
        ASSERT_EQ(commands::commandTexts.back(), "T" + std::to_string(k));
    }
    const std::vector<std::string>& t = commands::commandTexts;
    ASSERT_GE(t.size(), commands::commandTextsKept);
    const size_t first = shown - t.size();
    for (size_t k = 0; k < t.size(); ++k)
        ASSERT_EQ(t[k], "T" + std::to_string(first + k)) << k;
    EXPECT_EQ(commands::commandbox.caption, "T" + std::to_string(shown - 1));
}

} // namespace
