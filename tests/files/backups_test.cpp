/*
 * Checks the timed backup files of a drawing: which names count as backups, how the list is sorted
 * and cut to nine, how one is restored, and how the interval and delete commands behave. The tests
 * fix the clock and queue the user's answer in scriptedUserAnswers before calling the command that
 * asks for it. What was asked is then read from userMessageCalls, and the effect from the test
 * folder, the drawing rows, the undo state or the backup times.
 */
#include "commands/backupcommands.h"
#include "shared/mainwindowstate.h"
#include "shared/selection.h"
#include "files/backups.h"
#include "files/drawingfile.h"
#include "files/opendrawing.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "shared/languagetexts.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"
#include "support/testenv.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using startup::ScriptedUserAnswer;

// Twelve backups over three years, among them October to December, and files that only end in
// ".bac" or look like a backup but are not one.
const std::vector<std::string> twelveBackups = {"QC31235959.bac", "R101000000.bac", "R305140708.bac",
                                                "R305140709.bac", "R305140710.bac", "R905120000.bac",
                                                "RA01000000.bac", "RB15093000.bac", "RC24180000.bac",
                                                "S101000000.bac", "S101000001.bac", "S212235959.bac"};
// Each of the first four breaks the name pattern in one way: no digits, two digits short, a month
// letter past C, a last character that is no digit. The fifth has another extension.
const std::vector<std::string> otherFiles = {"notes.bac", "R3051407.bac", "RD05140709.bac", "R30514070x.bac",
                                             "drawing.qlo"};

class BackupList : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        // 14:07:09 is 14 * 3600 + 7 * 60 + 9 = 50829 seconds after midnight, the number that the
        // undo detail and the next backup times below are built on.
        platform::fixClock({2020, 3, 5, 14, 7, 9});
    }
    // The content is a mere placeholder: listing and deleting go by the name. A test that opens a
    // backup must write a real one with writeBackupFile.
    void makeFiles(const std::vector<std::string>& names) {
        for (const std::string& n : names)
            writeFile(n, "x");
    }
    std::vector<std::string> filesOnDisk() const { return platform::listFolder(dir, "*"); }
    // Writes the drawing now in the rows as a real backup file under this name.
    void writeBackupFile(const std::string& name) {
        std::string path = name;
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
    }
    // True when a polyline from (x1, y1) to (x2, y2) of the opened file's scale stands at row 8.
    static bool holdsFigureAt(float x, float y) {
        // Row 8 is the first point below the marker at row 7. The tolerance allows for coordinates
        // that went through a file.
        return std::fabs(store::drawingRows[8].x - x) < 1e-3f && std::fabs(store::drawingRows[8].y - y) < 1e-3f;
    }
};

// Listing also prunes: of the twelve backups the call keeps nine in the list and removes the other
// three from the folder.
TEST_F(BackupList, TheListKeepsTheNineNewestNewestFirstAndDeletesTheRest) {
    makeFiles(twelveBackups);
    makeFiles(otherFiles);
    files::listBackups();

    // The date and time take 23 characters, so 13 blanks put the name at index 36, and its ten
    // characters before the extension put ".bac" at 46.
    const std::string gap(13, ' ');
    // A name reads as year letter, month, day, hour, minute, second: S212235959 is 2021, month 2,
    // day 12, 23:59:59. Months 10 to 12 are A, B and C, as in RC24180000 for 24 December. Digits
    // sort before letters in ASCII, so the names sort by date as plain text.
    const std::vector<std::string> expected = {" 2021  feb.12  23:59:59" + gap + "S212235959.bac",
                                               " 2021  jan.01  00:00:01" + gap + "S101000001.bac",
                                               " 2021  jan.01  00:00:00" + gap + "S101000000.bac",
                                               " 2020  dec.24  18:00:00" + gap + "RC24180000.bac",
                                               " 2020  nov.15  09:30:00" + gap + "RB15093000.bac",
                                               " 2020  oct.01  00:00:00" + gap + "RA01000000.bac",
                                               " 2020  sep.05  12:00:00" + gap + "R905120000.bac",
                                               " 2020  mrc.05  14:07:10" + gap + "R305140710.bac",
                                               " 2020  mrc.05  14:07:09" + gap + "R305140709.bac"};
    EXPECT_EQ(startup::backlistbox, expected);
    for (const std::string& line : startup::backlistbox)
        EXPECT_EQ(line.find(".bac"), 46u); // the name starts at column 37

    // The three oldest backups are gone; files that are no backups are left alone.
    std::vector<std::string> expectedOnDisk;
    for (const std::string& n : twelveBackups)
        if (n != "QC31235959.bac" && n != "R101000000.bac" && n != "R305140708.bac")
            expectedOnDisk.push_back(n);
    expectedOnDisk.insert(expectedOnDisk.end(), otherFiles.begin(), otherFiles.end());
    // Both lists are sorted because the order in which the folder is listed does not matter here.
    std::vector<std::string> onDisk = filesOnDisk();
    std::sort(onDisk.begin(), onDisk.end());
    std::sort(expectedOnDisk.begin(), expectedOnDisk.end());
    EXPECT_EQ(onDisk, expectedOnDisk);
}

