#include "commands/backupcommands.h"
#include "commands/commandrunner.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "shared/toolbarcontrols.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shared/view.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The commands handed to the dispatcher, and what a test lets "the command" do meanwhile.
std::vector<int16_t> dispatchedCommands;
std::function<void(int16_t, int16_t&)> dispatchAction;
// Records the number before the action runs, so a command counts as dispatched whatever the action
// does. Without an action the result keeps the value the runner passed in, which stands for a
// command that simply finished.
void recordingDispatch(int16_t command, int16_t& result) {
    dispatchedCommands.push_back(command);
    if (dispatchAction) dispatchAction(command, result);
}

using commands::runCommand;
using qmtest::putRows;

class CommandRunner : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        dispatchedCommands.clear();
        // The actions are lambdas that mostly capture a test's locals by reference, and this
        // global outlives the test. Left in place, the next test would call into variables that no
        // longer exist.
        dispatchAction = nullptr;
        commands::dispatchFunction = recordingDispatch;
        // 14:07:09 is second 50829 of the day, the number the backup tests below count from.
        platform::fixClock({2020, 3, 5, 14, 7, 9});
        qmtest::layOutline();
        // The rows are written straight into the table, so the count of used rows has to be
        // refreshed after each such change.
        store::recountUsedRows();
    }
    // Fills rows at to at + 2: a head row and two points. The selections below therefore end at
    // their start row + 2.
    static void layFigure(int32_t at) { putRows(at, {{-2, 2}, {10, 10}, {60, 60}}); }
    // Puts one figure beside the outline. A drawing with only the outline gets no backup file, so
    // backup tests that expect one call this first.
    void addContent() {
        layFigure(7);
        store::recountUsedRows();
    }
    std::vector<std::string> backupsOnDisk() const { return platform::listFolder(dir, "*.bac"); }
    // The commands the dispatcher was handed.
    static std::vector<int16_t> dispatched() { return dispatchedCommands; }
};

// ---- The run of one command

TEST_F(CommandRunner, CommandZeroClearsTheLabelKeepsTheLastCommandAndGivesTheWindowBack) {
    // A nonzero value from before the run shows that command 0 leaves it alone; 49 below shows
    // that another number does replace it.
    commands::lastCommand = 58;
    commands::commandbox.caption = "an old message";
    std::string labelDuringCommand = "not run";
    int16_t runningDuringCommand = 0;
    // Label and busy flag are copied in the middle of the run, because by the time runCommand
    // returns the flag has been set back to 0.
    dispatchAction = [&](int16_t, int16_t&) {
        labelDuringCommand = commands::commandbox.caption;
        runningDuringCommand = commands::commandRunning;
    };
    const int32_t refreshes = commands::statusBarRefreshes;

    runCommand(0);

    EXPECT_EQ(dispatched(), std::vector<int16_t>{0});
    EXPECT_EQ(labelDuringCommand, "");
    EXPECT_EQ(runningDuringCommand, -1);
    EXPECT_EQ(commands::lastCommand, 58);
    EXPECT_EQ(commands::commandRunning, 0);
    EXPECT_TRUE(commands::filemenu.enabled);
    EXPECT_GT(commands::statusBarRefreshes, refreshes);

    runCommand(49);
    EXPECT_EQ(commands::lastCommand, 49);
}

TEST_F(CommandRunner, ACommandWhoseDialogTookOverLeavesTheWindowBusyUntilItsFollowUp) {
    // Only command 1 reports an open dialog. The later command 0 leaves its result untouched, so
    // that run ends normally and releases the window.
    dispatchAction = [](int16_t command, int16_t& result) {
        if (command == 1) result = commands::resultDialogOpen;
    };
    runCommand(1);
    EXPECT_EQ(commands::commandRunning, -1);
    EXPECT_FALSE(commands::filemenu.enabled);
    EXPECT_FALSE(commands::xtoolbar.enabled);
    EXPECT_FALSE(commands::tekeningxScroll.enabled);
    EXPECT_FALSE(commands::topPictures[1].visible);
    EXPECT_EQ(commands::commandbox.caption, "");

    runCommand(0); // the dialog's Cancel
    EXPECT_EQ(commands::commandRunning, 0);
    EXPECT_TRUE(commands::filemenu.enabled);
    EXPECT_TRUE(commands::topPictures[1].visible);
    EXPECT_EQ(commands::lastCommand, 1);
}

