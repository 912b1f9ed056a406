// The commands' own operations through the dispatcher's table: which service each number calls
// and with what, the undo points that depend on what the operation finds, the dialogs that hold
// the window, and the faults a failing command must not leave behind.
#include "commands/commandrunner.h"
#include "commands/dispatcher.h"
#include "commands/inputstate.h"
#include "commands/mainwindowstate.h"
#include "commands/menufile.h"
#include "commands/messages.h"
#include "commands/windowsettings.h"
#include "edit/outline.h"
#include "edit/selection.h"
#include "edit/selectioncommand.h"
#include "edit/selectionops.h"
#include "files/opendialog.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "import/cad/importcommand.h"
#include "import/cad/importform.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "plot/plotjob.h"
#include "plot/plotorder.h"
#include "pointedit/pointtools.h"
#include "pointedit/shapedrag.h"
#include "render/view.h"
#include "startup/colourchooser.h"
#include "startup/exitprogram.h"
#include "startup/kleurform.h"
#include "startup/languagetexts.h"
#include "startup/usermessage.h"
#include "store/drawingrows.h"
#include "store/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/undoring.h"
#include "platform/clock.h"
#include "support/canvasinput.h"
#include "support/testenv.h"
#include "text/fontviewform.h"
#include "text/multilineform.h"
#include "text/textcommands.h"
#include "trace/scanform.h"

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
    Calls calls = edit::selectionOpCalls;
    for (int16_t code : edit::selectionCommandCalls)
        calls.push_back("runSelectionCommand(" + std::to_string(code) + ")");
    calls.insert(calls.end(), pointedit::pointToolCalls.begin(), pointedit::pointToolCalls.end());
    for (int16_t mode : pointedit::dragShapeCalls)
        calls.push_back("dragShape(" + std::to_string(mode) + ")");
    for (const std::string& c : text::textCommandCalls)
        calls.push_back(c + "()");
    for (const cad::ImportCall& c : cad::importCalls)
        calls.push_back("importFileCommand(" + c.path + "," + std::to_string(c.type) + ")");
    for (const plot::PlotJobCall& c : plot::plotJobCalls)
        calls.push_back(c.routine + "(" + std::to_string(c.copies) + ")");
    for (int i = 0; i < plot::plotOrderRuns; ++i)
        calls.push_back("optimisePlotOrder()");
    for (int16_t mode : startup::exitProgramCalls)
        calls.push_back("exitProgram(" + std::to_string(mode) + ")");
    for (const startup::UserMessageCall& c : startup::userMessageCalls)
        calls.push_back("showUserMessage(" + std::to_string(c.mode) + ")");
    const std::pair<int32_t, const char*> shown[] = {
        {files::filehaalform::form.visible ? 1 : 0, "filehaalform"},
        {cad::importform::shownCount, "importform"},
        {text::fontviewform::shownCount, "fontviewform"},
        {text::multilineform::shownCount, "multilineform"},
        {startup::colourChooserShown, "kleurform"},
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
};

TEST_F(CommandFamilies, EveryCommandRunsItsOperationWithItsArgument) {
    struct Case {
        int16_t command;
        std::function<void()> setUp;
        Calls calls;
    };
    const auto none = [] {};
    const auto selection = [] { selectOneFigure(); };
    const auto escPressed = [] { asInsideACommand(), script({typed(27)}); };
    const auto answerEsc = [] { startup::scriptedUserAnswers.push_back(startup::userPressesEsc()); };
    const Case cases[] = {
        // files, program and dialogs
        {1, none, {"filehaalform.show"}},
        {2, escPressed, {"filehaalform.show"}},
        {3, none, {"importform.show"}},
        {55, escPressed, {"importform.show"}},
        {9, none, {"exitProgram(0)"}},
        {49, none, {"startPlotCommand(0)"}},
        {1002, [] { files::selectedFilePath = "logo.plt", cad::importTypeIndex = 4; },
         {"importFileCommand(logo.plt,4)"}},
        {71, none, {"fontviewform.show"}},
        {71, [] { edit::tekstgeselekteerd = 2; }, {"multilineform.show"}},
        {131, none, {"multilineform.show"}},
        {2122, none, {"kleurform.show"}},
        {7008, none, {"scanform.show"}},
        // editing
        {7, none, {"rotateDrawing90(1)"}},
        {59, none, {"rotateDrawing90(2)"}},
        {93, none, {"mirrorDrawing()"}},
        {110, none, {"runSelectionCommand(209)"}},
        {53, none, {"runSelectionCommand(204)"}},
        {108, none, {"runSelectionCommand(208)"}},
        {95, none, {"runSelectionCommand(200)"}},
        {19, none, {"runSelectionCommand(202)"}},
        {112, none, {"runSelectionCommand(207)"}},
        {350, none, {"runSelectionCommand(350)"}},
        {111, none, {"runSelectionCommand(211)"}},
        {62, none, {"deleteSelection()"}},
        {68, none, {"envelopeDeformCommand()"}},
        {2009, none, {"reorderSelection(1)"}},
        {3009, none, {"reorderSelection(2)"}},
        {5009, selection, {"reverseSelectionDirection()"}},
        {43, selection, {"reverseSelectionDirection()"}},
        {21, [] { selectOneFigure(), render::viewMode = 10; }, {"normaliseSelectionDirection(1)"}},
        {2111, selection, {"normaliseSelectionDirection(2)"}},
        {401, none, {"alignSelection(101)"}},
        {402, none, {"alignSelection(102)"}},
        {403, none, {"alignSelection(103)"}},
        {405, none, {"alignSelection(105)"}},
        {406, none, {"alignSelection(106)"}},
        {407, none, {"alignSelection(107)"}},
        {410, none, {"alignSelection(110)"}},
        {411, none, {"alignSelection(111)"}},
        {5005, none, {"optimisePlotOrder()"}},
        {119, none, {"convertTextToFigures()"}},
        // tools and selection loops
        {300, none, {"selectionMouseLoop(0)"}},
        {301, none, {"selectionMouseLoop(1)"}},
        {96, [] { asInsideACommand(), script({qmtest::pressAt(5, 5)}); }, {"selectionMouseLoop(0)"}},
        {97, none, {"windowCutCommand()"}},
        {52, [] { selectOneFigure(), edit::outlineDistanceAnswer = -0.5f; },
         {"askOutlineDistance()", "makeOutlineOfSelection(-.5)"}},
        {48, none, {"measureDistance()"}},
        {23, none, {"pointEditor(0)"}},
        {24, none, {"pointEditor(98)"}},
        {25, none, {"pointEditor(106)"}},
        {26, none, {"pointEditor(108)"}},
        {27, none, {"pointEditor(99)"}},
        {28, none, {"pointEditor(97)"}},
        {29, none, {"pointEditor(100)"}},
        {64, none, {"pointEditor(109)"}},
        {57, none, {"newLineTool(1)"}},
        {66, none, {"dragShape(1)"}},
        {20, none, {"dragShape(4)"}},
        {90, none, {"dragShape(2)"}},
        {69, none, {"typeTextInDrawing()"}},
        // typed settings (the measuring line and the ruler origin have loops of their own)
        {3005, answerEsc, {"showUserMessage(100)"}},
        {2007, answerEsc, {"showUserMessage(100)"}},
        {3007, answerEsc, {"showUserMessage(100)"}},
        {10050, answerEsc, {"showUserMessage(100)"}},
    };
    writeFile("logo.plt", "IN;");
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

} // namespace