TEST_F(BackupList, ABackupNameHasTheWritersPattern) {
    struct Case {
        const char* name;
        bool backup;
    };
    // The extension may be in either case, the year letter may not. Month 0 and month D are
    // refused, and so is a name of eleven characters before the extension.
    const Case cases[] = {
        {"R305140709.bac", true},  {"AC31235959.BAC", true},
        {"Z101000000.Bac", true},  {"r305140709.bac", false}, // the writer's year letter is upper case
        {"R005140709.bac", false}, {"RD05140709.bac", false},
        {"R30514070x.bac", false}, {"R3051407090.bac", false},
        {"R305140709.bak", false}, {"notes.bac", false},
        {".bac", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files::isBackupFileName(c.name), c.backup) << c.name;
}

TEST_F(BackupList, ChoosingALineOpensThatBackupAsANewDrawingAfterAnUndoPoint) {
    // The placeholders come first; writeBackupFile then replaces one of them with a real drawing.
    // The other way round, the placeholder would overwrite the drawing.
    makeFiles(twelveBackups);
    qmtest::layOutline();
    // The chosen backup holds a figure of its own, written in the upper-case-free name the
    // program writes; the drawing in memory holds another.
    qmtest::putRows(7, {{-2, 2}, {11, 22}, {33, 44}});
    store::recountUsedRows();
    writeBackupFile("RC24180000.bac");
    startup::userMessageCalls.clear(); // the note on the open figure that writing it chained
    qmtest::layOutline();
    qmtest::putRows(7, {{-2, 2}, {5, 5}, {60, 60}});
    store::recountUsedRows();
    // One selected figure, from its marker in row 7 to its last point in row 9. The undo detail
    // checked below repeats the count 1 and the start row 7.
    edit::aantalfiguren = 1;
    edit::selektet = 1;
    edit::selectionList[0] = {7.0f, 9.0f};
    startup::languageTexts[466] = "restore backup";
    // The index counts from 0 in the newest-first list: three backups of 2021 stand before this
    // one.
    startup::scriptedUserAnswers.push_back(startup::userChooses(3)); // RC24180000.bac

    files::restoreBackup();

    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    const startup::UserMessageCall& asked = startup::userMessageCalls[0];
    EXPECT_EQ(asked.text, "restore backup");
    EXPECT_EQ(asked.mode, 150);
    EXPECT_EQ(asked.caption, "");
    EXPECT_EQ(asked.button1, "11111");
    EXPECT_EQ(asked.button2, "");
    EXPECT_EQ(asked.escAllowed, 1);
    EXPECT_EQ(asked.list.size(), 9u);

    EXPECT_EQ(store::undoCaption, "restore backup");
    EXPECT_EQ(store::undoDetail, " 1  7 50829"); // count, first start row, clock 14:07:09
    // The reader gets the upper-case name, which marks a backup, and finds the file on a
    // file system that tells the cases apart: the backup's figure is now the drawing.
    EXPECT_TRUE(platform::fileExists("RC24180000.BAC"));
    EXPECT_EQ(store::drawingRows[7].x, -2.0f);
    // The backup's figure began at x 11 and the one in memory at 5. Testing for more than 5 tells
    // them apart without relying on the scale of the opened file.
    EXPECT_FALSE(holdsFigureAt(5, 5));
    EXPECT_GT(store::drawingRows[8].x, 5.0f);
}

TEST_F(BackupList, LeavingTheListWithoutALineChangesNothing) {
    struct Case {
        const char* what;
        ScriptedUserAnswer answer;
        bool undoPoint;
    };
    const Case cases[] = {
        {"Esc", startup::userPressesEsc(), false},
        {"the second button", startup::userClicks(2), false},
        {"taken without a line", startup::userClicks(1), false},
    };
    makeFiles({"R305140709.bac"});
    qmtest::layOutline();
    qmtest::putRows(7, {{-2, 2}, {5, 5}, {60, 60}});
    store::recountUsedRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the undo state back for each case, so that undoSlot other than -1 could only come
        // from this call.
        store::resetUndoRing();
        startup::scriptedUserAnswers.push_back(c.answer);
        files::restoreBackup();
        EXPECT_EQ(store::drawingRows[8].x, 5.0f); // the drawing in memory stays
        EXPECT_EQ(store::undoSlot != -1, c.undoPoint);
    }
    // A single backup is below the limit of nine, so building the list three times has not deleted
    // it.
    EXPECT_EQ(filesOnDisk(), std::vector<std::string>{"R305140709.bac"});
}

