#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "shared/view.h"
#include "support/testenv.h"
#include "shared/scanwindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string>
#include <time.h>

namespace {

using commands::lastKeyCode;
using commands::lastKeyText;
using commands::mouseButton;
using commands::mouseX;
using commands::mouseY;
using platform::InputEvent;

// Invariants: a poll clears lastKeyText and puts the previous lastKeyCode back unless a key
// arrived while it pumped; only modes 0, 1 and 77 pump; modes 0, 111 and 77 read the cursor.
class InputState : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        asInsideACommand();
        platform::idlePumpLimit = 0; // a loop that pumps past the script fails at once
        // The canvas's top-left corner on the screen: 1500 / 15 + 8 = 108, 3000 / 15 + 60 = 260.
        commands::twipsPerPixel = 15;
        commands::mainWindowLeft = 1500;
        commands::mainWindowTop = 3000;
        commands::canvasOriginX = 8;
        commands::canvasOriginY = 60;
    }
    static constexpr double originX = 108, originY = 260;
    void script(std::vector<InputEvent> step) { platform::inputScript.push_back(std::move(step)); }
};

TEST_F(InputState, ModeZeroEmptiesTheTextPumpsReadsTheCursorAndTurnsAnOutsideClickIntoALeftPress) {
    lastKeyText = "Q";
    mouseButton = commands::clickOutsideCanvas;
    // Halves go to the even pixel: 42.5 -> 42, 3.5 -> 4.
    script({platform::cursorTo(originX + 42.5, originY + 3.5)});
    commands::pollInput(0);
    EXPECT_EQ(lastKeyText, "");
    EXPECT_TRUE(platform::inputScript.empty());
    EXPECT_EQ(mouseX, 42);
    EXPECT_EQ(mouseY, 4);
    EXPECT_EQ(mouseButton, 1);
}

TEST_F(InputState, WhatEachModePumpsAndReads) {
    trace::scanformLeft = 3000; // 200 px; the display box is at (4, 28) inside the dialog
    trace::scanformTop = 1500;  // 100 px
    struct Case {
        int16_t mode;
        bool pumps;
        int16_t x, y, button;
    };
    const Case cases[] = {
        {0, true, 50, 40, 1},
        {1, true, -7, -7, commands::clickOutsideCanvas},
        {111, false, 50, 40, 1},
        {77, true, 248, 447, 1}, // 458 - (200 + 4 + 6), 600 - (100 + 28 + 25)
        {5, false, -7, -7, commands::clickOutsideCanvas},
    };
    for (const Case& c : cases) {
        platform::inputScript.clear();
        platform::scriptedCursorX = c.mode == 77 ? 458 : originX + 50;
        platform::scriptedCursorY = c.mode == 77 ? 600 : originY + 40;
        script({});
        mouseX = mouseY = -7;
        mouseButton = commands::clickOutsideCanvas;
        const long pumps = platform::eventPumpCount;
        commands::pollInput(c.mode);
        EXPECT_EQ(platform::eventPumpCount - pumps, c.pumps ? 1 : 0) << c.mode;
        EXPECT_EQ(mouseX, c.x) << c.mode;
        EXPECT_EQ(mouseY, c.y) << c.mode;
        EXPECT_EQ(mouseButton, c.button) << c.mode;
    }
}

TEST_F(InputState, AKeyTypedDuringThePumpReplacesTheCodeOtherwiseThePreviousComesBack) {
    lastKeyCode = 33;
    script({platform::typedKey('A')});
    script({});
    commands::pollInput(0);
    EXPECT_EQ(lastKeyCode, 'a');
    EXPECT_EQ(lastKeyText, "A");
    EXPECT_EQ(commands::lastKeyAscii, 'A');
    commands::pollInput(0);
    EXPECT_EQ(lastKeyCode, 'a');
    EXPECT_EQ(lastKeyText, "");
}

TEST_F(InputState, ModeOneElevenSeesNoNewKey) {
    lastKeyCode = 202;
    script({platform::typedKey('q')});
    commands::pollInput(111);
    EXPECT_EQ(lastKeyCode, 202);
    EXPECT_EQ(lastKeyText, "");
    EXPECT_EQ(platform::inputScript.size(), 1u);
}

