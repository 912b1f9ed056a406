// Leaving the program after the main window's load, without a window: when it asks, what each
// answer does, the settings it writes, the windows it unloads and a settings file that cannot
// be replaced.
#include "commands/exitprogram.h"

#include "commands/dispatcher.h"
#include "startup/mainwindowload.h"
#include "shared/mainwindowstate.h"
#include "commands/windowinput.h"
#include "shared/drawingname.h"
#include "plot/outfiledialog.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/systeminfo.h"
#include "shared/languagetexts.h"
#include "startup/menustart.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"
#include "support/testenv.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using qmtest::putRows;

class ExitProgram : public qmtest::QmTest {
  protected:
    // The texts and menus are copied before the main window loads. If the load does not reach its
    // ready state, the fatal assertion here keeps the test body from running.
    void SetUp() override {
        QmTest::SetUp();
        copyShippedTextsAndMenus();
        startup::commandLine = "/x"; // no pauses
        commands::loadMainWindow();
        ASSERT_EQ(commands::mainWindowReady, 1);
    }
    // One edit: a line drawn, recorded for undo.
    static void edit() {
        // The undo state is pushed before the rows are written, so it holds the drawing without
        // the line.
        std::string caption = "line";
        store::pushUndoState(caption, 1, 0, 0, 0);
        putRows(7, {{-2, 2}, {10, 10}, {60, 80}});
        store::recountUsedRows();
    }
    // Returns what the dispatcher leaves for command 9: 0 when the program ends, 6 when the user
    // is kept in it by an answer, the save dialog or an error.
    static int16_t exitCommand() {
        int16_t result = 0;
        commands::dispatchCommand(9, result);
        return result;
    }
    // The end of the program is recorded as an exit code instead of ending the process, so a test
    // can go on and look at the state afterwards.
    static bool ended() { return !platform::programEndCodes.empty(); }
};

// The second pass has an undo point but no rows beyond the outline. It still gets no question, so
// recorded actions alone do not count as something to save.
TEST_F(ExitProgram, ANewOrOutlineOnlyDrawingEndsWithoutAQuestionWritingTheSettingsAndUnloadingEveryWindow) {
    for (const bool actions : {false, true}) {
        SCOPED_TRACE(actions ? "outline only, after actions" : "new and untouched");
        platform::programEndCodes.clear();
        startup::unloadedForms.clear();
        // Without this the second pass could find the settings file of the first and pass without
        // writing its own.
        fs::remove(dir + "/startup.ini");
        if (actions) {
            std::string caption = "zoom";
            store::pushUndoState(caption, 1, 0, 0, 0);
        }
        commands::mainWindowLeft = 2250;
        commands::cmlistbox.listIndex = 2;
        EXPECT_EQ(exitCommand(), 0);
        EXPECT_TRUE(startup::userMessageCalls.empty());
        EXPECT_EQ(platform::programEndCodes, std::vector<int>{0});
        EXPECT_EQ(commands::activeFormId, commands::exitingFormId);
        // The order is compared too: form 6 is unloaded last, after the others.
        EXPECT_EQ(startup::unloadedForms, (std::vector<int16_t>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 6}));
        const std::vector<std::string> lines = platform::readTextLines(dir + "/startup.ini");
        ASSERT_EQ(lines.size(), 62u);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "cmorinch    = 2"), lines.end());
        // Only the value at the end of a line is looked for, so the name of the setting is not
        // checked here.
        EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(" 2250"); }),
                  lines.end());
        // Leaving has set the exiting form as the active one; the next pass has to start from the
        // main window again.
        commands::activeFormId = commands::mainFormId;
    }
}

