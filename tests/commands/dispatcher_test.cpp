// The command table and its dispatcher. Invariants stated once: every command number of the
// command families has exactly one entry; a command that records an undo point records it with
// its caption or name, count, row and tag, and only a dropping command's "did nothing" takes it
// back; every command that does not return early ends by showing the main window; a run-time
// error is reported in one box and takes back exactly the command's own changes.
#include "commands/dispatcher.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "commands/menufile.h"
#include "commands/menuitems.h"
#include "shared/palette.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "files/opendrawing.h"
#include "import/postscript/importlog.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/redraw.h"
#include "render/rulers.h"
#include "shared/view.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "support/testenv.h"
#include "support/selectionframepixels.h"
#include "render/pixelplotstate.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using commands::CommandCall;
using commands::dispatchCommand;
using commands::mainWindowShows;
using commands::Operation;
using platform::shownMessages;

// What a replaced operation saw of the tool and the key mailbox.
int16_t seenEditMode = -1;
int16_t seenKeyCode = -1;

void recordToolAndKey(CommandCall&) {
    seenEditMode = commands::editMode;
    seenKeyCode = commands::lastKeyCode;
}

// Records the undo point where the operation is the one to record it, as a working operation
// does.
void doItsWork(CommandCall& call) {
    if (call.entry->undo.when == commands::UndoPoint::When::byOperation) commands::recordUndoPoint(call);
}

void reportNothingDone(CommandCall& call) {
    doItsWork(call);
    call.report = commands::reportNothingDone;
}

void setTheEntrysResult(CommandCall& call) {
    call.result = call.entry->result;
}

void leaveTheResult(CommandCall&) {}

// An operation that changes the drawing and then fails as a division by zero does.
void editThenDivideByZero(CommandCall&) {
    store::drawingRows[9].x = 99;
    vb::intDivide(1, 0);
}

void changeTheViewThenDivideByZero(CommandCall&) {
    render::zoom = 7;
    vb::intDivide(1, 0);
}

// A drawing tool that records its own undo state before it writes, then fails.
void recordEditThenDivideByZero(CommandCall&) {
    std::string caption = "Box";
    store::pushUndoState(caption, 0, 0, 0, 44);
    store::drawingRows[9].x = 99;
    vb::intDivide(1, 0);
}

void setResultThenDivideByZero(CommandCall& call) {
    call.result = commands::resultDialogHolds;
    vb::intDivide(1, 0);
}

// Replaces one entry's operation for the life of the object.
class ReplacedOperation {
  public:
    ReplacedOperation(int16_t command, Operation operation) : entry_(commands::findCommandEntry(command)) {
        EXPECT_NE(entry_, nullptr) << command;
        if (entry_ == nullptr) return;
        saved_ = entry_->operation;
        entry_->operation = operation;
    }
    ~ReplacedOperation() {
        if (entry_ != nullptr) entry_->operation = saved_;
    }

  private:
    commands::CommandEntry* entry_;
    Operation saved_ = commands::notBuiltYet;
};

int16_t dispatch(int16_t command) {
    int16_t result = 0;
    dispatchCommand(command, result);
    return result;
}

class Dispatcher : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        store::newDrawing(0);
        commands::undoWord = "Undo  ";
        commands::redoWord = "Redo  ";
        seenEditMode = seenKeyCode = -1;
    }
    // Every module from its start state again, with a new drawing.
    static void freshDrawing() {
        qmtest::resetAllModules();
        startup::languageTexts.assign(881, std::string());
        store::newDrawing(0);
    }
    // The user's earlier edit: an undo point, then a line whose end is at x.
    static void earlierEdit(float x) {
        std::string caption = "earlier";
        store::pushUndoState(caption, 0, 0, 0, 44);
        qmtest::putRows(7, {{-2, 2}, {10, 10}, {x, 20}});
        store::recountUsedRows();
    }
    static float lineEnd() { return store::drawingRows[9].x; }
};

const std::string fatalErrorText(int command) {
    return "Fatal error 11  Division by zero  in command " + std::to_string(command) +
           "\r\nnow getting last drawing before this error";
}