TEST_F(InputState, KeyReleaseClearsEveryCodeButEsc) {
    // A letter typed and released within one poll is lost: the code from before comes back.
    lastKeyCode = 38;
    script({platform::typedKey('a'), platform::releasedKey('A')});
    commands::pollInput(0);
    EXPECT_EQ(lastKeyCode, 38);
    EXPECT_EQ(lastKeyText, std::string(1, '\0'));
    // An Esc typed and released between two polls is still seen, and stays.
    script({platform::typedKey(27), platform::releasedKey(27)});
    script({});
    commands::pollInput(0);
    EXPECT_EQ(lastKeyCode, 27);
    commands::pollInput(0);
    EXPECT_EQ(lastKeyCode, 27);
    // Outside a poll a release clears a letter at once.
    commands::recordTypedKey('b');
    commands::recordKeyRelease();
    EXPECT_EQ(lastKeyCode, 0);
}

TEST_F(InputState, CursorOpTenAndElevenPullTheCursorBackIntoTheCanvas) {
    struct Case {
        int16_t op;
        int width;
        int x, y;
        int wantX, wantY;
    };
    const Case cases[] = {
        {10, 640, -5, 100, 20, 100},   {11, 640, -5, 100, 5, 100},    // left of the canvas
        {10, 640, 638, 100, 620, 100}, {11, 640, 638, 100, 635, 100}, // 2 px from the right edge
        {10, 640, 100, -1, 100, 20},   {10, 640, 100, 477, 100, 460}, // above, below
        {11, 640, 100, 477, 100, 475}, {10, 640, 100, 476, 100, 476}, // 476 is not past 480 - 4
        {10, 640, -1, 500, 20, 460},   {10, 10, -3, 5, -10, 5},       // lower bound first, then upper
    };
    for (const Case& c : cases) {
        render::canvasWidth = static_cast<int16_t>(c.width);
        script({platform::cursorTo(originX + c.x, originY + c.y)});
        commands::cursorOp(c.op);
        EXPECT_EQ(mouseX, c.wantX) << c.op << " " << c.x << "," << c.y;
        EXPECT_EQ(mouseY, c.wantY) << c.op << " " << c.x << "," << c.y;
        // The cursor is always placed again, on the corrected position.
        EXPECT_EQ(platform::scriptedCursorX, originX + c.wantX);
        EXPECT_EQ(platform::scriptedCursorY, originY + c.wantY);
    }
}

TEST_F(InputState, CursorOpThreeReadsFourPlacesOthersDoNothing) {
    mouseButton = commands::clickOutsideCanvas;
    platform::scriptedCursorX = originX - 12;
    platform::scriptedCursorY = originY + 900;
    commands::cursorOp(3);
    EXPECT_EQ(mouseX, -12);
    EXPECT_EQ(mouseY, 900);
    EXPECT_EQ(mouseButton, commands::clickOutsideCanvas);
    EXPECT_EQ(platform::eventPumpCount, 0);
    commands::cursorOp(4, 100, 0);
    EXPECT_EQ(platform::scriptedCursorX, originX + 100);
    EXPECT_EQ(platform::scriptedCursorY, originY);
    commands::cursorOp(101, 5, 5);
    EXPECT_EQ(platform::scriptedCursorX, originX + 100);
    EXPECT_EQ(platform::eventPumpCount, 0);
}

TEST_F(InputState, MouseEventsWriteButtonsAndWholePixelPositions) {
    script({platform::mouseAt(InputEvent::mouseDown, 1, 10.5, 11.5)});
    script({platform::mouseAt(InputEvent::mouseMove, 5, 12.4, 13.6)});
    script({platform::mouseAt(InputEvent::mouseUp, 4, 14, 15)});
    platform::pumpEvents();
    EXPECT_EQ(mouseButton, 1);
    EXPECT_EQ(mouseX, 10);
    EXPECT_EQ(mouseY, 12);
    platform::pumpEvents();
    EXPECT_EQ(mouseButton, 5);
    EXPECT_EQ(mouseX, 12);
    EXPECT_EQ(mouseY, 14);
    platform::pumpEvents();
    EXPECT_EQ(mouseButton, 1);
    // A release whose press the canvas never reported leaves no button held.
    script({platform::mouseAt(InputEvent::mouseUp, 1, 14, 15)});
    script({platform::mouseAt(InputEvent::mouseUp, 1, 14, 15)});
    platform::pumpEvents();
    platform::pumpEvents();
    EXPECT_EQ(mouseButton, 0);
}