TEST_F(ExitProgram, AfterAnEditTheUserIsAskedAndEachAnswerStaysSavesFirstOrLeaves) {
    edit();
    files::drawingFileName = "Shop front.qlo";
    struct Case {
        const char* name;
        startup::ScriptedUserAnswer answer;
        bool ends, saveDialog;
    };
    // The case that ends the program must stay last. The settings file is not removed between
    // cases, so a staying case after it would find the file and fail.
    const Case cases[] = {
        {"Esc", startup::userPressesEsc(), false, false},
        {"the dialog's close box", startup::userClosesWindow(), false, false},
        {"the first button", startup::userClicks(1), false, true},
        {"the second button", startup::userClicks(2), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startup::userMessageCalls.clear();
        platform::programEndCodes.clear();
        files::outfileform::form.visible = false;
        startup::scriptedUserAnswers = {c.answer};
        const int16_t result = exitCommand();
        ASSERT_EQ(startup::userMessageCalls.size(), 1u);
        const startup::UserMessageCall& asked = startup::userMessageCalls[0];
        EXPECT_EQ(asked.text, startup::languageText(25) + ".  File: Shop front.qlo");
        EXPECT_EQ(asked.mode, 267);
        EXPECT_EQ(asked.caption, "Quillomark");
        EXPECT_EQ(asked.escAllowed, 1);
        EXPECT_EQ(ended(), c.ends);
        // Each answer that keeps the program running gives 6, also the first button, where the
        // save dialog is now open.
        EXPECT_EQ(result, c.ends ? 0 : 6);
        EXPECT_EQ(files::outfileform::form.visible, c.saveDialog);
        if (c.saveDialog) {
            EXPECT_EQ(files::outfilemode, 77);
        }
        // The settings are written only on the way out, not when the question or the save dialog
        // holds the user.
        EXPECT_EQ(fs::exists(dir + "/startup.ini"), c.ends);
        // Closes the save dialog through its own cancel button, so that the next exit command does
        // not start with it open.
        if (c.saveDialog) files::outfileform::annuleerbutton_Click();
        commands::activeFormId = commands::mainFormId;
    }
}

// Cancel drops the pending exit along with the save: nothing ends and no settings are written. The
// second exit command therefore has to ask again, while OK then ends the program without asking.
TEST_F(ExitProgram, TheSaveDialogsOkSavesAndEndsWithoutASecondQuestionItsCancelStays) {
    edit();
    startup::scriptedUserAnswers = {startup::userClicks(1)};
    ASSERT_EQ(exitCommand(), 6);
    files::outfileform::annuleerbutton_Click();
    EXPECT_FALSE(ended());
    EXPECT_FALSE(fs::exists(dir + "/startup.ini"));

    startup::scriptedUserAnswers = {startup::userClicks(1)};
    ASSERT_EQ(exitCommand(), 6);
    ASSERT_TRUE(files::outfileform::form.visible);
    files::outfileform::okbutton_Click();
    // One question per exit command (the save itself may tell of open figures).
    EXPECT_EQ(std::count_if(startup::userMessageCalls.begin(), startup::userMessageCalls.end(),
                            [](const startup::UserMessageCall& c) { return c.mode == 267; }),
              2);
    EXPECT_EQ(platform::programEndCodes, std::vector<int>{0});
    EXPECT_TRUE(fs::exists(dir + "/Quillomark/Drawings/" + files::drawingFileName));
    EXPECT_TRUE(fs::exists(dir + "/startup.ini"));
}

TEST_F(ExitProgram, SettingsThatCannotBeWrittenAreReportedAndTheProgramAndTheDrawingStay) {
    edit();
    // A startup.ini that cannot be replaced: a folder of that name holding a file.
    fs::create_directories(dir + "/startup.ini");
    // The file inside keeps the folder from being empty, so it cannot simply be removed or
    // replaced by a settings file.
    writeFile("startup.ini/old", "kept");
    // Row 7 is the line's marker, so row 8 is its first point, with x = 10.
    const float firstX = store::drawingRows[8].x;
    startup::scriptedUserAnswers = {startup::userClicks(2)};
    // The user chose to leave, yet the result is 6, because the failed write stops the exit.
    EXPECT_EQ(exitCommand(), 6);
    EXPECT_FALSE(ended());
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text.find("Fatal error "), 0u);
    EXPECT_NE(platform::shownMessages[0].text.find("in command 9"), std::string::npos);
    EXPECT_EQ(platform::readWholeFile(dir + "/startup.ini/old"), "kept");
    // The newest undo point is the one from before the line, so going back to it on this error
    // would lose the user's drawing.
    EXPECT_EQ(store::drawingRows[8].x, firstX); // the edit was not taken back
    EXPECT_NE(commands::activeFormId, commands::exitingFormId);
    // The main window's close box acts as the exit command and is refused the same way.
    startup::scriptedUserAnswers = {startup::userClicks(2)};
    // True refuses the unload, so the window stays open. The answer is scripted anew because the
    // close box asks its own question.
    EXPECT_TRUE(commands::Form_Unload());
    EXPECT_FALSE(ended());
}

} // namespace