TEST_F(CommandRunner, HeldKeysAndNudgeCodesReachTheCommandTypedKeysDoNot) {
    struct Case {
        int16_t before, seen;
    };
    // Codes from 200 up pass through and 199, just below, arrives as 0 like the typed 97 and 27.
    // The text is emptied in every case, also when the code is kept.
    const Case cases[] = {{200, 200}, {206, 206}, {533, 533}, {640, 640}, {97, 0}, {27, 0}, {199, 0}};
    for (const Case& c : cases) {
        commands::lastKeyCode = c.before;
        commands::lastKeyText = "A";
        // Neither -1 nor "unset" is an expected outcome, so a run that never reached the
        // dispatcher cannot pass for one that cleared the key.
        int16_t seen = -1;
        std::string text = "unset";
        dispatchAction = [&](int16_t, int16_t&) {
            seen = commands::lastKeyCode;
            text = commands::lastKeyText;
        };
        runCommand(5);
        EXPECT_EQ(seen, c.seen) << c.before;
        EXPECT_EQ(text, "") << c.before;
        EXPECT_EQ(commands::lastKeyCode, 0) << c.before; // and the window starts afresh
    }
}

// ---- The automatic backup

TEST_F(CommandRunner, TheBackupTriggerFiresWhenTheClockHasPassedTheDueTimeOrMidnightHasPassed) {
    addContent();
    struct Case {
        const char* what;
        int16_t backupOn;
        platform::DateTime at;
        int32_t next;
        bool written;
    };
    const int32_t clock = 14 * 3600 + 7 * 60 + 9; // 50829
    const Case cases[] = {
        {"due at the next command", 1, {2020, 3, 5, 14, 7, 9}, 0, true},
        {"due a second ago", 1, {2020, 3, 5, 14, 7, 9}, clock - 1, true},
        {"due this very second", 1, {2020, 3, 5, 14, 7, 9}, clock, false},
        {"due later", 1, {2020, 3, 5, 14, 7, 9}, clock + 900, false},
        {"after midnight, the due time set in the evening", 1, {2020, 3, 6, 0, 10, 0}, 86000, true},
        {"after midnight, within an interval and 100 s of the due time",
         1,
         {2020, 3, 6, 0, 10, 0},
         600 + 1000,
         false},
        {"exactly an interval and 100 s below the due time",
         1,
         {2020, 3, 5, 23, 36, 40},
         85000 + 1000,
         false},
        {"backups off", 0, {2020, 3, 5, 14, 7, 9}, 0, false},
        {"backups off after midnight", 0, {2020, 3, 6, 0, 10, 0}, 86000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // File names follow the clock, and several cases share the same second. Clearing the
        // folder makes the count below speak for this case alone.
        for (const std::string& n : backupsOnDisk())
            platform::deleteFile(n);
        platform::fixClock(c.at);
        startup::backupOn = c.backupOn;
        // Interval and due time are set anew for each case, since a backup in an earlier case has
        // moved the due time.
        startup::backupInterval = 900;
        startup::nextBackupTime = c.next;
        runCommand(5);
        EXPECT_EQ(backupsOnDisk().size(), c.written ? 1u : 0u);
        if (c.written) { // the backup moved the due time on by an interval
            EXPECT_EQ(startup::nextBackupTime, c.at.hour * 3600 + c.at.minute * 60 + c.at.second + 900);
        }
    }
}

// The due time moves on to 51729 although no file is written, so an empty drawing does not trigger
// again at every command. The test relies on the starting settings: backups on, with an interval
// of 900.
TEST_F(CommandRunner, AnEmptyDrawingWritesNoBackupWhenTheTriggerFires) {
    startup::nextBackupTime = 0;
    runCommand(5);
    EXPECT_TRUE(backupsOnDisk().empty());
    EXPECT_EQ(startup::nextBackupTime, 50829 + 900);
}

// A due time of 0 alone would fire at every command until midnight, so the time of the last backup
// must hold it back. The backup at 23:50:00 is second 85800, and 85800 + 900 passes 86400, giving
// 0. At 00:04:59 only 600 + 299 = 899 seconds have gone by; at 00:05:00 it is 900 and the next one
// is written.
TEST_F(CommandRunner, TheLastIntervalBeforeMidnightWritesOneBackupNotOnePerCommand) {
    addContent();
    startup::backupInterval = 900;
    startup::nextBackupTime = 85000;
    const platform::DateTime commandsAt[] = {
        {2020, 3, 5, 23, 50, 0}, // due: a backup; its next due time would pass the day, so 0
        {2020, 3, 5, 23, 51, 0},  {2020, 3, 5, 23, 55, 30},
        {2020, 3, 5, 23, 59, 59}, {2020, 3, 6, 0, 4, 59}, // still within the interval of the last backup
        {2020, 3, 6, 0, 5, 0}, // an interval later: the next backup, due again at 00:20
        {2020, 3, 6, 0, 6, 0},
    };
    // One count after each command, so a wrong entry points to the time at which a backup came too
    // early or too late.
    std::vector<size_t> counts;
    for (const platform::DateTime& at : commandsAt) {
        platform::fixClock(at);
        runCommand(5);
        counts.push_back(backupsOnDisk().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 1, 1, 1, 2, 2}));
    // The names carry month, day and time: R305235000 is 5 March, 23:50:00. The comparison also
    // depends on the order in which the folder is listed.
    EXPECT_EQ(backupsOnDisk(), (std::vector<std::string>{"R305235000.bac", "R306000500.bac"}));
    EXPECT_EQ(startup::nextBackupTime, 300 + 900);
}

