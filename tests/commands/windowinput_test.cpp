// The main window's keys, canvas mouse, scroll bars and outside clicks, delivered as the window
// delivers them (platform::deliverInput); the commands they start are seen by the dispatcher.
#include "commands/windowinput.h"
#include "shared/plottervalues.h"

#include "commands/commandrunner.h"
#include "commands/dispatcher.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "commands/menufile.h"
#include "commands/menuitems.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/keytranslation.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "plot/testplot.h"
#include "render/statusbar.h"
#include "render/bitmapoverlay.h"
#include "render/redraw.h"
#include "render/rulers.h"
#include "shared/view.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"
#include "support/selectionframepixels.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace commands;
using platform::InputEvent;

// Commands in the order they reached the dispatch function, nested ones after the command they
// started in. SetUp empties the list, and tests clear it again between cases so that a comparison
// covers one case.
std::vector<int16_t> dispatched;
// Optional body for a recorded command: it runs while the command counts as running and may set
// the result. The tests store lambdas here that refer to their own locals, so SetUp drops what an
// earlier test left.
std::function<void(int16_t, int16_t&)> duringCommand;
// Stands in for dispatchCommand, so no real operation runs. The number is recorded before the body
// is called, which puts an outer command ahead of those its body starts.
void recordingDispatch(int16_t command, int16_t& result) {
    dispatched.push_back(command);
    if (duringCommand) duringCommand(command, result);
}

constexpr int shiftKey = platform::modifierShift, ctrl = platform::modifierCtrl, alt = platform::modifierAlt;

// Keys and characters are separate events: keyDown carries a key code with its modifiers, typed()
// a character. A test picks the one its handler listens to, such as keyDown for F6 and typed for
// Enter.
void keyDown(int key, int shift = 0) {
    platform::deliverInput(platform::pressedKey(key, shift));
}
void typed(int character) {
    platform::deliverInput(platform::typedKey(character));
}
// The release event names no key, so the handler cannot tell which one went up.
void released() {
    platform::deliverInput(platform::releasedKey());
}
void canvas(InputEvent::Kind kind, int button, double x, double y) {
    platform::deliverInput(platform::mouseAt(kind, button, x, y));
}

class WindowInput : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        dispatched.clear();
        duringCommand = nullptr;
        dispatchFunction = recordingDispatch;
    }
    // Runs the steps inside a command, as the command's polling loop would see them.
    void whileACommandRuns(const std::function<void()>& steps) {
        // The number check keeps the steps from running again when they start commands of their
        // own, as Ctrl+Q does with 20001. Any body set before is replaced, and none is left
        // afterwards, because this lambda refers to the parameter.
        duringCommand = [&](int16_t command, int16_t&) {
            if (command != 5) return;
            steps();
        };
        runCommand(5);
        duringCommand = nullptr;
    }
    // One figure, selected.
    static void select() {
        qmtest::layOutline();
        // A marker row and two points fill rows 7 to 9. The selection entry below names the first
        // and last of these rows, so the two places must change together.
        qmtest::putRows(7, {{-2, 2}, {10, 10}, {60, 60}});
        store::recountUsedRows();
        edit::selectionList[0] = {7, 9};
        edit::selektet = 1;
        edit::aantalfiguren = 1;
    }
};

// ---- Keys while a command runs

