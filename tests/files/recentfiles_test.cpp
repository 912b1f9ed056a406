/*
 * Checks the recent-files list in the three places it lives: the bytes of recent.ini, the lines in
 * files::recentFileLines and the menu captions in commands::recentfileitem. A test writes a list
 * to disk, then calls loadRecentFiles to fill lines and captions, or addRecentFile, which works
 * from the file with no load before it and brings all three up to date. Expected files are built
 * as exact bytes, so line ends and empty lines count too. A second, smaller group checks
 * confirmDiscardDrawing with answers queued in advance and the message calls recorded.
 */
#include "shared/mainwindowstate.h"
#include "files/recentfiles.h"
#include "platform/files.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "support/scopedenv.h"
#include "support/testenv.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using files::addRecentFile;

class RecentFiles : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        home.set("HOME", dir); // the drive root: its paths show as "~/..."
    }
    qmtest::ScopedEnv home;
    // recent.ini as ten CR LF lines: the given ones, then empty ones.
    static std::string listBytes(std::vector<std::string> lines) {
        // This pads a short list, but would also cut a longer one to ten, so a test that needs
        // more lines has to build its bytes by hand.
        lines.resize(10);
        std::string bytes;
        for (const std::string& l : lines)
            bytes += l + "\r\n";
        return bytes;
    }
    std::string listOnDisk() const { return platform::readWholeFile(dir + "/recent.ini"); }
};

TEST_F(RecentFiles, AnEntryMovesToTheTopAndTheOthersKeepTheirOrder) {
    // The last apostrophe of a line ends the path; what follows is the type, the number passed to
    // addRecentFile as its second argument.
    writeFile("recent.ini", listBytes({"a.qlo' 0", "b.qlo' 0", "c.qlo' 0", "d.qlo' 0", "e.dxf' 6"}));

    addRecentFile("c.qlo", 0); // third moves up, first two shift down
    EXPECT_EQ(listOnDisk(), listBytes({"c.qlo' 0", "a.qlo' 0", "b.qlo' 0", "d.qlo' 0", "e.dxf' 6"}));

    // Already on top: nothing moves, and the file is not written again (a rewrite puts a new
    // file in its place).
    struct stat before {};
    ASSERT_EQ(::stat((dir + "/recent.ini").c_str(), &before), 0);
    addRecentFile("c.qlo", 0);
    EXPECT_EQ(listOnDisk(), listBytes({"c.qlo' 0", "a.qlo' 0", "b.qlo' 0", "d.qlo' 0", "e.dxf' 6"}));
    struct stat after {};
    ASSERT_EQ(::stat((dir + "/recent.ini").c_str(), &after), 0);
    // The bytes would be equal after a rewrite too, so the inode number is what tells a kept file
    // from a replaced one.
    EXPECT_EQ(after.st_ino, before.st_ino);

    addRecentFile("E.DXF", 0); // another case of a path is the same file; the new line replaces it
    EXPECT_EQ(listOnDisk(), listBytes({"E.DXF' 0", "c.qlo' 0", "a.qlo' 0", "b.qlo' 0", "d.qlo' 0"}));
}

TEST_F(RecentFiles, AnEleventhPathDropsTheOldestAndTheListStaysTenLines) {
    std::vector<std::string> expected;
    for (int i = 1; i <= 11; ++i) {
        const std::string path = "C:\\Quillomark\\Drawings\\f" + std::to_string(i) + ".qlo";
        // The last path gets a type of its own, which shows that the type travels with its path.
        addRecentFile(path, static_cast<int16_t>(i == 11 ? 2 : 0));
        // A model of the list grows alongside the real one, newest first. In round 11 it holds f11
        // to f1 for a moment, and dropping the back removes f1, so f2 becomes the oldest.
        expected.insert(expected.begin(), path + (i == 11 ? "' 2" : "' 0"));
        if (expected.size() > 10) expected.pop_back();
        ASSERT_EQ(listOnDisk(), listBytes(expected)) << i;
    }
    EXPECT_EQ(expected.back(), "C:\\Quillomark\\Drawings\\f2.qlo' 0");
    EXPECT_EQ(files::recentFileLines[0], "C:\\Quillomark\\Drawings\\f11.qlo' 2");
    EXPECT_EQ(files::recentFileLines[9], "C:\\Quillomark\\Drawings\\f2.qlo' 0");
}

TEST_F(RecentFiles, AMissingListIsCreatedFirst) {
    addRecentFile("/home/x/sign.qlo", 0);
    EXPECT_EQ(listOnDisk(), listBytes({"/home/x/sign.qlo' 0"}));

    std::filesystem::remove(dir + "/recent.ini");
    // A marker text: loading a list that has no file must leave the captions as they were.
    commands::recentfileitem[0].caption = "kept";
    files::loadRecentFiles();
    // No bytes at all are expected, unlike listBytes({}), which would give ten CR LF pairs.
    EXPECT_EQ(listOnDisk(), "");
    EXPECT_EQ(commands::recentfileitem[0].caption, "kept");
}