// Choosing an interval lifts the hold that the last backup placed on a due time of 0. The backup
// at 23:50:30 comes only 330 seconds after the one at 23:45:00, yet it is written; the command at
// 23:51:00 is held back again by that new backup.
TEST_F(CommandRunner, ANewlyChosenIntervalPastTheDayBacksUpAtTheNextCommand) {
    addContent();
    platform::fixClock({2020, 3, 5, 23, 45, 0});
    startup::nextBackupTime = 0;
    runCommand(5); // a backup at 23:45:00, the next one due past the day
    ASSERT_EQ(backupsOnDisk().size(), 1u);

    platform::fixClock({2020, 3, 5, 23, 50, 0});
    // The answer has to be queued before the question is asked.
    startup::scriptedUserAnswers.push_back(startup::userChooses(3)); // 15 minutes
    commands::askBackupInterval();
    // 23:50:00 plus 15 minutes is 85800 + 900 = 86700, past the end of the day, so the due time is
    // 0 here too. Without that the runs below would not exercise the hold.
    ASSERT_EQ(startup::nextBackupTime, 0);
    platform::fixClock({2020, 3, 5, 23, 50, 30});
    runCommand(5);
    EXPECT_EQ(backupsOnDisk().size(), 2u);
    platform::fixClock({2020, 3, 5, 23, 51, 0});
    runCommand(5);
    EXPECT_EQ(backupsOnDisk().size(), 2u);
}

// ---- What the window offers afterwards