TEST_F(WindowInput, WhileACommandRunsKeysOnlyFillTheMailboxButTheAnyTimeOnes) {
    struct Seen {
        int16_t code;
        std::string text;
    };
    std::vector<Seen> seen;
    // Copies code and text at once, since the next event overwrites both.
    auto look = [&] { seen.push_back({lastKeyCode, lastKeyText}); };
    bool checked = false;
    editMode = editSelect;
    whileACommandRuns([&] {
        // The character is recorded without regard to case: 'a' and 'A' both give code 97 and text
        // "A". The Shift key and the arrow change the code but leave the text of the last
        // character standing.
        typed('a');
        look();
        keyDown(platform::vkShift, shiftKey);
        look();
        typed('A');
        look();
        // Shift turns the recorded arrow code negative: left is 37, so -37 is expected.
        keyDown(platform::vkLeft, shiftKey);
        look();
        // When idle F6 would start command 49. Its absence from the dispatched list below shows
        // that it starts nothing here.
        keyDown(platform::vkF1 + 5); // F6
        keyDown(platform::vkDelete); // no selection: only recorded
        look();
        released();
        look();
        // A release normally sets the code to 0, as the look before shows. Esc is kept, so a
        // command's polling loop can still find it after the key has gone up.
        typed(27);
        released(); // Esc stays
        look();
        keyDown('Q', ctrl);
        keyDown('C', alt);
        keyDown('B', alt);
        // The drawing check does not pass through the dispatch function, so it leaves no number in
        // the list. The refresh counter is what shows that it ran.
        const int32_t refreshes = statusBarRefreshes;
        keyDown('E', ctrl | shiftKey); // the drawing check, which ends refreshing the status bar
        checked = statusBarRefreshes > refreshes;
    });
    // One entry for each look(), in order. The text after a release is one character of value 0,
    // not an empty string, hence the constructor with a count.
    const std::vector<std::pair<int16_t, std::string>> expected = {{97, "A"},
                                                                   {205, "A"},
                                                                   {97, "A"},
                                                                   {-37, "A"},
                                                                   {202, "A"},
                                                                   {0, std::string(1, '\0')},
                                                                   {27, std::string(1, 27)}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].code, expected[i].first) << i;
        EXPECT_EQ(seen[i].text, expected[i].second) << i;
    }
    EXPECT_EQ(lastKeyAscii, 27);
    // The outer 5 comes first, then Ctrl+Q, Alt+C and Alt+B in the order pressed.
    EXPECT_EQ(dispatched, (std::vector<int16_t>{5, 20001, 20000, 10050}));
    EXPECT_TRUE(checked);
    EXPECT_EQ(commandRunning, 0);
}

// A command started by a key at any time runs inside the running one: the window comes back only
// when the outer one ends, and a Delete waits for that end rather than taking rows away under it.
TEST_F(WindowInput, NestedCommandsLeaveTheWindowBusyAndDeleteWaitsForTheRunningCommand) {
    select();
    editMode = editSelect;
    std::vector<int16_t> runningAfterNested;
    whileACommandRuns([&] {
        keyDown('Q', ctrl);
        // commandRunning is -1 while a command runs and 0 when idle. Reading it after the nested
        // command has returned shows that the inner end did not reset it.
        runningAfterNested.push_back(commandRunning);
        EXPECT_FALSE(filemenu.enabled);
        // Two presses while busy lead to a single 62 once command 5 has ended: the wait is a flag
        // in effect, not a count.
        keyDown(platform::vkDelete);
        keyDown(platform::vkDelete);
        EXPECT_EQ(dispatched, (std::vector<int16_t>{5, 20001}));
    });
    EXPECT_EQ(runningAfterNested, std::vector<int16_t>{-1});
    EXPECT_EQ(dispatched, (std::vector<int16_t>{5, 20001, 62}));
    EXPECT_EQ(commandRunning, 0);
    EXPECT_TRUE(filemenu.enabled);
    EXPECT_EQ(commandDepth, 0);

    // A command whose dialog holds the window is no level: its follow-up gives the window back,
    // and only then does a Delete typed meanwhile run.
    dispatched.clear();
    // Only command 1 reports that its dialog holds the window. Its follow-up 1001 keeps an
    // ordinary result and so can end the busy state.
    duringCommand = [](int16_t command, int16_t& result) {
        if (command == 1) result = resultDialogHolds;
    };
    runCommand(1);
    keyDown(platform::vkDelete);
    // runCommand(1) has returned, yet the window still counts as busy, which is why the Delete
    // above has not run.
    EXPECT_EQ(commandRunning, -1);
    runCommand(1001);
    EXPECT_EQ(dispatched, (std::vector<int16_t>{1, 1001, 62}));
    EXPECT_EQ(commandRunning, 0);

    // Idle, Delete runs at once; in a drawing tool it only records.
    dispatched.clear();
    // The figure is still selected, because the recording dispatch removes no rows, and the select
    // tool is still set. Both are needed for Delete to start 62.
    keyDown(platform::vkDelete);
    editMode = 2;
    keyDown(platform::vkDelete);
    EXPECT_EQ(dispatched, std::vector<int16_t>{62});
    EXPECT_EQ(lastKeyCode, 202);
}

