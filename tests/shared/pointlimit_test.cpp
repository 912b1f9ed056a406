// The row-capacity warning: the Info window's text and the beep every time, the modal message
// of each context at most once in five seconds on the monotonic clock, the pause before it, and
// the canvas pointer left as it was.
#include "shared/pointlimit.h"

#include "shared/mainwindowstate.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "support/testenv.h"

#include <QTimer>

namespace {

class PointLimit : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        for (int n : {40, 41, 48, 100, 101, 132, 133, 143, 187, 188, 196, 859, 860})
            startup::languageTexts[static_cast<size_t>(n)] = "t" + std::to_string(n);
    }

    // How many modal messages (boxes and dialogs) the warnings so far have shown.
    static size_t modalMessages() {
        return platform::shownMessages.size() + startup::userMessageCalls.size();
    }
};

TEST_F(PointLimit, TheInfoWindowShowsTheWarningWithTheCount) {
    struct Case {
        int16_t kind;
        const char* warning;
    };
    const Case cases[] = {{1, "t187\r\nt188"}, {11, "t187\r\nt188"}, {2, "t196"}, {12, "t196"}, {3, ""}};
    for (const Case& c : cases) {
        startup::reportPointLimit(c.kind, 0, 128500);
        EXPECT_EQ(startup::infoText, std::string(c.warning) + "\r\nt859t860 128500  t48") << c.kind;
        EXPECT_TRUE(startup::infoVisible);
    }
    EXPECT_EQ(platform::beepCount, 5);
    EXPECT_EQ(modalMessages(), 0u); // context 0: never a modal message
}

TEST_F(PointLimit, EachContextShowsItsMessage) {
    struct Case {
        int16_t context;
        bool box; // a message box titled "Quillomark", else the message dialog
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {1, true, "t100\r\nt132", ""},
        {4, true, "t100\r\nt132", ""},
        {2, true, "t133\r\nt132", ""},
        {3, false, "t100\r\nt101", ""},
        {5, true, "\r\nt40\r\nt41", ""},
        {6, true, "t100\r\nt101", ""},
        {7, true, "t100\r\nt101", ""},
        {8, false, "t187\r\nt188", "t143"},
        {9, false, "t187\r\nt188", "Import DesignCAD"},
        {10, false, "t187\r\nt188", "Import HPGL"},
        {11, false, "t187\r\nt188", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        startup::lastPointWarningTime.reset();
        platform::shownMessages.clear();
        startup::userMessageCalls.clear();
        startup::reportPointLimit(11, c.context, 500);
        if (c.box) {
            ASSERT_EQ(platform::shownMessages.size(), 1u);
            EXPECT_EQ(platform::shownMessages[0].text, c.text);
            EXPECT_EQ(platform::shownMessages[0].title, "Quillomark");
            EXPECT_EQ(platform::shownMessages[0].buttons, platform::buttonsOk);
            EXPECT_TRUE(startup::userMessageCalls.empty());
        } else {
            ASSERT_EQ(startup::userMessageCalls.size(), 1u);
            const startup::UserMessageCall& asked = startup::userMessageCalls[0];
            EXPECT_EQ(asked.text, c.text);
            EXPECT_EQ(asked.caption, c.caption);
            EXPECT_EQ(asked.mode, startup::messageNote);
            EXPECT_EQ(asked.escAllowed, 1);
            EXPECT_TRUE(platform::shownMessages.empty());
        }
    }
}

TEST_F(PointLimit, OnlyOneModalMessageInFiveSecondsOnTheMonotonicClock) {
    startup::reportPointLimit(11, 1, 500);
    platform::advanceMonotonicClock(3);
    startup::infoText.clear();
    startup::reportPointLimit(11, 1, 600);
    EXPECT_EQ(platform::beepCount, 2);
    EXPECT_NE(startup::infoText.find(" 600  "), std::string::npos); // the second still shows
    EXPECT_EQ(modalMessages(), 1u);

    // Past midnight the wall clock starts again from 0; five seconds later the next message
    // comes all the same.
    platform::fixClock({2024, 5, 1, 23, 59, 58});
    platform::advanceMonotonicClock(5);
    startup::reportPointLimit(11, 1, 700);
    EXPECT_EQ(modalMessages(), 2u);
    platform::fixClock({2024, 5, 2, 0, 0, 3});
    platform::advanceMonotonicClock(5);
    startup::reportPointLimit(11, 1, 800);
    EXPECT_EQ(modalMessages(), 3u);
}

TEST_F(PointLimit, KindsBelowTenPauseBeforeTheirMessage) {
    startup::pointLimitPauseTenths = 5;
    struct Case {
        int16_t kind;
        bool pauses;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{11, false}, Case{12, false}}) {
        startup::lastPointWarningTime.reset();
        const double start = platform::monotonicSeconds();
        startup::reportPointLimit(c.kind, 0, 500);
        const double took = platform::monotonicSeconds() - start;
        if (c.pauses)
            EXPECT_GE(took, 0.5) << c.kind;
        else
            EXPECT_LT(took, 0.5) << c.kind;
    }
}

TEST_F(PointLimit, TheCanvasShowsTheHourglassMeanwhileAndItsPointerAfterwards) {
    for (auto pointer : {commands::CanvasPointer::crossHair, commands::CanvasPointer::custom}) {
        startup::lastPointWarningTime.reset();
        commands::tekeningPointer = pointer;
        auto during = pointer;
        QTimer::singleShot(0, [&] { during = commands::tekeningPointer; });
        startup::reportPointLimit(11, 3, 500); // with the message dialog, which pumps events
        EXPECT_EQ(during, commands::CanvasPointer::hourglass);
        EXPECT_EQ(commands::tekeningPointer, pointer);
    }
}

} // namespace