class WindowGivenBack : public CommandRunner {
  protected:
    void SetUp() override {
        CommandRunner::SetUp();
        commands::disableMainMenus();
    }
    // Replaces the selection by figures of three rows, given by their start rows. The count and
    // the selected flag must agree, so an empty list sets the flag to 0.
    static void select(std::initializer_list<int32_t> starts) {
        edit::aantalfiguren = 0;
        for (int32_t s : starts)
            edit::selectionList[static_cast<size_t>(edit::aantalfiguren++)] = {static_cast<float>(s),
                                                                               static_cast<float>(s + 2)};
        edit::selektet = edit::aantalfiguren > 0 ? 1 : 0;
    }
    // A figure box record in rows at .. at + 4 with the fill colour, and its figure from at + 5.
    static void layFilledFigure(int32_t at, float fillColour) {
        // The fill colour sits in the y of the record's fourth row, at + 3. The figure must follow
        // the record directly, so with at = 10 it starts at row 15, and that is the row to select.
        putRows(at, {{-30, 5}, {0, 0}, {0, 0}, {0, fillColour}, {0, 0}});
        layFigure(at + 5);
    }
    // A text block whose text line is number line.
    static void layText(int32_t at, int32_t line, int32_t colour) {
        // The last row of the block holds the number of the text line, and the colour is stored
        // with that line, not in the rows. A colour of -1 means the text has none of its own.
        putRows(at, {{-20, 6}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {static_cast<float>(line), 0}});
        text::textLines[static_cast<size_t>(line)].text = "A";
        text::textLines[static_cast<size_t>(line)].colour = colour;
    }
    // True only when all six pictures show. A false result means at least one is hidden, not that
    // all are.
    static bool alignShown() {
        for (int16_t n : {101, 102, 103, 105, 106, 107})
            if (!commands::alignPicture(n).visible) return false;
        return true;
    }
    static bool spreadShown() {
        return commands::alignPicture(110).visible && commands::alignPicture(111).visible;
    }
    static bool selectionItemsEnabled() {
        for (size_t i = 6; i <= 14; ++i)
            if (!commands::figuurmenuItem[i].enabled) return false;
        return true;
    }
};

TEST_F(WindowGivenBack, TheBusyStateHidesTheButtonsAndThePalette) {
    EXPECT_EQ(commands::commandRunning, -1);
    for (const commands::ControlState& p : commands::topPictures)
        EXPECT_FALSE(p.visible);
    for (const commands::ControlState& p : commands::toolPictures)
        EXPECT_FALSE(p.visible);
    EXPECT_FALSE(commands::fillframe.visible);
    EXPECT_FALSE(commands::owncolorframe.visible);
    EXPECT_FALSE(commands::xtoolbartextframe.visible);
    EXPECT_FALSE(commands::Extramenu.enabled);
    EXPECT_FALSE(commands::togglescrollsbutton.enabled);
}

// With nothing but the outline, two substitute pictures take the place of buttons 3 and 4. Adding
// a figure and enabling again is enough to bring the real buttons, without going through the busy
// state.
TEST_F(WindowGivenBack, AnOutlineOnlyDrawingShowsTheGreyedSaveAndPlotButtons) {
    commands::enableMainMenus();
    EXPECT_FALSE(commands::topPictures[3].visible);
    EXPECT_FALSE(commands::topPictures[4].visible);
    EXPECT_TRUE(commands::Shapepic3.visible);
    EXPECT_TRUE(commands::Shapepic4.visible);
    EXPECT_TRUE(commands::topPictures[0].visible);
    EXPECT_TRUE(commands::toolPictures[7].visible);
    EXPECT_FALSE(commands::toolPictures[8].visible); // the own-colour button needs a selection

    addContent();
    commands::enableMainMenus();
    EXPECT_TRUE(commands::topPictures[3].visible);
    EXPECT_TRUE(commands::topPictures[4].visible);
}

TEST_F(WindowGivenBack, WithoutASelectionThePaletteLooksEmptyAndTheSelectionItemsAreOff) {
    // An unusual colour, so that palette fields which take over the tool-bar background, and
    // thereby look empty, can be recognised.
    commands::toolbarBackColour = 0x123456;
    commands::VolgordeMenuItem[0].enabled = true; // the order items keep what they had
    commands::VolgordeMenuItem[3].enabled = false;
    commands::enableMainMenus();
    EXPECT_FALSE(commands::fillframe.enabled);
    EXPECT_FALSE(commands::owncolorframe.enabled);
    EXPECT_EQ(commands::filcolB[1].control.backColour, 0x123456);
    EXPECT_EQ(commands::filcolB[2].control.backColour, 0x123456);
    EXPECT_EQ(commands::filcol[13].control.backColour, 0x123456);
    for (size_t i = 6; i <= 14; ++i)
        EXPECT_FALSE(commands::figuurmenuItem[i].enabled) << i;
    EXPECT_TRUE(commands::VolgordeMenuItem[0].enabled);
    EXPECT_FALSE(commands::VolgordeMenuItem[3].enabled);
    EXPECT_FALSE(alignShown());
    EXPECT_TRUE(commands::compilelabel.visible);

    // Switching the left tool bar off hides the fill frame but leaves the own-colour frame
    // visible.
    commands::showLeftToolbar = 0;
    commands::enableMainMenus();
    EXPECT_FALSE(commands::fillframe.visible);
    EXPECT_TRUE(commands::owncolorframe.visible);
}

