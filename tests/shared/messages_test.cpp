#include "shared/messages.h"

#include "commands/statustexts.h"
#include "platform/dialogs.h"
#include "platform/textmeasure.h"
#include "shared/commandwidth.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFont>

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

// A long walk shows a text at each step; while it defers, the label keeps its width and takes
// the width of the last text when settled or when the walk ends, as if each had been measured.
TEST_F(Messages, AWalkMeasuresOnlyTheTextStillShown) {
    const std::string wide = "WWWW MMMM WWWW", narrow = "ii";
    commands::showMessage(0, narrow);
    const int32_t narrowWidth = commands::commandbox.width;
    commands::showMessage(0, wide);
    const int32_t wideWidth = commands::commandbox.width;
    ASSERT_NE(narrowWidth, wideWidth);
    commands::showMessage(0, narrow);
    {
        commands::CommandWidthLater later;
        commands::showMessage(0, "a text between");
        commands::showMessage(0, wide);
        EXPECT_EQ(commands::commandbox.caption, wide);
        EXPECT_EQ(commands::commandbox.width, narrowWidth);
        commands::commandbox.caption = "written past the label's texts"; // not what was set
        commands::settleCommandWidth();
        EXPECT_EQ(commands::commandbox.width, wideWidth);
        {
            commands::CommandWidthLater inner;
            commands::showMessage(0, narrow);
        }
        EXPECT_EQ(commands::commandbox.width, wideWidth); // an outer walk still stands
    }
    EXPECT_EQ(commands::commandbox.width, narrowWidth);
    EXPECT_EQ(commands::commandTexts,
              (std::vector<std::string>{narrow, wide, narrow, "a text between", wide, narrow}));
    EXPECT_EQ(commands::commandbox.refreshCount, 6);
    // Outside a walk every text is measured at once again.
    commands::showMessage(0, wide);
    EXPECT_EQ(commands::commandbox.width, wideWidth);
}

// The last measure is kept for the same text only while the window font and the size stay.
TEST_F(Messages, AMeasureKeptForATextFollowsTheFont) {
    const std::string text = "WWWW MMMM WWWW";
    double w8 = 0, h8 = 0, w9 = 0, h9 = 0, again = 0, againHeight = 0;
    platform::measureLabelText(text, w8, h8, 8);
    platform::measureLabelText(text, w9, h9, 9);
    EXPECT_GT(w9, w8);
    platform::measureLabelText(text, again, againHeight, 8);
    EXPECT_EQ(again, w8);
    EXPECT_EQ(againHeight, h8);
    if (QApplication::instance() == nullptr) return;
    double w0 = 0, h0 = 0, wLarger = 0, hLarger = 0;
    platform::measureLabelText(text, w0, h0, 0);
    const QFont kept = QApplication::font();
    QFont larger = kept;
    larger.setPointSizeF(kept.pointSizeF() * 2);
    QApplication::setFont(larger);
    platform::measureLabelText(text, wLarger, hLarger, 0);
    QApplication::setFont(kept);
    EXPECT_GT(wLarger, w0);
    EXPECT_GT(hLarger, h0);
    platform::measureLabelText(text, again, againHeight, 0);
    EXPECT_EQ(again, w0);
}

} // namespace
