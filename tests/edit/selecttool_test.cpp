// The select tool with scripted input on a 640 x 480 canvas at zoom 1 (canvas y = 480 - drawing
// y): clicks, Shift, the click and drag thresholds, the window, re-select, the edge scan and
// deleting.
#include "edit/selecttool.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/rubberband.h"
#include "commands/windowinput.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "edit/selectiondrag.h"
#include "edit/windowselect.h"
#include "platform/canvas.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/textlines.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using edit::SelectionEntry;
using qmtest::dragTo;
using qmtest::releaseAt;
using qmtest::script;
using store::Row;

constexpr int16_t shiftHeld = 205;

class SelectTool : public qmtest::SelectionDragTest {
  protected:
    // Three lines: A rows 7..9 on canvas (100, 380)-(150, 380), B rows 10..12 on (300, 380)-
    // (350, 380), C rows 13..15 on (500, 180)-(550, 180).
    static void layThreeLines() {
        qmtest::putRows(7, {{-2, 2}, {100, 100}, {150, 100}});
        qmtest::putRows(10, {{-2, 2}, {300, 100}, {350, 100}});
        qmtest::putRows(13, {{-2, 2}, {500, 300}, {550, 300}});
        store::recountUsedRows();
    }
    // A press at (x, y), the scripted steps after it, and the loop with Shift held or not.
    static void press(int16_t x, int16_t y, std::initializer_list<qmtest::Step> steps, bool shift = false) {
        commands::mouseButton = 1;
        commands::mouseX = x, commands::mouseY = y;
        commands::lastKeyCode = shift ? shiftHeld : 0;
        script(steps);
        edit::selectionMouseLoop(0);
    }
    static void click(int16_t x, int16_t y, bool shift = false) { press(x, y, {releaseAt(x, y)}, shift); }
    static std::vector<SelectionEntry> entries() {
        return {edit::selectionList.begin(), edit::selectionList.begin() + edit::aantalfiguren};
    }
};

TEST_F(SelectTool, ClicksPickTheNearestFigureAndShiftAddsOrRemovesIt) {
    layThreeLines();
    struct Case {
        int16_t x, y;
        bool shift;
        std::vector<SelectionEntry> selected;
        int16_t state;
    };
    const Case cases[] = {
        {103, 382, false, {{7, 9}}, 1},
        {302, 379, true, {{7, 9}, {10, 12}}, 1},
        {152, 381, true, {{10, 12}}, 1},
        {505, 182, false, {{13, 15}}, 1},
        {548, 178, true, {}, 0},
    };
    for (const Case& c : cases) {
        click(c.x, c.y, c.shift);
        EXPECT_EQ(entries(), c.selected) << c.x;
        EXPECT_EQ(edit::selektet, c.state) << c.x;
        EXPECT_EQ(edit::selRowTotal, 2 * static_cast<int32_t>(c.selected.size())) << c.x;
        EXPECT_EQ(commands::lastKeyCode, 0);
    }
    EXPECT_EQ(edit::pickedRow, 13);
    EXPECT_EQ(commands::selXlabel.caption, "");
}

TEST_F(SelectTool, TheReleaseWaitEndsAtTheKeyUpOrWhenTheMainWindowLosesTheFocus) {
    // A key held at the end of a click: the tool waits for its key-up. When the window loses the
    // focus (another window took it) the key-up goes there, and the loss of focus ends the wait.
    platform::idlePumpLimit = 50;
    for (bool focusLost : {false, true}) {
        layThreeLines();
        int16_t seenInTheWait = 0;
        QTimer keyGoes;
        QObject::connect(&keyGoes, &QTimer::timeout, [&] {
            if (!platform::inputScript.empty() || seenInTheWait != 0) return;
            seenInTheWait = commands::lastKeyCode;
            if (focusLost)
                commands::Form_Deactivate();
            else
                platform::deliverInput(platform::releasedKey('A'));
        });
        keyGoes.start(0);
        press(103, 382,
              {{qmtest::cursorOnCanvas(103, 382), platform::pressedKey('A'), platform::typedKey('a')},
               releaseAt(103, 382)});
        EXPECT_EQ(seenInTheWait, 'a') << focusLost;
        EXPECT_EQ(entries(), (std::vector<SelectionEntry>{{7, 9}})) << focusLost;
        EXPECT_EQ(commands::lastKeyCode, 0) << focusLost;
    }
}