// ---- Keys when idle

TEST_F(WindowInput, IdleFunctionKeysEnterAndTheThornStartTheirCommands) {
    struct Case {
        const char* what;
        std::function<void()> keys;
        std::vector<int16_t> commands;
    };
    // Function keys are counted from F1, so Fn is f + n - 1: F6 is f + 5 and F12 is f + 11.
    const int f = platform::vkF1;
    // The order matters: the first case needs a state in which no command has run yet, and then
    // Enter gives 0. Once a case has run a command, Enter repeats that one, as the last case shows
    // with 66.
    const Case cases[] = {
        {"Enter before any command", [] { typed(13); }, {0}},
        {"F6 plots", [f] { keyDown(f + 5); }, {49}},
        {"F7 and F9 open", [f] { keyDown(f + 6), keyDown(f + 8); }, {1, 1}},
        {"F8 runs a number without an entry", [f] { keyDown(f + 7); }, {1000}},
        {"F10 saves", [f] { keyDown(f + 9); }, {8}},
        {"F11 restores a backup, F12 makes one", [f] { keyDown(f + 10), keyDown(f + 11); }, {10002, 10001}},
        {"F6 with Shift does nothing", [f] { keyDown(f + 5, shiftKey); }, {}},
        {"a thorn of either case rotates the bitmap", [] { typed(0xFE), typed(0xDE); }, {10050, 10050}},
        {"Enter repeats the last command", [] { runCommand(66), typed(13); }, {66, 66}},
    };
    for (const Case& c : cases) {
        dispatched.clear();
        c.keys();
        EXPECT_EQ(dispatched, c.commands) << c.what;
    }
}

TEST_F(WindowInput, ArrowsNudgeTheSelectionInTheSelectToolAndStayForOtherTools) {
    struct Case {
        int16_t tool;
        int key, shift;
        std::vector<int16_t> codesSeen; // lastKeyCode as command 350 found it
        int16_t left;
    };
    // In the select tool the key code is raised by 500, or by 600 with Shift alone: left is 37,
    // giving 537 and 637. Ctrl with Shift counts as Ctrl, so down, 40, gives 540. The other tool
    // keeps the plain code, negative with Shift, and starts no command 350.
    const Case cases[] = {
        {editSelect, platform::vkLeft, shiftKey, {637}, 0},
        {editSelect, platform::vkLeft, 0, {537}, 0},
        {editSelect, platform::vkPageUp, ctrl, {533}, 0},
        {editSelect, platform::vkDown, ctrl | shiftKey, {540}, 0},
        {1, platform::vkRight, 0, {}, 39},
        {1, platform::vkRight, shiftKey, {}, -39},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> seen;
        duringCommand = [&](int16_t command, int16_t&) {
            // The code has to be read inside the command, because it is back at 0 by the time the
            // key event returns.
            if (command == 350) seen.push_back(lastKeyCode);
        };
        editMode = c.tool;
        keyDown(c.key, c.shift);
        EXPECT_EQ(seen, c.codesSeen) << c.key << " " << c.shift;
        EXPECT_EQ(lastKeyCode, c.left) << c.key << " " << c.shift;
        released();
        EXPECT_EQ(lastKeyCode, 0);
    }
}