// The captions keep the names' letters as they are: on this system "Größe.qlo" and "größe.qlo"
// are two files.
TEST_F(RecentFiles, MenuCaptionsShortenTheDrawingsFolderAndShowClientsAsDots) {
    // The last name is written as two literals because a hex escape takes in every hex digit that
    // follows: with the "e" joined on, \xDFe would be read as one value too large for a char.
    writeFile("recent.ini", listBytes({"C:\\Quillomark\\Drawings\\Sign.qlo' 0",
                                       "c:\\QUILLOMARK\\drawings\\Clients\\Baker\\Shop Front.qlo' 0",
                                       "D:\\Work\\Logo.DXF' 6", "", "x.qlo",
                                       "C:\\Quillomark\\Drawings\\Gr\xF6\xDF" "e.qlo' 0"}));
    files::loadRecentFiles();
    // The drawings folder is matched without regard to case and dropped; its Clients folder
    // becomes "..". A path elsewhere keeps its folders below "~", an empty line gives an empty
    // caption, and a line without a type shows whole.
    const std::vector<std::string> captions = {"Sign.qlo", "..Baker/Shop Front.qlo", "~/Work/Logo.DXF", "",
                                               "x.qlo",    "Gr\xF6\xDF" "e.qlo"};
    for (size_t i = 0; i < captions.size(); ++i)
        EXPECT_EQ(commands::recentfileitem[i].caption, captions[i]) << i;
    // The stored lines keep their case and type.
    EXPECT_EQ(files::recentFileLines[1], "c:\\QUILLOMARK\\drawings\\Clients\\Baker\\Shop Front.qlo' 0");
    EXPECT_EQ(files::recentFileLines[2], "D:\\Work\\Logo.DXF' 6");
}

TEST_F(RecentFiles, APathWithAnApostropheStaysWhole) {
    writeFile("recent.ini", listBytes({"C:\\Quillomark\\Drawings\\O'Neil.qlo' 0", "D:\\Jo's\\Art's.eps' 1"}));
    files::loadRecentFiles();
    EXPECT_EQ(commands::recentfileitem[0].caption, "O'Neil.qlo");
    EXPECT_EQ(commands::recentfileitem[1].caption, "~/Jo's/Art's.eps");
    // The same path added again moves up instead of standing twice; stored lines stay as they are.
    addRecentFile("D:\\Jo's\\Art's.eps", 1);
    EXPECT_EQ(listOnDisk(), listBytes({"D:\\Jo's\\Art's.eps' 1", "C:\\Quillomark\\Drawings\\O'Neil.qlo' 0"}));
    // The split is at the last apostrophe, so "O'Neil.qlo' 0" gives "O'Neil.qlo" and " 0", the
    // space staying with the type. Without an apostrophe the whole line is the path.
    const struct {
        const char* line;
        const char* path;
        const char* type;
    } splits[] = {{"O'Neil.qlo' 0", "O'Neil.qlo", " 0"}, {"plain.qlo' 6", "plain.qlo", " 6"}, {"bare.qlo", "bare.qlo", ""}};
    for (const auto& c : splits) {
        // Both start with a text no case expects, so an output left unwritten shows up, above all
        // the empty type of "bare.qlo".
        std::string path = "x", type = "x";
        files::splitRecentFileLine(c.line, path, type);
        EXPECT_EQ(path, c.path) << c.line;
        EXPECT_EQ(type, c.type) << c.line;
    }
}

TEST_F(RecentFiles, OnlyPathsBeginningWithTheDrawingsFolderAreShortened) {
    // The drive root no longer lies at HOME, so the D: path below shows in full instead of
    // starting with "~".
    platform::driveRoot = "/home/u";
    writeFile("recent.ini", listBytes({"/home/u/Quillomark/Drawings/Sign.qlo' 0",
                                       "/home/u/Quillomark/Drawings/Clients/Aclient/X.qlo' 0",
                                       "D:\\Work\\clients\\x.qlo' 0",
                                       "/srv/backup/home/u/Quillomark/Drawings/Old.qlo' 0",
                                       "C:\\Quillomark\\Drawings\\Shop\\Clients\\y.qlo' 0",
                                       "/home/u/Quillomark/Drawings/Shop/Clients/z.qlo' 0"}));
    files::loadRecentFiles();
    // The fourth path holds the folder's name further in, not at its beginning, and stays whole.
    // Clients turns into ".." directly below the drawings folder; under Shop it is an ordinary
    // folder and is kept.
    const std::vector<std::string> captions = {"Sign.qlo",
                                               "..Aclient/X.qlo",
                                               "/home/u/Work/clients/x.qlo",
                                               "/srv/backup/home/u/Quillomark/Drawings/Old.qlo",
                                               "Shop/Clients/y.qlo",
                                               "Shop/Clients/z.qlo"};
    for (size_t i = 0; i < captions.size(); ++i)
        EXPECT_EQ(commands::recentfileitem[i].caption, captions[i]) << i;
}