TEST_F(InputState, WaitMouseUpPumpsUntilNoButtonIsHeld) {
    mouseButton = 1;
    script({platform::mouseAt(InputEvent::mouseMove, 1, 5, 5)});
    script({platform::mouseAt(InputEvent::mouseUp, 1, 5, 5)});
    commands::waitMouseUp();
    EXPECT_EQ(mouseButton, 0);
    EXPECT_TRUE(platform::inputScript.empty());

    // A click outside the canvas is over before any loop looks: no window reports its release.
    // Taken for a left press by a poll, or still pending, it ends the wait at once.
    script({platform::clickOutsideCanvas()});
    commands::pollInput(0);
    ASSERT_EQ(mouseButton, 1);
    const long pumps = platform::eventPumpCount;
    commands::waitMouseUp();
    EXPECT_EQ(mouseButton, 0);
    EXPECT_EQ(platform::eventPumpCount, pumps);
    mouseButton = 1;
    script({platform::clickOutsideCanvas()});
    script({platform::mouseAt(InputEvent::mouseMove, 0, 5, 5)});
    commands::waitMouseUp();
    EXPECT_EQ(mouseButton, 0);
    EXPECT_EQ(platform::inputScript.size(), 1u);
    // A canvas press after the outside click is a press like any other: its release is awaited.
    platform::inputScript.clear();
    script({platform::clickOutsideCanvas()});
    commands::pollInput(0);
    script({platform::mouseAt(InputEvent::mouseDown, 1, 5, 5)});
    platform::pumpEvents();
    script({platform::mouseAt(InputEvent::mouseUp, 1, 5, 5)});
    commands::waitMouseUp();
    EXPECT_TRUE(platform::inputScript.empty());
}

TEST_F(InputState, ALoopThatRunsOutOfScriptFailsInsteadOfHanging) {
    mouseButton = 2;
    script({});
    EXPECT_THROW(commands::waitMouseUp(), platform::ScriptExhausted);
    platform::idlePumpLimit = 3;
    EXPECT_THROW(commands::waitMouseUp(), platform::ScriptExhausted);
    EXPECT_EQ(platform::eventPumpCount, 2 + 4);
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST_F(InputState, PauseSleepsWithoutPumpingAndReturnsAtOnceForZero) {
    const double cpu0 = threadCpuSeconds();
    const double wall0 = platform::monotonicSeconds();
    commands::pause(0);
    commands::pause(-3);
    EXPECT_LT(platform::monotonicSeconds() - wall0, 0.05);
    commands::pause(2);
    EXPECT_GE(platform::monotonicSeconds() - wall0, 0.2);
    // Sleeping, not spinning: a small part of the 0.2 s on the processor.
    EXPECT_LT(threadCpuSeconds() - cpu0, 0.1);
    EXPECT_EQ(platform::eventPumpCount, 0);
}

// Counts a widget's paint events.
class Paints : public QObject {
  public:
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

TEST_F(InputState, PauseShowsWhatWasDrawnBeforeItButTakesNoInput) {
    QWidget window;
    window.resize(100, 60);
    window.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    Paints paints;
    window.installEventFilter(&paints);
    window.update();
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    int keys = 0;
    struct KeyCounter : QObject {
        int& keys;
        explicit KeyCounter(int& k) : keys(k) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress) ++keys;
            return false;
        }
    } keyCounter(keys);
    window.installEventFilter(&keyCounter);
    commands::pause(0.1f);
    EXPECT_EQ(paints.count, 1);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(platform::eventPumpCount, 0);
}

TEST(InputCaseMapping, WindowsCodePageLetters) {
    struct Case {
        int code, upper, lower;
    };
    const Case cases[] = {
        {'a', 'A', 'a'},    {'Z', 'Z', 'z'},    {'1', '1', '1'},
        {27, 27, 27},       {0xE9, 0xC9, 0xE9}, // e acute
        {0xF7, 0xF7, 0xF7}, {0xD7, 0xD7, 0xD7}, // division, times
        {0xDF, 0xDF, 0xDF}, {0xFF, 0x9F, 0xFF}, {0x9A, 0x8A, 0x9A},
        {0xFE, 0xDE, 0xFE}, // sharp s, y, s, thorn
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commands::upperCaseCode(static_cast<int16_t>(c.code)), c.upper) << c.code;
        EXPECT_EQ(commands::lowerCaseCode(static_cast<int16_t>(c.code)), c.lower) << c.code;
    }
}

} // namespace