TEST_F(Dispatcher, EveryCommandOfTheFamiliesHasExactlyOneEntry) {
    const std::vector<int> numbers = {
        // files, program and dialogs
        0, 1, 2, 3, 55, 58, 8, 98, 92, 9, 49, 1001, 1002, 1010, 1011, 1015, 1019, 71, 131, 2122, 7008, 80,
        10001, 81, 10002, 77, 79, 83,
        // view and display
        10, 156, 11, 12, 13, 22, 511, 4, 121, 122, 15, 120, 18, 201, 2004, 3008, 4008, 5008, 10000, 20001, 42,
        5, 16, 56, 123, 2008, 20000,
        // editing
        140, 141, 7, 59, 93, 110, 53, 108, 95, 19, 112, 350, 111, 62, 68, 2009, 3009, 5009, 43, 21, 2111, 401,
        402, 403, 405, 406, 407, 410, 411, 3004, 4004, 5004, 6004, 2005, 4005, 5005, 6008, 119,
        // tools and selection loops
        300, 301, 96, 97, 52, 48, 23, 24, 25, 26, 27, 28, 29, 64, 57, 66, 20, 90, 69,
        // typed settings, measuring line and ruler origin
        3005, 2007, 3007, 10050, 4444, 4445};
    for (int c : numbers) {
        int serving = 0;
        for (const commands::CommandEntry& e : commands::commandTable)
            if ((e.last != 0 && c >= e.first && c <= e.last) ||
                (e.last == 0 && (c == e.first || (e.alias != 0 && c == e.alias))))
                ++serving;
        EXPECT_EQ(serving, 1) << "command " << c;
    }
    for (int c : {4009, 2016, 7004, 8004, 1000, 1009, 1020, 404})
        EXPECT_EQ(commands::findCommandEntry(static_cast<int16_t>(c)), nullptr) << c;
}

TEST_F(Dispatcher, NumberWithoutABranchOnlyShowsTheMainWindow) {
    earlierEdit(30);
    const int16_t slot = store::undoSlot;
    for (int16_t c : {int16_t{4009}, int16_t{2016}, int16_t{0}}) {
        const int32_t shows = mainWindowShows;
        EXPECT_EQ(dispatch(c), 0);
        EXPECT_EQ(mainWindowShows, shows + 1) << c;
    }
    EXPECT_TRUE(commands::mainWindowVisible);
    EXPECT_TRUE(shownMessages.empty());
    EXPECT_EQ(render::redrawCanvasCalls, 0);
    EXPECT_EQ(store::undoSlot, slot);
    EXPECT_EQ(store::undoCaption, "earlier");
    EXPECT_EQ(lineEnd(), 30);
}

TEST_F(Dispatcher, EditingCommandRecordsItsUndoPointWithItsCaptionCountRowAndTag) {
    commands::commandNames[2][0] = "Add drawing ";
    commands::commandNames[3][0] = "Import ";
    commands::commandNames[21][0] = "Paint ";
    commands::commandNames[55][0] = "Import and add ";
    commands::commandNames[110][0] = "Move ";
    commands::commandNames[119][0] = "Text to curves ";
    commands::commandNames[240][0] = "To front ";
    startup::languageTexts[87] = "Align left";
    commands::overlaymenuitem[1].caption = "Swap with overlay";
    commands::bitmapmenuitem[5].caption = "Vectorise";
    // Two selected figures; the first one's start row is taken to the nearest whole row,
    // halves to even: 8.
    qmtest::putRows(8, {{-2, 2}, {10, 10}, {30, 20}, {-2, 2}, {30, 20}, {40, 20}});
    store::recountUsedRows();
    edit::aantalfiguren = 2;
    edit::selectionList[0] = {7.5f, 10};
    edit::selectionList[1] = {11, 13};
    store::overlayEnd = 120;
    store::curRow = 345;
    commands::currentColour = 255;
    platform::fixClock({2024, 5, 6, 10, 0, 1}); // 36,001 s: a third is 12,000.33

    struct Case {
        int16_t command;
        int16_t loadMode;
        const char* caption;
        const char* detail;
    };
    const Case cases[] = {
        {110, 1, "Move ", " 2  8 44"},
        {350, 1, "Move ", " 2  8 88"}, // the nudge: the move's name, a tag of its own
        {2009, 1, "To front ", " 2  8 44"},
        {21, 1, "Paint ", " 2  8 255"},
        {401, 1, "Align left", " 2  8 44"},
        {3004, 1, "Swap with overlay", " 2  120 44"},
        {7008, 1, "Vectorise", " 2  8 44"},
        {119, 1, "Text to curves ", " 12000  345 48"},
        {1001, 2, "Add drawing ", " 2  8 44"},
        {1002, 1, "Import ", " 2  8 44"},
        {1002, 2, "Import and add ", " 2  8 44"},
    };
    for (const Case& c : cases) {
        ReplacedOperation op(c.command, doItsWork);
        files::loadMode = c.loadMode;
        const int16_t before = store::undoSlot;
        dispatch(c.command);
        EXPECT_EQ(store::undoCaption, c.caption) << c.command;
        EXPECT_EQ(store::undoDetail, c.detail) << c.command;
        EXPECT_EQ(store::undoSlot, (before + 1) % store::undoSlotCount) << c.command;
    }
    EXPECT_TRUE(shownMessages.empty());
}

