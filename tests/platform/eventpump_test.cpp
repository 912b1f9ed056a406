// The event pump under window events (not the test script): a quick click whose press and
// release reach the window between two looks of a loop still shows the loop its press.
#include "platform/events.h"
#include "support/testenv.h"
#include "support/virtualdisplay.h"

#include <QCoreApplication>
#include <QCursor>
#include <QTimer>

#include <string>
#include <vector>

namespace {

using platform::InputEvent;
using platform::mouseAt;

class EventPump : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        platform::scriptedInput = false;
        platform::inputReceiver = [this](const InputEvent& e) { received += name(e); };
    }
    void TearDown() override {
        platform::scriptedInput = true;
        QmTest::TearDown();
    }
    static std::string name(const InputEvent& e) {
        switch (e.kind) {
        case InputEvent::mouseDown: return "down" + std::to_string(e.button) + " ";
        case InputEvent::mouseUp: return "up" + std::to_string(e.button) + " ";
        case InputEvent::mouseMove: return "move ";
        case InputEvent::keyDown: return "key ";
        case InputEvent::keyPress: return "char ";
        case InputEvent::keyUp: return "keyup ";
        default: return "other ";
        }
    }
    // The events as one burst of window events, handled by the next look at the queue.
    static void windowSends(const std::vector<InputEvent>& events) {
        QTimer::singleShot(0, QCoreApplication::instance(), [events] {
            for (const InputEvent& e : events)
                platform::deliverInput(e);
        });
    }
    // Pumps as a loop waiting for the user does until more than `size` characters came.
    bool pumpUntilReceived(size_t size = 0) {
        for (int i = 0; i < 1000 && received.size() <= size; ++i) {
            platform::pumpEvents();
            if (received.size() <= size) platform::waitForInput(10);
        }
        return received.size() > size;
    }
    std::string received;
};