class BackupCommands : public BackupList {};

TEST_F(BackupCommands, TheChosenIntervalSetsTheNextBackupTime) {
    struct Case {
        const char* what;
        platform::DateTime at;
        ScriptedUserAnswer answer;
        int32_t interval, next;
    };
    // The answer is an index into 1, 5, 10, 15, 30, 60 minutes, and the next time is the clock
    // plus the interval in seconds. 23:50:00 is 85800, and 900 more passes the day's 86400, which
    // gives 0; 22:58:20 is 82700, and 3600 more gives 86300, which is kept. The last two cases
    // change nothing, so the menu still shows 60 afterwards.
    const Case cases[] = {
        {"15 minutes at 14:07:09", {2020, 3, 5, 14, 7, 9}, startup::userChooses(3), 900, 50829 + 900},
        {"1 minute", {2020, 3, 5, 14, 7, 9}, startup::userChooses(0), 60, 50829 + 60},
        {"15 minutes at 23:50: the next command", {2020, 3, 5, 23, 50, 0}, startup::userChooses(3), 900, 0},
        {"60 minutes at 22:58:20, the last second of the day's due times",
         {2020, 3, 5, 22, 58, 20},
         startup::userChooses(5),
         3600,
         86300},
        {"Esc", {2020, 3, 5, 14, 7, 9}, startup::userPressesEsc(), 1234, 777},
        {"taken without a line", {2020, 3, 5, 14, 7, 9}, startup::userClicks(1), 1234, 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::fixClock(c.at);
        // Neither 1234 nor 777 results from a choice in the table, so finding them again proves
        // that nothing was set.
        startup::backupInterval = 1234;
        startup::nextBackupTime = 777;
        startup::scriptedUserAnswers.push_back(c.answer);
        commands::askBackupInterval();
        EXPECT_EQ(startup::backupInterval, c.interval);
        EXPECT_EQ(startup::nextBackupTime, c.next);
        // The calls pile up over the cases; the last one belongs to this case.
        const startup::UserMessageCall& asked = startup::userMessageCalls.back();
        EXPECT_EQ(asked.mode, 150);
        EXPECT_EQ(asked.button1, "0     ");
        EXPECT_EQ(asked.list, (std::vector<std::string>{"1", "5", "10", "15", "30", "60"}));
    }
    // The menu shows the interval chosen last.
    EXPECT_EQ(commands::ExtramenuItem[1].caption.substr(commands::ExtramenuItem[1].caption.size() - 10),
              "   60 min.");
}

// Asks three times: the second button leaves the files alone, the first removes the backups, and
// the first again finds none to remove.
TEST_F(BackupCommands, DeletingRemovesTheBackupsOnlyAndOnlyOnYes) {
    // The second name has its extension in capitals and has to be deleted as well.
    makeFiles({"R305140709.bac", "SA01000000.BAC"});
    makeFiles(otherFiles);
    startup::languageTexts[467] = "delete all backups";

    startup::scriptedUserAnswers.push_back(startup::userClicks(2));
    commands::deleteBackups();
    // Two backups and the five other files are still there.
    EXPECT_EQ(filesOnDisk().size(), 2u + otherFiles.size());

    startup::scriptedUserAnswers.push_back(startup::userClicks(1));
    commands::deleteBackups();
    std::vector<std::string> left = filesOnDisk();
    std::vector<std::string> others = otherFiles;
    std::sort(left.begin(), left.end());
    std::sort(others.begin(), others.end());
    EXPECT_EQ(left, others);
    EXPECT_EQ(startup::userMessageCalls.back().text, "delete all backups");
    EXPECT_EQ(startup::userMessageCalls.back().mode, 2);

    // Nothing left to delete: no error.
    startup::scriptedUserAnswers.push_back(startup::userClicks(1));
    commands::deleteBackups();
    EXPECT_EQ(filesOnDisk().size(), otherFiles.size());
}

} // namespace