TEST_F(Dispatcher, NothingDoneDropsTheUndoPointOfTheDroppingCommandsOnly) {
    struct Case {
        int16_t command;
        Operation operation;
        const char* undoCaption;
    };
    const Case cases[] = {
        {110, reportNothingDone, "earlier"}, // the move's dialog left empty
        {48, reportNothingDone, "Measure "}, // the measuring tool keeps its point, measured or not
        {110, doItsWork, "Move "},
        {350, reportNothingDone, "Move "}, // the nudge never drops
        {1010, reportNothingDone, "earlier"},
    };
    for (const Case& c : cases) {
        freshDrawing();
        commands::commandNames[1][0] = "Open ";
        commands::commandNames[48][0] = "Measure ";
        commands::commandNames[110][0] = "Move ";
        earlierEdit(30);
        ReplacedOperation op(c.command, c.operation);
        dispatch(c.command);
        EXPECT_EQ(store::undoCaption, c.undoCaption) << c.command;
    }
}

TEST_F(Dispatcher, ToolCommandsRunInTheirToolAndReturnToTheToolBefore) {
    struct Case {
        int16_t command;
        int16_t toolBefore;
        int16_t toolDuring;
        int16_t keyDuring;
        int16_t toolAfter;
    };
    const Case cases[] = {
        {66, commands::editText, commands::editBox, 205,
         commands::editText}, // a box, then the text tool again
        {23, commands::editBox, commands::editPoints, 205, commands::editBox},
        {24, commands::editBox, commands::editPoints, 'b', commands::editBox},
        {64, commands::editBox, commands::editPoints, 'm', commands::editBox},
        {110, commands::editBox, commands::editSelect, 0, commands::editBox}, // the mailbox emptied
        {111, commands::editBox, commands::editSelect, 0, commands::editSelect},
        {96, commands::editBox, commands::editSelect, 205, commands::editSelect},
        {48, commands::editBox, commands::editBox, 205, commands::editBox},
        {300, commands::editBox, commands::editBox, 205, commands::editBox},
    };
    for (const Case& c : cases) {
        ReplacedOperation op(c.command, recordToolAndKey);
        commands::editMode = c.toolBefore;
        commands::lastKeyCode = 205; // Shift held: survives the start of a command
        dispatch(c.command);
        EXPECT_EQ(seenEditMode, c.toolDuring) << c.command;
        EXPECT_EQ(seenKeyCode, c.keyDuring) << c.command;
        EXPECT_EQ(commands::editMode, c.toolAfter) << c.command;
    }
}

TEST_F(Dispatcher, DialogCommandsLeaveTheirResultAndReturnBeforeTheClosingStep) {
    struct Case {
        int16_t command;
        Operation operation;
        int16_t result;
        bool windowShown;
    };
    const Case
        cases[] =
            {
                {1, setTheEntrysResult, 1, false}, // the drawing may go: the open dialog holds the user
                {1, leaveTheResult, 0, true},      // it may not: the window is given back
                {2, leaveTheResult, 1, false},
                {49, leaveTheResult, 1, true}, // the plot dialog gives the window back itself
                {9, setTheEntrysResult, 6, false},
                {9, leaveTheResult, 0, true},
                {8, leaveTheResult, 0, false},
                {71, setTheEntrysResult, 1, false},
                {71, leaveTheResult, 0, false}, // the table editor of several texts
                {2122, leaveTheResult, 1, false},
            };
    for (const Case& c : cases) {
        ReplacedOperation op(c.command, c.operation);
        const int32_t shows = mainWindowShows;
        EXPECT_EQ(dispatch(c.command), c.result) << c.command;
        EXPECT_EQ(mainWindowShows > shows, c.windowShown) << c.command;
    }
}