TEST_F(WindowInput, EscReturnsToTheSelectToolOrStartsTheSelectLoop) {
    // With the select tool and nothing selected, Esc starts command 301. With a figure selected,
    // the next part shows that it starts nothing and keeps the selection.
    editMode = editSelect;
    keyDown(platform::vkEscape);
    EXPECT_EQ(dispatched, std::vector<int16_t>{301});

    dispatched.clear();
    select();
    keyDown(platform::vkEscape);
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(edit::selektet, 1);

    // The frame is drawn on an emptied canvas, so finding it absent later means that Esc removed
    // it. From a drawing tool Esc also drops the selection and returns to the select tool, without
    // a command.
    platform::tekening.clear();
    qmtest::placeSelectionFrame(100, 100, 200, 150);
    edit::drawSelectionFrame(0);
    editMode = 3;
    keyDown(platform::vkEscape);
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(editMode, editSelect);
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::aantalfiguren, 0);
    EXPECT_EQ(qmtest::frameOnCanvas(), qmtest::FrameOnCanvas::absent);
    EXPECT_EQ(toolPictures[0].borderStyle, 1); // the select tool's button shows as chosen
}

TEST_F(WindowInput, AShortCutWrittenInUpperCaseFiresForBothCasesOneInLowerCaseForNeither) {
    // A menu line ends in the shortcut letter, an apostrophe and the command number, so "X'13"
    // ties X to command 13.
    for (const char* line : {"Window zoom             X'13", "Whatever                y'14"}) {
        std::string l = line;
        int16_t n = 0;
        parseMenuLine(l, n);
    }
    for (int c : {'x', 'X', 'y', 'Y'})
        typed(c);
    // The two 13s come from 'x' and 'X'. The entry written with a small y would have given 14 and
    // fires for neither case.
    EXPECT_EQ(dispatched, (std::vector<int16_t>{13, 13}));
    EXPECT_EQ(lastMenuCaption, "ShortCut command X");
}

// ---- Reopening the last menu item