// A quick click comes as press and release in one burst, often right behind the move that
// brought the pointer there; on a busy machine a whole drag or two clicks come in one burst: each
// look of the loop sees one step more, as if the user were slower. The press is seen where it was
// made, the drag's end with the button held, and each of two clicks.
TEST_F(EventPump, EachLookSeesOneStepMoreOfAQuickClickOrDrag) {
    const InputEvent down = mouseAt(InputEvent::mouseDown, 2, 5, 5),
                     up = mouseAt(InputEvent::mouseUp, 2, 5, 5),
                     later = mouseAt(InputEvent::mouseMove, 0, 6, 6), key = platform::pressedKey(27);
    const InputEvent press = mouseAt(InputEvent::mouseDown, 1, 5, 5),
                     drag = mouseAt(InputEvent::mouseMove, 1, 7, 6),
                     release = mouseAt(InputEvent::mouseUp, 1, 8, 6);
    const struct {
        const char* what;
        std::vector<InputEvent> burst;
        std::vector<std::string> looks;
    } cases[] = {
        {"a click", {down, up, later, key}, {"down2 ", "down2 up2 move key "}},
        {"a move and a click",
         {mouseAt(InputEvent::mouseMove, 0, 5, 5), down, up, later, key},
         {"move ", "move down2 ", "move down2 up2 move key "}},
        {"a drag",
         {press, drag, drag, release, key},
         {"down1 ", "down1 move move ", "down1 move move up1 key "}},
        {"two clicks",
         {press, release, press, release},
         {"down1 ", "down1 up1 ", "down1 up1 down1 ", "down1 up1 down1 up1 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        windowSends(c.burst);
        ASSERT_TRUE(pumpUntilReceived());
        EXPECT_EQ(received, c.looks[0]);
        for (size_t i = 1; i < c.looks.size(); ++i) {
            platform::pumpEvents();
            EXPECT_EQ(received, c.looks[i]);
        }
    }
}

TEST_F(EventPump, AKeyTypedBetweenTwoLooksIsSeenBeforeItsRelease) {
    windowSends({platform::pressedKey('C'), platform::typedKey('c'), platform::releasedKey('C'),
                 mouseAt(InputEvent::mouseMove, 0, 6, 6)});
    ASSERT_TRUE(pumpUntilReceived());
    EXPECT_EQ(received, "key char ");
    platform::pumpEvents();
    EXPECT_EQ(received, "key char keyup move ");
}

// A loop looks after each pump and then waits: a press that comes during the wait is seen after
// the next pump, and its release, whether it came in the wait too or comes in that pump, only at
// the pump after that.
TEST_F(EventPump, APressThatComesWhileTheLoopWaitsIsSeenAfterTheNextPump) {
    using Events = std::vector<InputEvent>;
    const InputEvent down = mouseAt(InputEvent::mouseDown, 1, 5, 5), up = mouseAt(InputEvent::mouseUp, 1, 5, 5),
                     move = mouseAt(InputEvent::mouseMove, 0, 6, 6);
    const struct {
        Events inWait, inNextPump;
    } cases[] = {{{down, up, move}, {}}, {{down}, {up, move}}};
    for (const auto& c : cases) {
        received.clear();
        platform::pumpEvents();
        windowSends(c.inWait);
        for (int i = 0; i < 100 && received.empty(); ++i)
            platform::waitForInput(10);
        ASSERT_EQ(received, "down1 ");
        windowSends(c.inNextPump);
        platform::pumpEvents();
        EXPECT_EQ(received, "down1 ");
        platform::pumpEvents();
        EXPECT_EQ(received, "down1 up1 move ");
    }
}

TEST_F(EventPump, HeldInputGoesOutWhenNoPumpFollows) {
    windowSends({mouseAt(InputEvent::mouseDown, 1, 5, 5), mouseAt(InputEvent::mouseUp, 1, 5, 5)});
    ASSERT_TRUE(pumpUntilReceived());
    EXPECT_EQ(received, "down1 ");
    // The window's own event loop, not a pump of a loop waiting for the user.
    EXPECT_TRUE(qmtest::pumpUntil([&] { return received == "down1 up1 "; }, 5000)) << received;
}

TEST_F(EventPump, OutsideAPumpAndAcrossPumpsNothingIsHeld) {
    windowSends({mouseAt(InputEvent::mouseDown, 1, 5, 5), mouseAt(InputEvent::mouseUp, 1, 5, 5)});
    EXPECT_TRUE(qmtest::pumpUntil([&] { return received == "down1 up1 "; }, 5000)) << received;

    received.clear();
    windowSends({mouseAt(InputEvent::mouseDown, 4, 5, 5)});
    ASSERT_TRUE(pumpUntilReceived());
    windowSends({mouseAt(InputEvent::mouseUp, 4, 5, 5)});
    ASSERT_TRUE(pumpUntilReceived(6));
    EXPECT_EQ(received, "down4 up4 ");
}

// On a busy machine the pointer has gone on by the time the program looks at a press: a loop
// reads the cursor where the input it has just seen left it (the corner a drag started from),
// and the live pointer once a look brings no mouse input.
TEST_F(EventPump, ALoopReadsTheCursorWhereTheInputItSawLeftThePointer) {
    const auto at = [](InputEvent::Kind kind, int button, double screenX, double screenY) {
        InputEvent e = mouseAt(kind, button, screenX - 40, screenY - 30);
        e.onScreen = true;
        e.screenX = screenX;
        e.screenY = screenY;
        return e;
    };
    const auto cursor = [] {
        double x = 0, y = 0;
        platform::cursorPosition(x, y);
        return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
    };
    QCursor::setPos(700, 500);
    ASSERT_EQ(QCursor::pos(), QPoint(700, 500)) << "this platform keeps no pointer";
    windowSends({at(InputEvent::mouseDown, 1, 100, 100)});
    ASSERT_TRUE(pumpUntilReceived());
    EXPECT_EQ(cursor(), "100,100");
    windowSends({at(InputEvent::mouseMove, 1, 120, 110)});
    ASSERT_TRUE(pumpUntilReceived(6));
    EXPECT_EQ(cursor(), "120,110");
    windowSends({at(InputEvent::mouseUp, 1, 160, 150)});
    ASSERT_TRUE(pumpUntilReceived(11));
    EXPECT_EQ(received, "down1 move up1 ");
    EXPECT_EQ(cursor(), "160,150");
    platform::pumpEvents();
    EXPECT_EQ(cursor(), "700,500");
}

// The program puts the pointer on a point (the end of a line it draws) while the user clicks: a
// click that came before the pointer was put there, whether it has reached the window yet or not,
// counts as made on that point, after a look that sees the pointer there; a click the user makes
// after moving on is seen where it was made.
TEST_F(EventPump, TheProgramsOwnPointerMoveIsInputTheLoopHasSeen) {
    const auto at = [](InputEvent::Kind kind, double screenX, double screenY) {
        InputEvent e = mouseAt(kind, kind == InputEvent::mouseMove ? 0 : 1, screenX - 40, screenY - 30);
        e.onScreen = true;
        e.screenX = screenX;
        e.screenY = screenY;
        return e;
    };
    const InputEvent press = at(InputEvent::mouseDown, 100, 100), release = at(InputEvent::mouseUp, 100, 100);
    const struct {
        const char* what;
        std::vector<InputEvent> beforePlacing, afterPlacing;
        std::vector<std::string> looks; // what came, then where the loop reads the cursor
    } cases[] = {
        {"a second click that came before the pointer was put on 300,100",
         {press, release, press, release},
         {},
         {"down1 up1 | 300,100", "down1 up1 down1 at 260,70 | 300,100", "down1 up1 down1 at 260,70 up1 | 300,100"}},
        {"a click made before the pointer was put there that reaches the window after it",
         {},
         {press, release},
         {"| 300,100", "down1 at 260,70 | 300,100", "down1 at 260,70 up1 | 300,100"}},
        {"a click after the user moved on",
         {},
         {at(InputEvent::mouseMove, 150, 120), at(InputEvent::mouseDown, 150, 120), at(InputEvent::mouseUp, 150, 120)},
         {"move | 150,120", "move down1 at 110,90 | 150,120", "move down1 at 110,90 up1 | 150,120"}},
    };
    // A press names the canvas point it counts as made on.
    const auto receive = [this](const InputEvent& e) {
        received += name(e);
        if (e.kind == InputEvent::mouseDown)
            received.insert(received.size() - 1, " at " + std::to_string(static_cast<int>(e.x)) + "," +
                                                      std::to_string(static_cast<int>(e.y)));
    };
    QCursor::setPos(100, 100);
    ASSERT_EQ(QCursor::pos(), QPoint(100, 100)) << "this platform keeps no pointer";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::resetEvents();
        platform::inputReceiver = receive;
        QCursor::setPos(100, 100);
        received.clear();
        if (!c.beforePlacing.empty()) {
            // The loop sees the first click's press, then its release, and puts the pointer.
            windowSends(c.beforePlacing);
            ASSERT_TRUE(pumpUntilReceived());
            platform::pumpEvents();
            ASSERT_EQ(received, "down1 at 60,70 up1 ");
            received = "down1 up1 ";
        }
        platform::placeCursor(300, 100);
        windowSends(c.afterPlacing);
        for (const std::string& look : c.looks) {
            platform::pumpEvents();
            double x = 0, y = 0;
            platform::cursorPosition(x, y);
            EXPECT_EQ(received + "| " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)),
                      look);
        }
    }
}

} // namespace