TEST_F(Dispatcher, ClosingStepOfAnImportFocusesTheImportLogAndBringsTheInfoWindowToTheFront) {
    postscript::impcommentVisible = true;
    startup::infoVisible = true;
    dispatch(1002);
    EXPECT_EQ(postscript::impcommentFocusRequests, 1);
    EXPECT_EQ(mainWindowShows, 1);
    dispatch(10);
    EXPECT_EQ(postscript::impcommentFocusRequests, 1);
}

TEST_F(Dispatcher, RunTimeErrorIsReportedAndTheStateBeforeTheCommandComesBack) {
    commands::commandNames[48][0] = "Measure ";
    earlierEdit(30);
    store::drawingRows[9].x = 40; // a change since the earlier edit's undo point
    ReplacedOperation op(48, editThenDivideByZero);
    EXPECT_EQ(dispatch(48), 0);
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].text, fatalErrorText(48));
    EXPECT_EQ(shownMessages[0].title, "Quillomark");
    EXPECT_EQ(shownMessages[0].buttons, platform::buttonsOk);
    EXPECT_EQ(lineEnd(), 40); // as before command 48, not as before the earlier edit
    EXPECT_EQ(mainWindowShows, 1);
    EXPECT_EQ(commands::figuurmenuItem[1].caption, "Redo  Measure ");
}

TEST_F(Dispatcher, ErrorInACommandThatCannotChangeTheDrawingKeepsTheUsersLastEdit) {
    // View commands and the overlay switch record no undo point: undo would take back the
    // user's previous edit (the line, ending at 30, and its later change to 40). A command that
    // may change the drawing without an undo point (the backup restore) still takes the drawing
    // back to the last recorded state, from before that edit.
    struct Case {
        int16_t command;
        float lineEnd;
    };
    const Case cases[] = {{10, 40}, {201, 40}, {121, 40}, {11, 40}, {81, 0}};
    for (const Case& c : cases) {
        freshDrawing();
        earlierEdit(30);
        store::drawingRows[9].x = 40;
        ReplacedOperation op(c.command, changeTheViewThenDivideByZero);
        dispatch(c.command);
        ASSERT_EQ(shownMessages.size(), 1u) << c.command;
        EXPECT_EQ(shownMessages[0].text, fatalErrorText(c.command));
        EXPECT_EQ(lineEnd(), c.lineEnd) << c.command;
        EXPECT_EQ(mainWindowShows, 1) << c.command;
    }
}

TEST_F(Dispatcher, ErrorInADrawingToolTakesBackOnlyWhatTheToolRecorded) {
    // The shape, point and new-line tools record their undo state themselves: an error before
    // they have recorded it keeps the user's last edit; one after it takes the tool's work back.
    for (int16_t command : {66, 20, 90, 23, 57}) {
        for (Operation operation : {changeTheViewThenDivideByZero, recordEditThenDivideByZero}) {
            freshDrawing();
            earlierEdit(30);
            store::drawingRows[9].x = 40;
            ReplacedOperation op(command, operation);
            dispatch(command);
            ASSERT_EQ(shownMessages.size(), 1u) << command;
            EXPECT_EQ(lineEnd(), 40) << command;
            // The user's own edit is still the one undo takes back.
            EXPECT_EQ(store::undoCaption, "earlier") << command;
        }
    }
}

TEST_F(Dispatcher, ErrorAfterADialogResultGivesTheWindowBack) {
    ReplacedOperation op(2122, setResultThenDivideByZero);
    EXPECT_EQ(dispatch(2122), 0);
    EXPECT_EQ(mainWindowShows, 1);
}

TEST_F(Dispatcher, ErrorWhileTheDrawingComesBackDoesNotLeaveTheDispatcher) {
    earlierEdit(30);
    store::undoSlot = 12; // a ring position no slot has: the restore itself fails
    store::undoNewest = 3;
    store::undoAtOldest = 0;
    ReplacedOperation op(81, editThenDivideByZero);
    EXPECT_NO_THROW(dispatch(81));
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].text, fatalErrorText(81));
    EXPECT_EQ(mainWindowShows, 1);
}

