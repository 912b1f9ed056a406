// The commands' own operations through the dispatcher's table: which service each number calls
// and with what, the undo points that depend on what the operation finds, the dialogs that hold
// the window, and the faults a failing command must not leave behind.
#include "commands/commandrunner.h"
#include "commands/dispatcher.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "commands/menufile.h"
#include "shared/messages.h"
#include "shared/windowsettings.h"
#include "edit/outline.h"
#include "shared/selection.h"
#include "files/opendialog.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "import/cad/readercalls.h"
#include "import/cad/importcommand.h"
#include "import/cad/importform.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "plot/plotdialog.h"
#include "plot/plotjob.h"
#include "shared/view.h"
#include "platform/systeminfo.h"
#include "commands/exitprogram.h"
#include "commands/kleurform.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "platform/clock.h"
#include "support/canvasinput.h"
#include "shared/palette.h"
#include "support/testenv.h"
#include "text/fontviewform.h"
#include "text/multilineform.h"
#include "trace/scanform.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using qmtest::script;
using qmtest::typed;

int16_t dispatch(int16_t command) {
    int16_t result = 0;
    commands::dispatchCommand(command, result);
    return result;
}

// Every service the commands' operations reach, as "name(argument)", in the order of the
// modules (each module's calls in their own order).
Calls serviceCalls() {
    Calls calls;
    for (const std::string& c : qmtest::importReaderCalls())
        calls.push_back(c);
    for (int code : platform::programEndCodes)
        calls.push_back("endProgram(" + std::to_string(code) + ")");
    for (const startup::UserMessageCall& c : startup::userMessageCalls)
        calls.push_back("showUserMessage(" + std::to_string(c.mode) + ")");
    const std::pair<int32_t, const char*> shown[] = {
        {files::filehaalform::form.visible ? 1 : 0, "filehaalform"},
        {plot::plotform.visible ? 1 : 0, "plotform"},
        {cad::importform::form.visible ? 1 : 0, "importform"},
        {text::fontviewform::shownCount, "fontviewform"},
        {text::multilineform::shownCount, "multilineform"},
        {startup::kleurform::visible ? 1 : 0, "kleurform"},
        {trace::scanform::shownCount, "scanform"},
    };
    for (const auto& [count, name] : shown)
        for (int i = 0; i < count; ++i)
            calls.push_back(std::string(name) + ".show");
    return calls;
}