// One file is one entry, whether the list holds its path as the program writes it, as its path on
// this machine or relative to the program folder; the newest form heads the list. Paths show as
// the user finds them.
TEST_F(RecentFiles, OneFileIsOneEntryWhicheverFormItsPathTakes) {
    // The first and fourth lines are the same file twice, while the bare "demo.qlo" is another
    // one, in the program folder, which is the root of C: here.
    writeFile("recent.ini", listBytes({"C:\\Quillomark\\Drawings\\demo.qlo' 0", "demo.qlo' 0", "C:\\trial1.qlo' 0",
                                       "C:\\Quillomark\\Drawings\\demo.qlo' 0"}));
    files::loadRecentFiles();
    EXPECT_EQ(commands::recentfileitem[2].caption, "~/trial1.qlo");

    addRecentFile(dir + "/Quillomark/Drawings/demo.qlo", 0);
    // Both old lines of that file are gone, not just the first match, so four entries become
    // three.
    EXPECT_EQ(listOnDisk(), listBytes({dir + "/Quillomark/Drawings/demo.qlo' 0", "demo.qlo' 0", "C:\\trial1.qlo' 0"}));
    EXPECT_EQ(commands::recentfileitem[0].caption, "demo.qlo");
    addRecentFile("c:\\DEMO.qlo", 0); // the program folder's demo.qlo
    EXPECT_EQ(listOnDisk(), listBytes({"c:\\DEMO.qlo' 0", dir + "/Quillomark/Drawings/demo.qlo' 0",
                                       "C:\\trial1.qlo' 0"}));
    EXPECT_EQ(commands::recentfileitem[0].caption, "~/DEMO.qlo");
}

TEST_F(RecentFiles, ALongerListCountsWithItsFirstTenLines) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 12; ++i)
        lines.push_back("f" + std::to_string(i) + ".qlo' 0");
    std::string bytes;
    for (const std::string& l : lines)
        bytes += l + "\r\n";
    // Written without listBytes, which would drop f11 and f12.
    writeFile("recent.ini", bytes);
    files::loadRecentFiles();
    EXPECT_EQ(commands::recentfileitem[9].caption, "f10.qlo");
    // The array has a slot past the tenth, and the eleventh line of the file must not land in it.
    EXPECT_EQ(files::recentFileLines[10], "");

    addRecentFile("f12.qlo", 0); // beyond the tenth line it is a new entry
    // The new entry pushes f10 off the end: f12 followed by f1 to f9 makes ten, and the file's old
    // lines eleven and twelve are gone as well.
    lines.resize(9);
    lines.insert(lines.begin(), "f12.qlo' 0");
    EXPECT_EQ(listOnDisk(), listBytes(lines));
}

class DiscardQuestion : public qmtest::QmTest {};

TEST_F(DiscardQuestion, AnOutlineOnlyDrawingGoesWithoutAQuestion) {
    qmtest::layOutline();
    store::recountUsedRows();
    // The result 1 is the same as for a click on the first button, so a caller need not tell "not
    // asked" from "agreed".
    EXPECT_EQ(files::confirmDiscardDrawing(463), 1);
    EXPECT_TRUE(startup::userMessageCalls.empty());
}

TEST_F(DiscardQuestion, ADrawingWithContentGoesOnlyOnTheFirstButton) {
    qmtest::layOutline();
    // The row {-2, 2} heads a polyline, its second number being the count of points that follow;
    // this is the content beyond the outline that brings up the question.
    qmtest::putRows(7, {{-2, 2}, {5, 5}, {60, 60}});
    store::recountUsedRows();
    startup::languageTexts[463] = "The drawing will be lost";
    // The answer comes back as it was given: Esc gives 27, its key code, and not the second
    // button's 2, so a caller must take 1 alone as consent.
    const std::pair<startup::ScriptedUserAnswer, int16_t> answers[] = {
        {startup::userClicks(1), 1}, {startup::userClicks(2), 2}, {startup::userPressesEsc(), 27}};
    for (const auto& [answer, result] : answers) {
        startup::scriptedUserAnswers.push_back(answer);
        EXPECT_EQ(files::confirmDiscardDrawing(463), result);
    }
    // One message for each of the three answers; this has to hold before the first call can be
    // looked at, hence the assert that stops the test.
    ASSERT_EQ(startup::userMessageCalls.size(), 3u);
    const startup::UserMessageCall& asked = startup::userMessageCalls[0];
    EXPECT_EQ(asked.text, "The drawing will be lost");
    EXPECT_EQ(asked.mode, 514); // yes and no, the second button the default
    EXPECT_EQ(asked.caption, "");
    EXPECT_EQ(asked.button1, "");
    EXPECT_EQ(asked.escAllowed, 1);
}

} // namespace