TEST_F(Dispatcher, BeforeStartUpHasEndedAnErrorGoesToTheCaller) {
    startup::releaseMode = 0;
    ReplacedOperation op(48, editThenDivideByZero);
    EXPECT_EQ(qmtest::errorNumberOf([] { dispatch(48); }), 11);
    EXPECT_TRUE(shownMessages.empty());
}

TEST_F(Dispatcher, ViewCommandsRedrawOnlyWhenTheViewChanges) {
    struct Case {
        int16_t viewBefore;
        int16_t command;
        const char* startedBy;
        int16_t viewAfter;
        int32_t redraws;
    };
    const Case cases[] = {
        {10, 121, "Kleuren", 10, 0},
        {0, 121, "Kleuren", 10, 1},
        {1, 122, "normal", 0, 1},
        {0, 122, "normal", 0, 0},
        {1, 15, "draadmodel", 1, 0},
        {10, 15, "draadmodel", 1, 1},
        // By its short-cut the wire-frame view toggles with the normal view, so pressing it
        // twice from the colour view ends in the normal view.
        {10, 15, "ShortCut command W", 1, 1},
        {1, 15, "ShortCut command W", 0, 1},
    };
    for (const Case& c : cases) {
        render::viewMode = c.viewBefore;
        commands::lastMenuCaption = c.startedBy;
        const int32_t redraws = render::redrawCanvasCalls;
        dispatch(c.command);
        EXPECT_EQ(render::viewMode, c.viewAfter) << c.command << " from " << c.viewBefore;
        EXPECT_EQ(render::redrawCanvasCalls - redraws, c.redraws) << c.command << " from " << c.viewBefore;
    }
    EXPECT_EQ(platform::tekening.drawMode, platform::drawModeCopyPen); // the normal view's pen
    const int32_t redraws = render::redrawCanvasCalls;
    dispatch(10);
    dispatch(156);
    EXPECT_EQ(render::redrawCanvasCalls - redraws, 2);
}

TEST_F(Dispatcher, SwitchCommandsToggleTheirSettingAndItsCheckMark) {
    dispatch(120);
    EXPECT_EQ(commands::showRulers, 0);
    EXPECT_FALSE(commands::schermmenuItem[3].checked);
    // Laid out at once although the command runs: the rulers are gone and the layout has put
    // resizeMode back to the normal state's 0.
    EXPECT_FALSE(commands::xlineaalframe.visible);
    EXPECT_EQ(commands::resizeMode, 0);
    dispatch(120);
    EXPECT_EQ(commands::showRulers, 1);
    EXPECT_TRUE(commands::schermmenuItem[3].checked);

    ASSERT_TRUE(commands::schermmenuItem[6].checked);
    dispatch(18);
    EXPECT_FALSE(commands::schermmenuItem[6].checked);
    EXPECT_EQ(commands::autoRedraw, 0);
    dispatch(18);
    EXPECT_TRUE(commands::schermmenuItem[6].checked);
    EXPECT_EQ(commands::autoRedraw, -1);

    render::bitmapPath = "scan.bmp"; // the bitmap items are unchecked while no bitmap is loaded
    for (int16_t c : {int16_t{3008}, int16_t{4008}, int16_t{5008}}) {
        const size_t item = static_cast<size_t>(c / 1000 - 2);
        const bool was = commands::bitmapmenuitem[item].checked;
        const int32_t redraws = render::redrawCanvasCalls;
        dispatch(c);
        EXPECT_NE(commands::bitmapmenuitem[item].checked, was) << c;
        EXPECT_EQ(render::redrawCanvasCalls, redraws + 1) << c;
    }

    dispatch(77);
    EXPECT_EQ(startup::backupOn, 0);
    EXPECT_FALSE(commands::ExtramenuItem[0].checked);
    dispatch(77);
    EXPECT_EQ(startup::backupOn, 1);
    EXPECT_TRUE(commands::ExtramenuItem[0].checked);
    EXPECT_EQ(store::undoSlot, -1); // none of them records an undo point
}