class CommandFamilies : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        fresh();
    }
    static void fresh() {
        qmtest::resetAllModules();
        startup::languageTexts.assign(881, std::string());
        store::newDrawing(0);
        commands::undoWord = "Undo  ";
        commands::redoWord = "Redo  ";
    }
    static void someContent() {
        qmtest::putRows(7, {{-2, 2}, {10, 10}, {30, 20}});
        store::recountUsedRows();
    }
    static void selectOneFigure(int16_t frame = 1) {
        edit::selektet = frame;
        edit::aantalfiguren = 1;
        edit::selectionList[0] = {7, 9};
    }
    // A counter-clockwise 10 by 10 square in rows 7..12, selected on the move frame.
    static void selectSquare() {
        qmtest::putRows(7, {{-2, 5}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
        store::recountUsedRows();
        selectOneFigure(1);
        edit::selectionList[0] = {7, 12};
    }
};

TEST_F(CommandFamilies, EveryCommandRunsItsOperationWithItsArgument) {
    struct Case {
        int16_t command;
        std::function<void()> setUp;
        Calls calls;
    };
    const auto none = [] {};
    const auto escPressed = [] { asInsideACommand(), script({typed(27)}); };
    // The import dialog opens on the program's drawings folder, which the first start made.
    const auto drawingsFolder = [this] { std::filesystem::create_directories(dir + "/Quillomark/Drawings"); };
    const auto answerEsc = [] { startup::scriptedUserAnswers.push_back(startup::userPressesEsc()); };
    const auto squareThenEsc = [&] { selectSquare(), answerEsc(); };
    const auto pickALineThenEnter = [] {
        asInsideACommand();
        someContent();
        render::zoom = 1, render::offX = 0, render::offY = 400;
        // The editor's own waits pump a few times before its first pass.
        script({qmtest::pressAt(12, 390), qmtest::releaseAt(12, 390)});
        for (int i = 0; i < 8; ++i) script({qmtest::nothingHappens()});
        script({typed(13)});
    };
    const Case cases[] = {
        // files, program and dialogs
        {1, none, {"filehaalform.show"}},
        {2, escPressed, {"filehaalform.show"}},
        {3, drawingsFolder, {"importform.show"}},
        {55, [&] { drawingsFolder(), escPressed(); }, {"importform.show"}},
        {9, none, {"endProgram(0)"}},
        {49, someContent, {"plotform.show"}},
        {1002, [] { files::selectedFilePath = "logo.dcx", cad::importTypeIndex = 4; },
         {"importDesignCad", "showUserMessage(1)"}},
        {71, none, {"fontviewform.show"}},
        {71, [] { edit::tekstgeselekteerd = 2; }, {"multilineform.show"}},
        {131, none, {"multilineform.show"}},
        {2122, none, {"kleurform.show"}},
        {7008, none, {"scanform.show"}},
        // editing
        // the numeric selection commands ask in the dialog laid out for their code
        {110, squareThenEsc, {"showUserMessage(209)"}},
        {53, squareThenEsc, {"showUserMessage(204)"}},
        {108, squareThenEsc, {"showUserMessage(208)"}},
        {95, squareThenEsc, {"showUserMessage(200)"}},
        {19, squareThenEsc, {"showUserMessage(202)"}},
        {112, squareThenEsc, {"showUserMessage(207)"}},
        {62, none, {}}, // nothing selected: nothing to delete
        {119, none, {}}, // nothing selected: nothing to convert
        // tools and selection loops
        // the select tool on an empty drawing: Esc, no last selection, a pick that finds nothing
        {300, [] { asInsideACommand(), script({typed(27)}); }, {}},
        {301, none, {}},
        {96, [] { asInsideACommand(), script({qmtest::pressAt(5, 5), qmtest::releaseAt(5, 5)}); }, {}},
        {97, escPressed, {}},
        {48, escPressed, {}}, // the measuring tool ends on Esc before a first point
        // the point editor: a line picked, its operation on the first pass, Enter
        {23, pickALineThenEnter, {}},
        // the line operations on a 2-point polyline ("b", "j" and "l" beep); "d" asks first
        {24, pickALineThenEnter, {}},
        {25, pickALineThenEnter, {}},
        {26, pickALineThenEnter, {}},
        {27, pickALineThenEnter, {}},
        {28, pickALineThenEnter, {}},
        {29, pickALineThenEnter, {"showUserMessage(2)"}},
        {64, pickALineThenEnter, {}},
        {57, escPressed, {}}, // the new-line tool ends on Esc before a first point
        {69, escPressed, {}}, // the text tool ends on Esc before a text
        // typed settings (the measuring line and the ruler origin have loops of their own)
        {3005, answerEsc, {"showUserMessage(100)"}},
        {2007, answerEsc, {"showUserMessage(100)"}},
        {3007, answerEsc, {"showUserMessage(100)"}},
        {10050, answerEsc, {"showUserMessage(100)"}},
    };
    writeFile("logo.plt", "IN;");
    writeFile("logo.dcx", "0 0 100 50\r\n"); // a sheet without elements, under a name no import row lists
    for (const Case& c : cases) {
        fresh();
        c.setUp();
        dispatch(c.command);
        EXPECT_EQ(serviceCalls(), c.calls) << "command " << c.command;
    }
}

TEST_F(CommandFamilies, TextDialogRecordsItsUndoPointOnlyForOneText) {
    commands::commandNames[71][0] = "Text ";
    store::curRow = 345;
    platform::fixClock({2024, 5, 6, 10, 0, 1}); // 36,001 s: a third is 12,000.33
    edit::tekstgeselekteerd = 2;
    EXPECT_EQ(dispatch(71), 0); // the table editor: the window comes back
    EXPECT_EQ(store::undoSlot, -1);
    edit::tekstgeselekteerd = 1;
    EXPECT_EQ(dispatch(71), 1);
    EXPECT_EQ(store::undoCaption, "Text ");
    EXPECT_EQ(store::undoDetail, " 12000  345 48");
}

TEST_F(CommandFamilies, OrderCommandsWithoutNamesInTheMenuFileHaveAnEmptyCaption) {
    for (int16_t c : {int16_t{2009}, int16_t{3009}}) {
        dispatch(c);
        EXPECT_EQ(store::undoCaption, "") << c;
        EXPECT_EQ(store::undoDetail, " 0  0 44") << c;
    }
}

TEST_F(CommandFamilies, OpenOnADrawingKeptShowsNoDialogAndGivesTheWindowBack) {
    someContent();
    startup::scriptedUserAnswers.push_back(startup::userClicks(2));
    commands::runCommand(1);
    EXPECT_EQ(store::drawingRows[9].x, 30);
    EXPECT_FALSE(files::filehaalform::form.visible);
    EXPECT_EQ(commands::commandRunning, 0);
    EXPECT_EQ(startup::userMessageCalls.size(), 1u);
}

TEST_F(CommandFamilies, OpenAndAddShowsTheOpenDialogHoweverThePlacementEnded) {
    using qmtest::nothingHappens;
    using qmtest::pressAt;
    using qmtest::releaseAt;
    const std::vector<qmtest::Step> endings[] = {
        {typed(27)},
        {typed(13)},
        {pressAt(100, 100), nothingHappens(), releaseAt(100, 100), nothingHappens(), typed(13)},
    };
    for (const std::vector<qmtest::Step>& steps : endings) {
        fresh();
        asInsideACommand();
        for (const qmtest::Step& step : steps)
            platform::inputScript.push_back(step);
        EXPECT_EQ(dispatch(2), 1);
        EXPECT_TRUE(files::filehaalform::form.visible);
        EXPECT_EQ(files::loadMode, 2);
    }
}

TEST_F(CommandFamilies, ARecentFileLineOpensOrImportsByItsType) {
    commands::commandNames[1][0] = "Open ";
    writeFile("art.eps", "%!PS");
    struct Case {
        const char* line;
        Calls imports;
        const char* opened; // the path handed to the open, "" none
    };
    const Case cases[] = {
        {"art.eps'6", {"importDxf(art.eps)"}, ""},
        {"a.qlo'0", {}, "a.qlo"},
        {"a.qlo'", {}, "a.qlo"},
        {"a.qlo'x", {}, "a.qlo"},
        {"a.qlo", {}, "a.qlo"},
    };
    for (const Case& c : cases) {
        fresh();
        files::recentFileLines[0] = c.line;
        dispatch(1010);
        EXPECT_EQ(serviceCalls(), c.imports) << c.line;
        EXPECT_EQ(files::selectedFilePath, std::string(c.opened).empty() ? "art.eps" : c.opened) << c.line;
        EXPECT_EQ(cad::importTypeIndex, std::string(c.opened).empty() ? 6 : 0) << c.line;
        // a.qlo is missing: nothing loaded, no undo entry; the import keeps its undo entry
        EXPECT_EQ(store::undoSlot, std::string(c.opened).empty() ? 0 : -1) << c.line;
    }
}

TEST_F(CommandFamilies, PlotAlwaysLeavesResult1) {
    EXPECT_EQ(dispatch(49), 1);
    someContent();
    EXPECT_EQ(dispatch(49), 1);
}

TEST_F(CommandFamilies, DialogsThatHoldTheWindowGiveItBackWhenTheyAnswer) {
    // The table editor of two texts ends its command at once and holds the main window disabled
    // until its cancel; the text dialog holds it, the menus off, until its Cancel, after the
    // command has handed it the window.
    struct Case {
        int16_t command;
        std::function<void()> setUp;
        std::function<bool()> stillShown;
        std::function<void()> answer;
        bool commandHolds;
    };
    const Case cases[] = {
        {71, [] { edit::tekstgeselekteerd = 2; }, [] { return text::multilineform::form.visible; },
         text::multilineform::anuleerbutton_Click, false},
        {71, [] {}, [] { return text::fontviewform::form.visible; }, text::fontviewform::anuleerbutton_Click, true},
    };
    for (const Case& c : cases) {
        fresh();
        c.setUp();
        commands::runCommand(c.command);
        EXPECT_TRUE(c.stillShown()) << c.command;
        EXPECT_FALSE(commands::mainWindowEnabled) << c.command;
        EXPECT_EQ(commands::filemenu.enabled, !c.commandHolds) << c.command;
        c.answer();
        EXPECT_FALSE(c.stillShown()) << c.command;
        EXPECT_EQ(commands::commandRunning, 0) << c.command;
        EXPECT_TRUE(commands::mainWindowEnabled) << c.command;
        EXPECT_TRUE(commands::filemenu.enabled) << c.command;
    }
}

TEST_F(CommandFamilies, RulersAreLaidOutAtOnceWhileACommandRuns) {
    asInsideACommand();
    dispatch(120);
    EXPECT_FALSE(commands::xlineaalframe.visible);
    EXPECT_EQ(commands::resizeMode, 0);
}

TEST_F(CommandFamilies, EditingCommandsKeepOrDropTheirUndoEntry) {
    commands::commandNames[110][0] = "Move ";
    commands::commandNames[62][0] = "Delete ";
    selectOneFigure();
    dispatch(110); // the move's dialog left empty
    EXPECT_EQ(store::undoSlot, -1);
    dispatch(62);
    EXPECT_EQ(store::undoCaption, "Delete ");
    const int16_t afterDelete = store::undoSlot;

    for (int i = 0; i < 3; ++i)
        dispatch(350);
    EXPECT_EQ(store::undoSlot, (afterDelete + 1) % store::undoSlotCount); // the nudges share one
    EXPECT_EQ(store::undoCaption, "Move ");
    // A typed move (its dialog answered, as the numeric dialogs will be) and then a nudge.
    commands::CommandEntry* move = commands::findCommandEntry(110);
    const commands::Operation realMove = move->operation;
    move->operation = [](commands::CommandCall&) {};
    dispatch(110);
    move->operation = realMove;
    dispatch(350);
    EXPECT_EQ(store::undoSlot, (afterDelete + 3) % store::undoSlotCount);
}

TEST_F(CommandFamilies, SelectAllLeavesTheSelectToolFromAnyTool) {
    commands::editMode = commands::editBox;
    dispatch(111);
    EXPECT_EQ(commands::editMode, commands::editSelect);
}

TEST_F(CommandFamilies, PaintAndReverseWithoutWhatTheyNeedDoNothing) {
    struct Case {
        int16_t command;
        int16_t view;
        int16_t frame;
        int beeps;
    };
    const Case cases[] = {
        {21, 0, 1, 1},  // outside colour view: a beep
        {21, 10, 0, 1}, // no selection: a beep
        {2111, 10, 0, 0},
        {5009, 10, 0, 0},
        {43, 10, 0, 0},
    };
    for (const Case& c : cases) {
        fresh();
        render::viewMode = c.view;
        if (c.frame != 0) selectOneFigure(c.frame);
        dispatch(c.command);
        EXPECT_EQ(store::undoSlot, -1) << c.command;
        EXPECT_EQ(serviceCalls(), Calls{}) << c.command;
        EXPECT_EQ(platform::beepCount, c.beeps) << c.command;
    }
}

TEST_F(CommandFamilies, ABoxFromTheMenuReturnsToTheTextTool) {
    commands::editMode = commands::editText;
    asInsideACommand();
    commands::editmenuItem.resize(14);
    platform::tekening.reset(640, 480);
    render::canvasWidth = 640;
    render::canvasHeight = 480;
    script({qmtest::pressAt(100, 100), qmtest::dragTo(103, 103), qmtest::dragTo(130, 140), qmtest::dragTo(130, 140),
            qmtest::releaseAt(130, 140)});
    dispatch(66);
    const auto boxRow = static_cast<size_t>(edit::selectionList[0].startRow);
    EXPECT_EQ(store::drawingRows[boxRow].x, -2);
    EXPECT_EQ(store::drawingRows[boxRow].y, 5);
    EXPECT_EQ(commands::editMode, commands::editText);
}

TEST_F(CommandFamilies, OutlineRecordsItsUndoPointOnlyForADistanceOnTheMoveFrame) {
    startup::languageTexts[205] = "Outline";
    struct Case {
        const char* what;
        std::function<void()> setUp;
        Calls calls;
    };
    const Case cases[] = {
        {"Esc before any press", [] { asInsideACommand(), script({typed(27)}); }, {}},
        {"a rotate frame", [] { selectOneFigure(2); }, {}},
        // The entry's first pump only waits for the buttons to be up.
        {"Esc in the distance prompt",
         [] { selectSquare(), asInsideACommand(), script({qmtest::nothingHappens(), typed(27)}); },
         {}},
    };
    for (const Case& c : cases) {
        fresh();
        startup::languageTexts[205] = "Outline";
        c.setUp();
        const int32_t end = store::MAXPOINTER;
        dispatch(52);
        EXPECT_EQ(serviceCalls(), c.calls) << c.what;
        EXPECT_EQ(store::undoSlot, -1) << c.what;
        EXPECT_EQ(commands::editMode, commands::editSelect) << c.what;
        EXPECT_EQ(store::MAXPOINTER, end) << c.what;
    }
    // Enter takes the default distance: outlineDistance (cm) outside the square.
    fresh();
    startup::languageTexts[205] = "Outline";
    selectSquare();
    render::viewMode = 1;
    asInsideACommand();
    script({qmtest::nothingHappens(), typed(13)});
    const int32_t outline = store::MAXPOINTER;
    dispatch(52);
    EXPECT_EQ(store::undoCaption, "Outline");
    EXPECT_EQ(render::viewMode, 1); // the view it had during the prompt's normal view
    EXPECT_EQ(store::rowAt(outline).x, -2);
    EXPECT_NEAR(store::rowAt(outline + 1).x, 10 - edit::outlineDistance / store::unitCm, 1e-3);
    EXPECT_EQ(edit::aantalfiguren, 1);
}

TEST_F(CommandFamilies, PickFiguresWithASelectionOnlySelectsTheToolAndPrompts) {
    startup::languageTexts[247] = "Click the figures";
    selectOneFigure();
    commands::editMode = commands::editBox;
    dispatch(96);
    EXPECT_EQ(commands::editMode, commands::editSelect);
    EXPECT_EQ(commands::commandbox.caption, "Click the figures");
    EXPECT_EQ(serviceCalls(), Calls{});
}

TEST_F(CommandFamilies, MeasuringRecordsItsUndoPointBeforeTheToolStartsAndKeepsIt) {
    commands::commandNames[48][0] = "Measure ";
    // Left with Esc before a first point, the tool reports nothing: the undo point stays (a
    // dropped undo point would leave the ring empty, slot -1).
    asInsideACommand();
    script({typed(27)});
    dispatch(48);
    EXPECT_EQ(store::undoCaption, "Measure ");
    EXPECT_EQ(store::undoSlot, 0);
}

// A command that fails after it showed the dialog meant to hold the user, or after it disabled
// the window, must not leave that dialog up with nothing to answer it, nor the window dead.
TEST_F(CommandFamilies, AFailureAfterTheDialogShowedHidesItAndEnablesTheWindow) {
    struct Case {
        int16_t command;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {1, [] { return files::filehaalform::form.visible; }},
        {3, [] { return cad::importform::form.visible; }},
        {71, [] { return text::fontviewform::form.visible; }},
        {2122, [] { return startup::kleurform::visible; }},
        {7008, [] { return trace::scanform::visible; }},
    };
    for (const Case& c : cases) {
        fresh();
        commands::CommandEntry* e = commands::findCommandEntry(c.command);
        static commands::Operation real;
        real = e->operation;
        e->operation = [](commands::CommandCall& call) {
            real(call);
            vb::intDivide(1, 0);
        };
        commands::runCommand(c.command);
        ASSERT_EQ(platform::shownMessages.size(), 1u) << c.command;
        EXPECT_FALSE(c.shown()) << c.command;
        EXPECT_TRUE(commands::mainWindowEnabled) << c.command;
        EXPECT_EQ(commands::commandRunning, 0) << c.command;
    }
}

} // namespace