TEST_F(WindowGivenBack, TheSelectionDecidesTheItemsAndButtons) {
    // Rows: an unfilled figure at 7, a filled one at 15 (record at 10), a text in line 2 at 20,
    // a text without a colour of its own in line 3 at 30.
    layFigure(7);
    layFilledFigure(10, 255.0f);
    layText(20, 2, 0x00FF00);
    layText(30, 3, -1);
    store::recountUsedRows();

    struct Case {
        const char* what;
        std::vector<int32_t> selection;
        int16_t viewMode;
        bool toFrontBack, ownColourButton, reverse, align, spread;
    };
    // The order items need view mode 10 and at least one selected figure or text with a colour;
    // the own-colour button needs only that view mode. Reverse needs something other than text,
    // aligning two or more figures and spreading three. In the last case the text at 20 supplies
    // the colour, the figure at 7 allows reverse, and the count of three gives both align and
    // spread.
    const Case cases[] = {
        {"colour view, an unfilled figure", {7}, 10, false, true, true, false, false},
        {"colour view, a filled figure after an unfilled one", {7, 15}, 10, true, true, true, true, false},
        {"normal view, a filled figure", {15}, 0, false, false, true, false, false},
        {"colour view, a text of its own colour", {20}, 10, true, true, false, false, false},
        {"colour view, texts only, no colour", {30}, 10, false, true, false, false, false},
        {"texts only, two of them", {30, 20}, 1, false, false, false, true, false},
        {"three figures", {20, 30, 7}, 10, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the busy state first, so buttons shown for the previous case cannot carry over
        // into this one.
        commands::disableMainMenus();
        edit::aantalfiguren = 0;
        for (int32_t s : c.selection)
            edit::selectionList[static_cast<size_t>(edit::aantalfiguren++)] = {static_cast<float>(s),
                                                                               static_cast<float>(s + 2)};
        edit::selektet = 1;
        render::viewMode = c.viewMode;
        commands::enableMainMenus();
        EXPECT_TRUE(selectionItemsEnabled());
        EXPECT_TRUE(commands::fillframe.enabled);
        // With a selection the palette fields show their own fill colours again instead of the
        // tool-bar background.
        EXPECT_EQ(commands::filcol[0].control.backColour, commands::filcol[0].fillColour);
        EXPECT_EQ(commands::filcolB[2].control.backColour, 0xFFFFFF);
        EXPECT_EQ(commands::VolgordeMenuItem[0].enabled, c.toFrontBack);
        EXPECT_EQ(commands::VolgordeMenuItem[1].enabled, c.toFrontBack);
        EXPECT_EQ(commands::toolPictures[8].visible, c.ownColourButton);
        EXPECT_EQ(commands::VolgordeMenuItem[3].enabled, c.reverse);
        EXPECT_EQ(alignShown(), c.align);
        EXPECT_EQ(commands::uitlijnlabel.visible, c.align);
        // The two labels take turns: one shows together with the align buttons, the other when
        // those are hidden.
        EXPECT_EQ(commands::compilelabel.visible, !c.align);
        EXPECT_EQ(spreadShown(), c.spread);
        EXPECT_EQ(commands::commandRunning, 0);
    }
}

// The walk follows the selection: 7 has no colour, 15 has fill 0, and there it ends. The shared
// figStart is left at the figure where it stopped; had 0 been taken for no colour, it would have
// gone on to the green text at 20. The order items would be enabled either way, so only figStart
// tells the two apart.
TEST_F(WindowGivenBack, TheColourWalkStopsAtTheFirstColouredFigure) {
    layFigure(7);
    layFilledFigure(10, 0.0f); // black counts as a colour
    layText(20, 2, 0x00FF00);
    store::recountUsedRows();
    select({7, 15, 20});
    render::viewMode = 10;
    commands::enableMainMenus();
    EXPECT_EQ(store::figStart, 15);
    EXPECT_TRUE(commands::VolgordeMenuItem[0].enabled);
}

} // namespace