TEST_F(SelectTool, APressIsAClickUntilItMovesPastItsSlack) {
    // Inside the frame 1 pixel is a click, 2 move the selection; outside 4 is a click, 5 a window.
    layThreeLines();
    click(103, 382);
    ASSERT_EQ(entries(), (std::vector<SelectionEntry>{{7, 9}}));
    // A press inside the frame that moves 1 pixel and is released: a click on the same figure.
    press(120, 380, {dragTo(121, 381), releaseAt(121, 381)});
    EXPECT_EQ(store::rowAt(8), (Row{100, 100}));
    // Moving 2 pixels starts the move drag: the line follows the mouse.
    press(120, 380, {dragTo(122, 380), dragTo(140, 370), releaseAt(140, 370)});
    EXPECT_EQ(store::rowAt(8), (Row{120, 110}));
    EXPECT_EQ(entries(), (std::vector<SelectionEntry>{{7, 9}}));
    // Outside: 4 pixels is a click (B picked), 5 a window around C alone.
    press(302, 300, {dragTo(302, 304), releaseAt(302, 304)});
    EXPECT_EQ(entries(), (std::vector<SelectionEntry>{{10, 12}}));
    press(480, 150, {dragTo(485, 155), dragTo(486, 156), dragTo(580, 200), qmtest::nothingHappens(), releaseAt(580, 200)});
    EXPECT_EQ(entries(), (std::vector<SelectionEntry>{{13, 15}}));
    EXPECT_EQ(edit::selektet, 1);
}

TEST_F(SelectTool, AWindowWithShiftTogglesAndACancelledOneKeepsTheSelection) {
    layThreeLines();
    click(103, 382);
    // A window over A and B with Shift: A leaves, B joins.
    press(80, 350, {dragTo(90, 360), dragTo(91, 361), dragTo(400, 400), qmtest::nothingHappens(), releaseAt(400, 400)}, true);
    EXPECT_EQ(entries(), (std::vector<SelectionEntry>{{10, 12}}));
    // Its left edge on canvas x 0: a cancelled drag, the selection stays.
    press(5, 350, {dragTo(0, 360), dragTo(0, 361), dragTo(0, 400), qmtest::nothingHappens(), releaseAt(0, 400)});
    EXPECT_EQ(entries(), (std::vector<SelectionEntry>{{10, 12}}));
    EXPECT_EQ(edit::selektet, 1);
}

TEST_F(SelectTool, AWindowTakesOnlyFiguresStrictlyInsideItUpToTheLimit) {
    // Window (100, 100)-(200, 200) in drawing units: inside, touching the right edge, reaching
    // out at the top, inside again.
    qmtest::putRows(7, {{-2, 2}, {120, 120}, {180, 180}});
    qmtest::putRows(10, {{-2, 2}, {120, 120}, {200, 150}});
    qmtest::putRows(13, {{-2, 2}, {150, 150}, {150, 201}});
    qmtest::putRows(16, {{-2, 2}, {110, 190}, {190, 110}});
    store::recountUsedRows();
    commands::windowRect = {100, 100, 200, 200};
    edit::selectFiguresInWindow(1);
    EXPECT_EQ(entries(), (std::vector<SelectionEntry>{{7, 9}, {16, 18}}));
    // One place left of 32,000: the first figure is taken, then the scan stops with the message.
    edit::selektet = 0;
    edit::aantalfiguren = edit::selectionCapacity - 1;
    commands::windowRect = {100, 100, 200, 200};
    edit::selectFiguresInWindow(1);
    EXPECT_EQ(edit::aantalfiguren, edit::selectionCapacity);
    EXPECT_EQ(edit::selectionList[edit::selectionCapacity - 1], (SelectionEntry{7, 9}));
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "too many figures !!\r\nnot all selected");
}

TEST_F(SelectTool, AFullSelectionTakesNoMoreByShiftClick) {
    layThreeLines();
    click(103, 382);
    std::fill(edit::selectionList.begin() + 1, edit::selectionList.begin() + edit::selectionCapacity,
              SelectionEntry{7, 9});
    edit::aantalfiguren = edit::selectionCapacity;
    click(302, 379, true);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "too many figures !!\r\nNOT added");
    EXPECT_EQ(edit::aantalfiguren, edit::selectionCapacity);
    EXPECT_EQ(edit::selectionList[edit::selectionCapacity], (SelectionEntry{}));
}