TEST_F(Dispatcher, OwnColourIsTheShownLineColourOrNone) {
    commands::linecolbox.visible = true;
    commands::linecolbox.backColour = 0x00FF80;
    dispatch(42);
    EXPECT_EQ(commands::ownColour, 0x00FF80);
    EXPECT_EQ(commands::pipetkleurbox.backColour, 0x00FF80);
    EXPECT_TRUE(commands::pipetkleurbox.visible);
    commands::linecolbox.visible = false;
    dispatch(42);
    EXPECT_EQ(commands::ownColour, -1);
    EXPECT_FALSE(commands::pipetkleurbox.visible);
}

TEST_F(Dispatcher, CursorCommandPutsTheCursorOnCanvasPixel100_0) {
    dispatch(10000);
    commands::cursorOp(3);
    EXPECT_EQ(commands::mouseX, 100);
    EXPECT_EQ(commands::mouseY, 0);
}

TEST_F(Dispatcher, NewDrawingAsksBeforeItDiscardsADrawing) {
    startup::languageTexts[137] = "Discard?";
    earlierEdit(30);
    startup::scriptedUserAnswers.push_back(startup::userClicks(2));
    dispatch(58);
    EXPECT_EQ(lineEnd(), 30);
    EXPECT_EQ(render::redrawCanvasCalls, 0);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "Discard?");

    startup::scriptedUserAnswers.push_back(startup::userClicks(1));
    dispatch(58);
    EXPECT_EQ(lineEnd(), 0);
    EXPECT_EQ(store::undoSlot, -1); // the ring is emptied with the drawing
    EXPECT_EQ(render::redrawCanvasCalls, 1);

    dispatch(58); // nothing to discard: no question
    EXPECT_EQ(startup::userMessageCalls.size(), 2u);
    EXPECT_EQ(render::redrawCanvasCalls, 2);
}

TEST_F(Dispatcher, UnloadingTheBitmapIsUndoneAndRedone) {
    commands::bitmapmenuitem[4].caption = "Unload bitmap";
    render::bitmapPath = "scan.bmp";
    trace::pixelWhite = 200;
    dispatch(6008);
    EXPECT_EQ(render::bitmapPath, "");
    EXPECT_EQ(trace::pixelWhite, 0);
    EXPECT_EQ(store::undoCaption, "Unload bitmap");
    dispatch(140);
    EXPECT_EQ(render::bitmapPath, "scan.bmp");
    dispatch(141);
    EXPECT_EQ(render::bitmapPath, "");
}

TEST_F(Dispatcher, OptimiseCommandsEndTheSelectionBeforeTheirUndoPoint) {
    commands::optimizeMenuItem[0].caption = "Compact";
    commands::optimizeMenuItem[2].caption = "Chain lines";
    qmtest::putRows(7, {{-2, 2}, {10, 10}, {30, 20}});
    store::recountUsedRows();
    for (int16_t c : {int16_t{2005}, int16_t{4005}}) {
        edit::selektet = 1;
        edit::aantalfiguren = 1;
        edit::tekstgeselekteerd = 1;
        edit::selectionList[0].startRow = 7;
        platform::tekening.clear();
        qmtest::placeSelectionFrame(300, 100, 400, 150);
        edit::drawSelectionFrame(0);
        dispatch(c);
        // Compacting redraws the canvas; joining the lines leaves it as it was.
        const auto frame = c == 2005 ? qmtest::frameOnCanvas(qmtest::redrawnWithoutFrame()) : qmtest::frameOnCanvas();
        EXPECT_EQ(frame, qmtest::FrameOnCanvas::absent) << c;
        EXPECT_EQ(edit::selektet, 0) << c;
        EXPECT_EQ(edit::aantalfiguren, 0) << c;
        EXPECT_EQ(edit::tekstgeselekteerd, 0) << c;
        EXPECT_EQ(store::undoDetail, " 0  7 44") << c; // counted after the selection ended
    }
    EXPECT_EQ(store::undoCaption, "Chain lines");
    // The menu's chaining ends with its note on the figure that stays open.
    ASSERT_FALSE(startup::userMessageCalls.empty());
    EXPECT_EQ(startup::userMessageCalls.back().mode, startup::messageNote);
    EXPECT_GE(render::redrawCanvasCalls, 1);
}

} // namespace