TEST_F(WindowInput, SpaceAndShiftOneOpenTheMenuItemTheyName) {
    std::vector<MenuItemPlace> opened;
    // The hook's lambda captures nothing and reaches this run's list through the static pointer,
    // which is set anew on the next line.
    static std::vector<MenuItemPlace>* record = nullptr;
    record = &opened;
    mainWindowHooks.openMenuItem = [](int16_t menu, int16_t item, int16_t sub) {
        record->push_back({menu, item, sub});
    };
    struct Case {
        int16_t position;
        MenuItemPlace place;
    };
    // Below 1000 a position is menu * 20 + item: 44 is menu 2, item 4, and sub -1 means no
    // submenu. 1010 to 1019 are entries 0 to 9 of item 12 in menu 0. From 2000 the thousands less
    // 2 give the entry and the rest names the submenu: 5016 is entry 3 of the submenu 16, at menu
    // 1, item 4. 190 would be menu 9 and yields menu -1, no place.
    const Case cases[] = {
        {0, {0, 0, -1}},    {9, {0, 9, -1}},   {44, {2, 4, -1}},  {170, {8, 10, -1}}, {1010, {0, 12, 0}},
        {1019, {0, 12, 9}}, {2016, {1, 4, 0}}, {5016, {1, 4, 3}}, {3009, {2, 6, 1}},  {2004, {3, 1, 0}},
        {7008, {3, 2, 5}},  {4005, {3, 3, 2}}, {3007, {5, 2, 1}}, {190, {-1, 0, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menuItemPlaceOf(c.position), c.place) << c.position;
        lastMenuPosition = c.position;
        opened.clear();
        typed(' ');
        // A place with menu -1 must not reach the hook at all, so the expected list is empty for
        // it.
        EXPECT_EQ(opened,
                  c.place.menu < 0 ? std::vector<MenuItemPlace>{} : std::vector<MenuItemPlace>{c.place})
            << c.position;
    }
    opened.clear();
    // The last position set was 190, which names no place, so the item opened here comes from the
    // key itself.
    keyDown('1', shiftKey);
    EXPECT_EQ(opened, (std::vector<MenuItemPlace>{{3, 3, 0}}));
    EXPECT_TRUE(dispatched.empty());
}

// ---- The canvas's mouse

TEST_F(WindowInput, ACanvasPressStartsTheToolsCommandWhenIdleAndOnlyRecordsWhileACommandRuns) {
    // Indexed by the tool number, 0 to 6. Tool 7 has no command, so its press adds nothing, while
    // button 4 gives 4444 whatever the tool. The button going up starts nothing.
    const std::vector<int16_t> toolCommands = {300, 23, 57, 66, 20, 90, 69};
    for (int16_t tool = 0; tool <= 7; ++tool) {
        editMode = tool;
        dispatched.clear();
        canvas(InputEvent::mouseDown, 1, 10.4, 20.6);
        canvas(InputEvent::mouseUp, 1, 10.4, 20.6);
        canvas(InputEvent::mouseDown, 4, 11, 21);
        const std::vector<int16_t> expected =
            tool < 7 ? std::vector<int16_t>{toolCommands[static_cast<size_t>(tool)], 4444}
                     : std::vector<int16_t>{4444};
        EXPECT_EQ(dispatched, expected) << tool;
    }
    editMode = editSelect;
    whileACommandRuns([] { canvas(InputEvent::mouseDown, 2, 30.5, 40.5); });
    // Still the outer command: the press inside it started nothing and only filled the mouse
    // fields checked below.
    EXPECT_EQ(dispatched.back(), 5);
    EXPECT_EQ(mouseButton, 2);
    EXPECT_EQ(mouseX, 30); // whole pixels, a half to even
    EXPECT_EQ(mouseY, 40);
}

TEST_F(WindowInput, AMoveKeepsTheCursorLabelsInTheDisplayUnitWithYUpward) {
    render::zoom = 2;
    render::offX = 10;
    render::offY = 400;
    store::unitCm = 0.1f;
    startup::displayUnitFactor = 1; // cm
    // x is (110 - 10) / 2 = 50 units, at 0.1 cm each 5 cm; y is (400 - 200) / 2 = 100 units, so 10
    // cm. The captions are padded with blanks to ten characters.
    canvas(InputEvent::mouseMove, 0, 110, 200);
    EXPECT_EQ(cursorlabelx.caption, "x=5       ");
    EXPECT_EQ(cursorlabely.caption, "y=10      ");
    startup::displayUnitFactor = 0.1f; // mm
    // Half a unit on either axis is 0.05 cm, which is 0.5 in mm.
    canvas(InputEvent::mouseMove, 1, 11, 399);
    EXPECT_EQ(cursorlabelx.caption, "x=0.5     ");
    EXPECT_EQ(cursorlabely.caption, "y=0.5     ");
    EXPECT_EQ(mouseButton, 1);

    // A pending layout redraw happens once, at the next move.
    redrawPending = 1;
    const int32_t redraws = render::redrawCanvasCalls;
    canvas(InputEvent::mouseMove, 0, 12, 12);
    canvas(InputEvent::mouseMove, 0, 13, 13);
    EXPECT_EQ(render::redrawCanvasCalls, redraws + 1);
}

TEST_F(WindowInput, ScrollBarsPanTheViewAndTheNextMoveRedrawsAndPutsTheCursorBack) {
    render::zoom = 2;
    tekeningxScroll.min = 0;
    tekeningxScroll.max = 101; // middle 50.5: 50, a half to even
    tekeningxScroll.value = 30;
    tekeningyScroll.min = 10;
    tekeningyScroll.max = 90;
    tekeningyScroll.value = 10; // at its end
    // The scripted cursor is in screen pixels: the window's place converted from twips, plus the
    // canvas origin, plus the point (200, 100) that the move below reports. The two must agree for
    // the check that the cursor is put back.
    platform::scriptedCursorX = mainWindowLeft / twipsPerPixel + canvasOriginX + 200;
    platform::scriptedCursorY = mainWindowTop / twipsPerPixel + canvasOriginY + 100;
    canvas(InputEvent::mouseMove, 0, 200, 100);
    const std::string labelX = cursorlabelx.caption, labelY = cursorlabely.caption;
    const int32_t redraws = render::redrawCanvasCalls;

    tekeningxScroll_Change();
    // The value is mirrored about the middle and scaled: (2 * 50 - 30) * 2 = 140. An unrounded
    // middle of 50.5 would give 142.
    EXPECT_FLOAT_EQ(render::offX, 2 * 100 - 2 * 30);
    // The x handler sets both offsets and first moves the y bar off its lower end, from 10 to 11,
    // so offY below is reckoned with 11.
    EXPECT_EQ(tekeningyScroll.value, 11);
    EXPECT_FLOAT_EQ(render::offY, 2 * 100 - 2 * 11 + render::canvasHeight);
    EXPECT_TRUE(filemenu.enabled);
    // The handler only notes that a redraw is due. The redraw count stays as it was until the
    // mouse next moves.
    EXPECT_EQ(scrollRedrawPending, 1);
    EXPECT_EQ(render::redrawCanvasCalls, redraws);

    tekeningyScroll.value = 90;
    tekeningyScroll_Change();
    EXPECT_FLOAT_EQ(render::offY, 2 * 100 - 2 * 90 + render::canvasHeight);
    EXPECT_FLOAT_EQ(render::offX, 2 * 100 - 2 * 30);

    // The first move redraws and puts the cursor back, labels kept; the next one updates them.
    platform::scriptedCursorX += 50;
    canvas(InputEvent::mouseMove, 0, 250, 100);
    EXPECT_EQ(render::redrawCanvasCalls, redraws + 1);
    EXPECT_EQ(scrollRedrawPending, 0);
    EXPECT_DOUBLE_EQ(platform::scriptedCursorX, mainWindowLeft / twipsPerPixel + canvasOriginX + 200);
    EXPECT_EQ(cursorlabelx.caption, labelX);
    EXPECT_EQ(cursorlabely.caption, labelY);
    canvas(InputEvent::mouseMove, 0, 250, 100);
    EXPECT_NE(cursorlabelx.caption, labelX);

    // While a command runs (the File menu off) a change does nothing.
    filemenu.enabled = false;
    // If this were taken up, offX would become (100 - 70) * 2 = 60. It stays at 140 and no redraw
    // is noted.
    tekeningxScroll.value = 70;
    tekeningxScroll_Change();
    EXPECT_FLOAT_EQ(render::offX, 2 * 100 - 2 * 30);
    EXPECT_EQ(scrollRedrawPending, 0);
}

TEST_F(WindowInput, TheCursorTicksFollowTheMouseOnShownRulersOnly) {
    render::xlineaalbox.reset(300, 20);
    render::ylineaalbox.reset(22, 300);
    // Under the xor pen, drawing a tick a second time restores the pixels below it. The check that
    // the old tick at 40 has gone rests on this.
    for (platform::Canvas* c : {&render::xlineaalbox, &render::ylineaalbox})
        c->drawMode = platform::drawModeXorPen;
    // Copies of the empty rulers, to compare single pixels with. The tick on the x ruler stands at
    // the mouse's x, the one on the y ruler at its y.
    const platform::Canvas blankX = render::xlineaalbox, blankY = render::ylineaalbox;
    showRulers = 1;
    canvas(InputEvent::mouseMove, 0, 40, 50);
    EXPECT_NE(render::xlineaalbox.getPixel(40, 5), blankX.getPixel(40, 5));
    EXPECT_NE(render::ylineaalbox.getPixel(5, 50), blankY.getPixel(5, 50));
    canvas(InputEvent::mouseMove, 0, 60, 70);
    EXPECT_EQ(render::xlineaalbox.getPixel(40, 5), blankX.getPixel(40, 5)); // the old ticks went
    EXPECT_NE(render::xlineaalbox.getPixel(60, 5), blankX.getPixel(60, 5));
    EXPECT_EQ(render::rulerCursorMarkX, 60);
    EXPECT_EQ(render::rulerCursorMarkY, 70);

    showRulers = 0;
    const platform::Canvas shownX = render::xlineaalbox;
    canvas(InputEvent::mouseMove, 0, 80, 90);
    EXPECT_EQ(qmtest::paintedPixels(render::xlineaalbox), qmtest::paintedPixels(shownX));
    // With the rulers hidden the remembered mark stays at 60 too, in step with the tick still
    // drawn there.
    EXPECT_EQ(render::rulerCursorMarkX, 60);
}

TEST_F(WindowInput, ALeftDragPlacesTheTestFigureInsideThePanelAndThePlate) {
    render::zoom = 1;
    render::offX = 0;
    render::offY = 400;
    store::unitCm = 0.1f; // 1.1 cm is 11 units
    plot::plotterResolution = 400;
    plot::panelSizeX = 400 * 30; // a 30 cm panel: 300 units
    plot::panelSizeY = 400 * 100;
    store::workAreaLength = 1000;
    store::workAreaWidth = 200;
    plot::DISKPLOT = 0;
    plot::testPlotPlacing = 1;
    plot::testPlotX = plot::testPlotY = 20;
    platform::tekening.drawMode = platform::drawModeXorPen; // as the plot command shows it first
    // Draws the outline at (20, 20) before the first move. Each move takes the old outline away by
    // drawing it again, so without this one the first move would leave a stray outline behind.
    plot::plotTestPlot(-7);
    platform::tekening.drawMode = platform::drawModeCopyPen;
    struct Case {
        double x, y;
        int16_t placedX, placedY;
    };
    // y is 400 less the mouse's y. The figure is 11 units in size, so x stops at 300 - 11 = 289
    // for the panel and y at 200 - 11 = 189 for the plate. Points too low or outside, such as (1,
    // 1) and (-50, -100), are raised to 3.
    const Case cases[] = {{100, 300, 100, 100}, {900, 100, 289, 189}, {1, 399, 3, 3}, {-50, 500, 3, 3}};
    for (const Case& c : cases) {
        canvas(InputEvent::mouseMove, 1, c.x, c.y);
        EXPECT_EQ(plot::testPlotX, c.placedX) << c.x;
        EXPECT_EQ(plot::testPlotY, c.placedY) << c.y;
    }
    EXPECT_EQ(plot::testplotformFocusCalls, 4);
    // The move draws with the xor pen and must put the canvas's own mode back.
    EXPECT_EQ(platform::tekening.drawMode, platform::drawModeCopyPen);
    // The outline of the last place is on the canvas, and moving on removes it.
    const platform::Canvas withOutline = platform::tekening;
    canvas(InputEvent::mouseMove, 2, 100, 300); // the right button places nothing
    EXPECT_EQ(plot::testPlotX, 3);
    // Drawing the outline once more at the last place cancels it. An empty canvas then shows that
    // none of the four moves left anything behind, and the copy taken before shows that there was
    // an outline to cancel.
    platform::tekening.drawMode = platform::drawModeXorPen;
    plot::plotTestPlot(-7);
    EXPECT_FALSE(qmtest::paintedPixels(withOutline).empty());
    EXPECT_TRUE(qmtest::paintedPixels().empty());
}

TEST_F(WindowInput, IdleInTheSelectToolThePointerFollowsTheHandleUnderIt) {
    render::zoom = 1;
    render::offX = 0;
    render::offY = 400;
    qmtest::layOutline(); // the plate from (0.1, 0.1) to its length and width
    const store::Row bottomLeft = store::rowAt(2);
    render::bitmapPath = "scan.bmp";
    render::bitmapScale = 1;
    render::bitmapOriginX = 100;
    render::bitmapOriginY = 100;
    render::Masterpicture.reset(50, 40);
    struct Case {
        double x, y;
        CanvasPointer pointer;
    };
    // The bitmap covers drawing points (100, 100) to (150, 140), and the canvas's y is 400 less
    // the drawing's. The second to fourth cases are thus its lower left, upper right and lower
    // right corners, the first the plate's corner. The last point, (130, 70), lies below the
    // bitmap.
    const Case cases[] = {
        {bottomLeft.x + 2, 400 - bottomLeft.y - 2, CanvasPointer::resizeNeSw}, // 903
        {100 + 3, 400 - 100 + 3, CanvasPointer::fourWay},                      // 803
        {150, 400 - 140, CanvasPointer::resizeNeSw},                           // 802
        {150, 400 - 100, CanvasPointer::resizeNwSe},                           // 805
        {130, 330, CanvasPointer::arrow},
    };
    editMode = editSelect;
    for (const Case& c : cases) {
        // Set to a shape that no case expects, so the move has to change it even where the arrow
        // is wanted.
        tekeningPointer = CanvasPointer::crossHair;
        canvas(InputEvent::mouseMove, 0, c.x, c.y);
        EXPECT_EQ(tekeningPointer, c.pointer) << c.x << "," << c.y;
    }
    // A button held, a drawing tool or a running command leave the pointer alone.
    tekeningPointer = CanvasPointer::crossHair;
    // At (103, 303) the idle select tool gave the four-way pointer, so the unchanged cross-hair is
    // due to the button and then to the tool, not to the place.
    canvas(InputEvent::mouseMove, 1, 103, 303);
    editMode = 2;
    canvas(InputEvent::mouseMove, 0, 103, 303);
    EXPECT_EQ(tekeningPointer, CanvasPointer::crossHair);
    editMode = editSelect;
    whileACommandRuns([] {
        // Set inside the command, so that whatever its start does to the pointer has no part in
        // the check.
        tekeningPointer = CanvasPointer::crossHair;
        canvas(InputEvent::mouseMove, 0, 103, 303);
        EXPECT_EQ(tekeningPointer, CanvasPointer::crossHair);
    });
}

// ---- Outside the canvas and the window

TEST_F(WindowInput, ClicksOutsideTheCanvasReachTheCommandAndTheRulerCornerPlacesTheOrigin) {
    outsideCanvas_Click();
    EXPECT_EQ(mouseButton, clickOutsideCanvas);
    platform::deliverInput(platform::clickOutsideCanvas());
    EXPECT_EQ(mouseButton, clickOutsideCanvas);

    // The clicks above left the outside-click mark in mouseButton. Command 4445 must find 0 there,
    // or it could take that old click for its own input.
    int16_t buttonSeen = -1;
    duringCommand = [&](int16_t command, int16_t&) {
        if (command == 4445) buttonSeen = mouseButton;
    };
    lineaalmovebox_MouseDown();
    EXPECT_EQ(dispatched, std::vector<int16_t>{4445});
    EXPECT_EQ(buttonSeen, 0);
    // This replaces the body set above. Inside a running command the ruler corner acts as a plain
    // click outside: it sets the mark and starts no second 4445.
    whileACommandRuns([] {
        lineaalmovebox_MouseDown();
        EXPECT_EQ(mouseButton, clickOutsideCanvas);
        outsideCanvas_Click();
        EXPECT_EQ(mouseButton, clickOutsideCanvas);
    });
    EXPECT_EQ(dispatched, (std::vector<int16_t>{4445, 5}));

    activeFormId = 5;
    Form_Activate();
    EXPECT_EQ(activeFormId, 1);
}

TEST_F(WindowInput, ClosingTheWindowAsksThroughCommandNineAndCancelKeepsItOpen) {
    dispatchFunction = dispatchCommand; // closing goes to the dispatcher directly
    // Static because the replacement operation below captures nothing. A static keeps its value
    // between runs in one process, so the count is set to 0 again below.
    static int16_t answer = 0;
    static int asked = 0;
    asked = 0;
    // Puts a scripted answer in place of the real operation of command 9, while the dispatcher
    // still finds and calls the entry in its usual way.
    findCommandEntry(9)->operation = [](CommandCall& call) {
        ++asked;
        call.result = answer;
    };
    // Closing must leave the last command alone, so that after a cancelled close Enter still
    // repeats 66.
    lastCommand = 66;
    answer = resultStayed;
    // True means that the window stays open: resultStayed from command 9 gives true, 0 lets it
    // close.
    EXPECT_TRUE(Form_Unload());
    answer = 0;
    EXPECT_FALSE(Form_Unload());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(lastCommand, 66);
    EXPECT_EQ(commandRunning, 0);
    // Once the program is on its way out, closing goes ahead without the question, so the count
    // stays at 2.
    activeFormId = exitingFormId;
    EXPECT_FALSE(Form_Unload());
    EXPECT_EQ(asked, 2);
}

} // namespace