TEST_F(SelectTool, ReselectTakesTheLastFirstFigureWhenItsStartIsOnTheCanvas) {
    layThreeLines();
    struct Case {
        SelectionEntry slot0;
        std::vector<SelectionEntry> selected;
    };
    // B's start lies on the canvas; a line starting at canvas x 2 does not (the tool then waits
    // for a press, here Esc); an empty slot 0 ends at once.
    qmtest::putRows(16, {{-2, 2}, {2, 100}, {50, 100}});
    store::recountUsedRows();
    const Case cases[] = {{{10, 12}, {{10, 12}}}, {{16, 18}, {}}, {{0, 0}, {}}};
    for (const Case& c : cases) {
        edit::aantalfiguren = 0;
        edit::selektet = 0;
        edit::selectionList[0] = c.slot0;
        commands::mouseButton = 0;
        if (c.slot0.startRow == 16) script({qmtest::typed(27)});
        edit::selectionMouseLoop(1);
        EXPECT_EQ(entries(), c.selected) << c.slot0.startRow;
        EXPECT_EQ(edit::selektet, c.selected.empty() ? 0 : 1);
    }
}

TEST_F(SelectTool, TheEdgeScanMovesTheClickOntoTheNearbyLine) {
    struct Case {
        const char* name;
        std::vector<std::vector<platform::CanvasPoint>> lines; // closed paths drawn with the pen
        std::vector<platform::CanvasPoint> dots;
        int16_t x, y;
    };
    // Clicks at (200, 200). An octagon run clockwise from its left side stops where the last
    // side (up-left) turns into the first (up); a large one runs out of its 1000 probes first.
    const auto octagon = [](int x0, int y0, int s, int d) {
        return std::vector<platform::CanvasPoint>{{x0, y0},          {x0, y0 - s},         {x0 + d, y0 - s - d},
                                                  {x0 + d + s, y0 - s - d}, {x0 + 2 * d + s, y0 - s},
                                                  {x0 + 2 * d + s, y0}, {x0 + d + s, y0 + d}, {x0 + d, y0 + d},
                                                  {x0, y0}};
    };
    const Case cases[] = {
        {"nothing within 5", {}, {{206, 200}, {200, 194}}, 200, 200},
        {"ring 2 before ring 3, up-right before left", {}, {{202, 198}, {198, 200}, {203, 200}}, 202, 198},
        {"ring 5 up-left", {}, {{195, 195}}, 195, 195},
        {"a right-angle turn", {{{201, 200}, {220, 200}, {220, 211}}}, {}, 220, 201},
        {"small octagon", {octagon(202, 210, 20, 10)}, {}, 202, 209},
        {"octagon past 1000 probes", {octagon(202, 300, 200, 80)}, {}, 202, 198},
    };
    for (const Case& c : cases) {
        platform::tekening.reset(640, 480);
        for (const auto& l : c.lines) platform::tekening.polyline(l);
        for (const auto& p : c.dots) platform::tekening.pset(p.x, p.y, 0);
        commands::mouseX = 200, commands::mouseY = 200;
        edit::scanForFigureEdge();
        EXPECT_EQ(commands::mouseX, c.x) << c.name;
        EXPECT_EQ(commands::mouseY, c.y) << c.name;
    }
}

TEST_F(SelectTool, OfTwoClicksAtOneSpotOneRunsTheEdgeScan) {
    layThreeLines();
    // From (224, 380) A's end (150, 380) is nearest; from the drawn pixel (229, 380) that the
    // scan finds, B's start (300, 380).
    platform::tekening.pset(229, 380, 0);
    click(224, 380);
    EXPECT_EQ(edit::pickedRow, 10);
    click(224, 380);
    EXPECT_EQ(edit::pickedRow, 7);
    click(224, 380);
    EXPECT_EQ(edit::pickedRow, 10);
}

TEST_F(SelectTool, DeleteZeroesTheFiguresAndEmptiesTheirTextLines) {
    layRectangle(100, 100, 200, 150); // box record 7..11, rows 12..17
    layText(20, "AB");                 // rows 20..25, text line 1
    qmtest::putRows(30, {{-2, 2}, {400, 100}, {450, 100}});
    selectFigures({{12, 17}, {20, 25}});
    const int32_t tallyBefore = store::MINDERPUNT;
    int16_t result = 7;
    edit::deleteSelection(result);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(rows(7, 25), std::vector<Row>(19));
    EXPECT_EQ(text::textLineAt(1).text, "");
    EXPECT_EQ(store::MINDERPUNT - tallyBefore, -12); // 6 + 6: the record's 5 rows not counted
    EXPECT_EQ(store::rowAt(31), (Row{400, 100}));
    EXPECT_EQ(edit::aantalfiguren, 0);
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::tekstgeselekteerd, 0);
    // With nothing selected nothing happens.
    store::MINDERPUNT = 0;
    edit::deleteSelection(result);
    EXPECT_EQ(store::MINDERPUNT, 0);
    EXPECT_EQ(store::rowAt(31), (Row{400, 100}));
}

} // namespace

