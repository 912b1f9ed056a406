// The import dialog without a screen: the first run and the folders remembered per type (also
// through startup.ini), the listing by pattern, type-ahead and Esc, the name box, OK, cancel and
// the close box, titles and the overlay label, resize and Max, delete, and damaged settings and
// unreadable drives, which end in the program's drawings folder or empty lists, never elsewhere.
#include "import/cad/importform.h"

#include "commands/commandrunner.h"
#include "commands/dispatcher.h"
#include "commands/startupini.h"
#include "files/opendrawing.h"
#include "import/cad/importcommand.h"
#include "import/cad/importfolders.h"
#include "import/cad/readercalls.h"
#include "platform/files.h"
#include "shared/drawingname.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"
#include "startup/mainwindowload.h"
#include "render/undoring.h"
#include "support/mounttable.h"
#include "support/testenv.h"
#include "support/timelimit.h"
#include "support/windowspaths.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

namespace {

namespace dialog = cad::importform;
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Commands = std::vector<std::pair<int16_t, std::string>>;

// Every command the dialog runs, with the path and type it leaves for the import command.
Commands commandsRun;
std::vector<int16_t> typesRun;
void recordCommand(int16_t command, int16_t& result) {
    commandsRun.emplace_back(command, files::selectedFilePath);
    typesRun.push_back(cad::importTypeIndex);
    result = 0;
}

// The names a plain listing of the folder gives for a pattern, matched without regard to case
// ("*" any run, "?" one character; a pattern ending in ".*" also takes names without a dot).
bool plainMatch(const std::string& name, size_t n, const std::string& pattern, size_t p) {
    if (p == pattern.size()) return n == name.size();
    if (pattern[p] == '*') return plainMatch(name, n, pattern, p + 1) || (n < name.size() && plainMatch(name, n + 1, pattern, p));
    if (n == name.size()) return false;
    return (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                     std::tolower(static_cast<unsigned char>(name[n]))) &&
           plainMatch(name, n + 1, pattern, p + 1);
}
std::vector<std::string> plainListing(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        const bool noDot = name.find('.') == std::string::npos;
        if (plainMatch(name, 0, pattern, 0) ||
            (noDot && pattern.ends_with(".*") && plainMatch(name, 0, pattern.substr(0, pattern.size() - 2), 0)))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ImportDialog : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        copyShippedTextsAndMenus();
        commandsRun.clear();
        typesRun.clear();
        // The main window's load makes the data folders and loads the dialog (first run).
        commands::loadMainWindow();
        commands::dispatchFunction = recordCommand;
    }
    void fileIn(const std::string& folder, const std::string& name, size_t bytes = 10) {
        fs::create_directories(dir + "/" + folder);
        writeFile(folder + "/" + name, std::string(bytes, 'x'));
    }
    // Shows the dialog as commands 3 (mode 1) and 55 (mode 2) do.
    static void showDialog(int16_t mode = 1) {
        files::loadMode = mode;
        dialog::show();
    }
    static void chooseFile(const std::string& name) {
        const auto& names = dialog::filelist.items;
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        dialog::setFileListIndex(static_cast<int32_t>(at - names.begin()));
    }
    static void openFolder(const std::string& name) {
        const auto& names = dialog::dirlistbox.items;
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        dialog::openFolderListEntry(static_cast<int32_t>(at - names.begin()));
    }
    // The dialog loaded afresh, as at the next start of the program.
    static void loadAgain() {
        dialog::resetImportform();
        dialog::Form_Load();
    }
};

TEST_F(ImportDialog, TheFirstRunOpensTheExportFolderElseTheDrawingsFolder) {
    // Loaded by the main window without startup.ini: row 0, the file list's own first pattern.
    EXPECT_TRUE(dialog::loaded);
    EXPECT_EQ(dialog::typelistbox.items.size(), 16u);
    // The first row names the program's own files as its preview does.
    EXPECT_EQ(dialog::typelistbox.items[0], "Drawing file         *.QLO");
    EXPECT_EQ(dialog::typelistbox.items[6], "AutoCAD file         *.DXF");
    EXPECT_EQ(dialog::typelistbox.items[12], "enhanced metafile *.EMF");
    EXPECT_EQ(dialog::typelistbox.listIndex, 0);
    EXPECT_EQ(dialog::filelist.pattern, "*.qlo");
    EXPECT_EQ(dialog::filenaam.caption, "*.qlo");
    EXPECT_EQ(dialog::filelist.path, "c:\\Quillomark\\Exported");
    EXPECT_EQ(dialog::dirlistbox.path, "c:\\Quillomark\\Exported");
    EXPECT_EQ(dialog::dirlabel.caption, "c:\\Quillomark\\Exported");
    EXPECT_EQ(dialog::Label1.caption, "File name");
    EXPECT_FALSE(dialog::form.visible);

    fs::remove_all(dir + "/Quillomark/Exported");
    loadAgain();
    EXPECT_EQ(dialog::filelist.path, "c:\\Quillomark\\Drawings");
    EXPECT_TRUE(startup::userMessageCalls.empty());
}

TEST_F(ImportDialog, EachPatternKeepsItsFolderAndTheLastCloseComesBackAtTheNextStart) {
    fs::create_directories(dir + "/Jobs/eps");
    fs::create_directories(dir + "/Jobs/any/deep");
    fs::create_directories(dir + "/Customers/Smith");
    cad::importDrives[1] = "C:";
    cad::importPaths[1] = "\\jobs\\EPS"; // found whatever the case
    cad::importDrives[3] = "c:";
    cad::importPaths[3] = "\\Jobs\\any\\deep";
    showDialog();

    dialog::setTypelistboxIndex(1);
    EXPECT_EQ(dialog::filelist.path, "c:\\Jobs\\eps");
    EXPECT_EQ(dialog::filenaam.caption, "*.EPS");
    dialog::setTypelistboxIndex(3); // the "*.*" row has its own pair
    EXPECT_EQ(dialog::filelist.path, "c:\\Jobs\\any\\deep");
    EXPECT_EQ(dialog::filelist.pattern, "*.*");

    // The user goes to another folder with the DXF row: the DXF pair follows, the others stay.
    dialog::setTypelistboxIndex(6);
    dialog::setFolderPath("c:\\");
    openFolder("Customers");
    openFolder("Smith");
    EXPECT_EQ(cad::importDrives[6], "c:");
    EXPECT_EQ(cad::importPaths[6], "\\Customers\\Smith");
    dialog::setTypelistboxIndex(1);
    EXPECT_EQ(dialog::filelist.path, "c:\\Jobs\\eps");
    dialog::setTypelistboxIndex(6);
    EXPECT_EQ(dialog::filelist.path, "c:\\Customers\\Smith");
    dialog::Anuleerbutton_Click();
    EXPECT_EQ(cad::importtype, 6);
    EXPECT_EQ(cad::importdrive, "c:");
    EXPECT_EQ(cad::importmap, "\\Customers\\Smith");

    // Written at exit, read at the next start: the same row and folder.
    startup::writeStartupIni();
    cad::resetImportFolders();
    startup::readStartupIni();
    loadAgain();
    EXPECT_EQ(dialog::typelistbox.listIndex, 6);
    EXPECT_EQ(dialog::filelist.pattern, "*.DXF");
    EXPECT_EQ(dialog::filelist.path, "c:\\Customers\\Smith");
    dialog::setTypelistboxIndex(3);
    EXPECT_EQ(dialog::filelist.path, "c:\\Jobs\\any\\deep");
}

// A stick put in while the program runs is offered. A folder on it is found again in the next run
// by its path, though another volume now stands before it in the drive list and holds the same
// folders; with the volume gone the dialog opens the program's drawings, never the other volume.
TEST_F(ImportDialog, AVolumesFolderIsFoundAgainByItsPathWhenTheDriveListChanged) {
    const std::string media = dir + "/media/anna", mountinfo = dir + "/mountinfo";
    for (const char* volume : {"ALPHA", "STICK"})
        fs::create_directories(media + "/" + volume + "/Jobs/Dxf");
    // The stick put in while the program runs: the dialog offers it as d:.
    qmtest::mountVolumes({media}, mountinfo, {media + "/STICK"});
    showDialog();
    dialog::setTypelistboxIndex(6);
    ASSERT_EQ(dialog::Drivelist.items.at(1), "d: [" + media + "/STICK]");
    dialog::setDriveListIndex(1);
    dialog::setFolderPath("d:\\");
    openFolder("Jobs");
    openFolder("Dxf");
    dialog::Anuleerbutton_Click();
    startup::writeStartupIni();

    const std::pair<std::vector<std::string>, std::string> runs[] = {
        {{media + "/ALPHA", media + "/STICK"}, "e:\\Jobs\\Dxf"}, // the stick is e: now
        {{media + "/ALPHA"}, "c:\\Quillomark\\Drawings"},        // the stick taken out
    };
    for (const auto& [volumes, folder] : runs) {
        SCOPED_TRACE(folder);
        qmtest::startNextRun();
        qmtest::mountVolumes({media}, mountinfo, volumes);
        cad::resetImportFolders();
        startup::readStartupIni();
        loadAgain();
        EXPECT_EQ(dialog::typelistbox.listIndex, 6);
        EXPECT_EQ(dialog::filelist.path, folder);
        dialog::setTypelistboxIndex(0);
        dialog::setTypelistboxIndex(6); // the DXF row's own memory
        EXPECT_EQ(dialog::filelist.path, folder);
        EXPECT_TRUE(startup::userMessageCalls.empty());
    }

    // The stick put in again, chosen, and taken out while the dialog is closed: the next showing
    // opens the program's drawings.
    qmtest::mountVolumes({media}, mountinfo, {media + "/ALPHA", media + "/STICK"});
    showDialog();
    ASSERT_EQ(dialog::Drivelist.items.size(), 3u);
    dialog::setDriveListIndex(2);
    EXPECT_EQ(dialog::filelist.path, "e:\\");
    dialog::Anuleerbutton_Click();
    qmtest::mountVolumes({media}, mountinfo, {media + "/ALPHA"});
    showDialog();
    EXPECT_EQ(dialog::Drivelist.items.size(), 2u);
    EXPECT_EQ(dialog::Drivelist.listIndex, 0);
    EXPECT_EQ(dialog::filelist.path, "c:\\Quillomark\\Drawings");
    EXPECT_TRUE(startup::userMessageCalls.empty());
}

TEST_F(ImportDialog, TheFileListShowsWhatAPlainListingMatchesWithoutRegardToCase) {
    for (const char* name : {"a.plt", "B.PL2", "a.pl", "c.plot", "Shop.DXF", "shop.dxf.bak", "logo.eps", "README",
                             "x.Ai", "pic.GIF", "pic.gif2"})
        fileIn("Jobs", name);
    fs::create_directories(dir + "/Jobs/folder.plt");
    cad::importPaths.fill("\\Jobs");
    showDialog();
    dialog::setTypelistboxIndex(7);
    EXPECT_THAT(dialog::filelist.items, ElementsAre("B.PL2", "a.plt"));
    for (int16_t row = 0; row < 16; ++row) {
        dialog::setTypelistboxIndex(row);
        EXPECT_EQ(dialog::filelist.items, plainListing(dir + "/Jobs", dialog::importDialogPattern))
            << dialog::importDialogPattern;
    }
}

TEST_F(ImportDialog, LettersNarrowTheListWhileItHasTheFocusAndEscRestoresThenCancels) {
    for (const char* name : {"door.dxf", "Deck.DXF", "eagle.dxf", "x.dxf"})
        fileIn("Quillomark/Exported", name);
    showDialog();
    dialog::setTypelistboxIndex(6);
    dialog::Form_KeyDown('D'); // the list has no focus: nothing
    EXPECT_EQ(dialog::filelist.pattern, "*.DXF");

    dialog::filelist_GotFocus();
    dialog::Form_KeyDown('D');
    EXPECT_EQ(dialog::filenaam.caption, "d*.DXF");
    EXPECT_THAT(dialog::filelist.items, ElementsAre("Deck.DXF", "door.dxf"));
    dialog::Form_KeyDown('E'); // replaces the letter before
    EXPECT_EQ(dialog::filenaam.caption, "e*.DXF");
    EXPECT_THAT(dialog::filelist.items, ElementsAre("eagle.dxf"));
    dialog::Form_KeyDown(97); // the numeric pad's 1 is no letter: the pattern comes back
    EXPECT_EQ(dialog::filelist.pattern, "*.DXF");

    dialog::Form_KeyDown('E');
    dialog::Form_KeyDown(27);
    EXPECT_EQ(dialog::filenaam.caption, "*.DXF");
    EXPECT_EQ(dialog::filelist.items.size(), 4u);
    EXPECT_TRUE(dialog::form.visible);
    EXPECT_TRUE(commandsRun.empty());
    dialog::Form_KeyDown(27);
    EXPECT_FALSE(dialog::form.visible);
    EXPECT_EQ(commandsRun, (Commands{{0, ""}}));
    EXPECT_TRUE(commands::mainWindowEnabled);

    // Enter is OK.
    showDialog();
    chooseFile("x.dxf");
    dialog::Form_KeyDown(13);
    EXPECT_EQ(commandsRun.back(), std::make_pair(int16_t{1002}, std::string("c:\\Quillomark\\Exported\\x.dxf")));
    EXPECT_EQ(typesRun.back(), 6);
}

TEST_F(ImportDialog, EscClosesTheDialogAtOnceOnTheFirstRun) {
    // The first run lists the file list's own first pattern, "*.qlo": the type's pattern in
    // another case, nothing for Esc to restore. As Import and add shows it:
    showDialog(2);
    ASSERT_EQ(dialog::filelist.pattern, "*.qlo");
    dialog::Form_KeyDown(27);
    EXPECT_FALSE(dialog::form.visible);
    EXPECT_EQ(commandsRun, (Commands{{0, ""}}));
    EXPECT_TRUE(commands::mainWindowEnabled);
}

TEST_F(ImportDialog, TheNameBoxShowsTheLengthAndPreviewsExistingFilesOnly) {
    fileIn("Quillomark/Exported", "big.qlo", 2500);
    fileIn("Quillomark/Exported", "empty.qlo", 0);
    fileIn("Quillomark/Exported", "gone.qlo", 5);
    showDialog();
    chooseFile("big.qlo");
    EXPECT_EQ(dialog::lengthlabel.caption, "2,500 bytes");
    chooseFile("empty.qlo");
    EXPECT_EQ(dialog::lengthlabel.caption, " bytes");
    // A pattern names no file: no length stands (the last file's would pass for its); a file
    // that went meanwhile empties the length too.
    dialog::setNameText("*.qlo");
    EXPECT_EQ(dialog::lengthlabel.caption, "");
    fs::remove(dir + "/Quillomark/Exported/gone.qlo");
    chooseFile("gone.qlo");
    EXPECT_EQ(dialog::lengthlabel.caption, "");
    // A name of 1,000 characters names nothing here.
    dialog::setNameText(std::string(1000, 'n') + ".qlo");
    EXPECT_EQ(dialog::lengthlabel.caption, "");
    // The last file previewed is the empty one: neither the pattern nor a missing file previews.
    EXPECT_TRUE(startup::infoText.starts_with("Drawing file   ''\r\n Bytes   .....    ")) << startup::infoText;

    // Control characters in a name: listed, shown and previewed like any other.
    const std::string odd = "a\x01\x1f\t.qlo";
    fileIn("Quillomark/Exported", odd, 3);
    dialog::setTypelistboxIndex(0);
    chooseFile(odd);
    EXPECT_EQ(dialog::lengthlabel.caption, "3 bytes");
    EXPECT_EQ(startup::infoText.substr(0, 20), "Drawing file   ''\r\n3");
}

TEST_F(ImportDialog, InADrivesRootThePathHasOneSeparator) {
    fs::create_directories(dir + "/d");
    platform::driveFolders['D'] = dir + "/d";
    writeFile("d/plate.dxf", "0");
    loadAgain();
    showDialog();
    dialog::setTypelistboxIndex(6);
    dialog::setDriveListIndex(1);
    ASSERT_EQ(dialog::filelist.path, "d:\\");
    chooseFile("plate.dxf");
    EXPECT_EQ(dialog::fullPath(), "d:\\plate.dxf");
    EXPECT_TRUE(startup::infoText.starts_with("DXF file:  " + dir + "/d/plate.dxf\r\n1 Bytes")) << startup::infoText;
    dialog::OKbutton_Click();
    EXPECT_EQ(commandsRun, (Commands{{1002, "d:\\plate.dxf"}}));
    EXPECT_EQ(cad::importdrive, "d:");
    EXPECT_EQ(cad::importmap, "\\");
}

TEST_F(ImportDialog, OkOrEnterWithoutAFileAsksForOneAndTheDialogStays) {
    commands::dispatchFunction = &commands::dispatchCommand; // the real import command
    fileIn("Quillomark/Exported", "door.dxf");
    struct Case {
        const char* nameBox;
        int16_t key; // 0: the OK button
    };
    // The pattern as shown, the pattern narrowed by a letter, a name box emptied, each by OK and Enter.
    const Case cases[] = {{"*.DXF", 0}, {"*.DXF", 13}, {"d*.DXF", 0}, {"", 0}, {"  ", 13}};
    showDialog();
    dialog::setTypelistboxIndex(6);
    const int16_t slot = store::undoSlot, newest = store::undoNewest;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("name box '") + c.nameBox + "', key " + std::to_string(c.key));
        startup::userMessageCalls.clear();
        commands::lastCommand = 0;
        dialog::setNameText(c.nameBox);
        if (c.key == 0)
            dialog::OKbutton_Click();
        else
            dialog::Form_KeyDown(c.key);
        ASSERT_EQ(startup::userMessageCalls.size(), 1u);
        EXPECT_EQ(startup::userMessageCalls[0].text, "Choose a file to import.");
        EXPECT_TRUE(dialog::form.visible);
        EXPECT_FALSE(commands::mainWindowEnabled);
        EXPECT_EQ(commands::lastCommand, 0);
        EXPECT_TRUE(qmtest::importReaderCalls().empty());
        EXPECT_EQ(store::undoSlot, slot);
        EXPECT_EQ(store::undoNewest, newest);
    }
    // A file chosen afterwards is imported as ever.
    commands::dispatchFunction = recordCommand;
    chooseFile("door.dxf");
    dialog::OKbutton_Click();
    EXPECT_FALSE(dialog::form.visible);
    EXPECT_EQ(commandsRun, (Commands{{1002, "c:\\Quillomark\\Exported\\door.dxf"}}));
    EXPECT_TRUE(commands::mainWindowEnabled);
}

TEST_F(ImportDialog, CancelAndTheCloseBoxRunTheEmptyCommandAndTitlesFollowTheLoadMode) {
    showDialog(1);
    EXPECT_EQ(dialog::form.caption, "Import file");
    EXPECT_EQ(commands::activeFormId, 4);
    EXPECT_FALSE(commands::mainWindowEnabled);
    dialog::Anuleerbutton_Click();
    EXPECT_EQ(commandsRun, (Commands{{0, ""}}));
    EXPECT_TRUE(commands::mainWindowEnabled);

    showDialog(2);
    EXPECT_EQ(dialog::form.caption, "Import and add file");
    // A second activation leaves the main window as it is.
    dialog::Form_Activate();
    EXPECT_FALSE(commands::mainWindowEnabled);
    EXPECT_FALSE(dialog::Form_Unload());
    EXPECT_TRUE(dialog::loaded);
    EXPECT_FALSE(dialog::form.visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
    EXPECT_EQ(commandsRun.size(), 2u);

    commands::activeFormId = 1000;
    EXPECT_TRUE(dialog::Form_Unload());
    EXPECT_EQ(commandsRun.size(), 2u);
}

// The drive list's own label names the drive: no second "Drive" shows below the folder list.
TEST_F(ImportDialog, TheDriveIsNamedOnce) {
    showDialog();
    EXPECT_TRUE(dialog::Label2.visible);
    EXPECT_EQ(dialog::Label2.caption, dialog::dirlistlabel.caption);
    EXPECT_FALSE(dialog::dirlistlabel.visible);
}

TEST_F(ImportDialog, TheOverlayLabelShowsForPictureRowsOnly) {
    showDialog();
    for (int16_t row = 0; row < 16; ++row) {
        dialog::setTypelistboxIndex(row);
        EXPECT_EQ(dialog::overlaylabel.visible, row >= 9) << row;
    }
    dialog::Anuleerbutton_Click();
    showDialog();
    EXPECT_TRUE(dialog::overlaylabel.visible);
    EXPECT_EQ(dialog::overlaylabel.caption, "Import bitmap as overlay");
}

TEST_F(ImportDialog, ResizeKeepsTheWidthAndOneFolderRowAndMaxFollowsTheMainWindow) {
    showDialog();
    struct Case {
        float asked, height;
    };
    for (const Case c : {Case{5000, 5000}, Case{2700, 2700}, Case{1000, dialog::smallestHeight}}) {
        dialog::form.width = 9000;
        dialog::form.height = c.asked;
        dialog::Form_Resize();
        EXPECT_EQ(dialog::form.width, 6840);
        EXPECT_EQ(dialog::form.height, c.height);
        EXPECT_EQ(dialog::Frame1.top, c.height - 1615);
        EXPECT_EQ(dialog::dirlistbox.control.height, c.height - 2350);
        EXPECT_EQ(dialog::filelist.control.height, c.height - 1750);
        EXPECT_GE(dialog::dirlistbox.control.height, 255);
    }
    commands::mainWindowHeight = 9000;
    dialog::maxbutton_Click();
    EXPECT_EQ(dialog::form.height, 8000);
    EXPECT_EQ(dialog::dirlistbox.control.height, 5650);
}

TEST_F(ImportDialog, DeleteAsksAndAFileThatCannotBeDeletedIsToldWithItsPath) {
    for (const char* name : {"a.qlo", "b.qlo"})
        fileIn("Quillomark/Exported", name);
    showDialog();
    chooseFile("a.qlo");
    startup::scriptedUserAnswers.push_back(startup::userClicks(2));
    dialog::wisbutton_Click();
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text,
              "Delete this file?\r\n" + platform::shownPath(dir + "/Quillomark/Exported/a.qlo"));
    EXPECT_TRUE(fs::exists(dir + "/Quillomark/Exported/a.qlo"));

    startup::scriptedUserAnswers.push_back(startup::userClicks(1));
    dialog::wisbutton_Click();
    EXPECT_FALSE(fs::exists(dir + "/Quillomark/Exported/a.qlo"));
    EXPECT_THAT(dialog::filelist.items, ElementsAre("b.qlo"));
    EXPECT_EQ(dialog::filenaam.caption, "*.QLO");

    // The file goes behind the dialog's back: the refusal names the reason and the file, the
    // list is read again and the dialog goes on.
    chooseFile("b.qlo");
    fs::remove(dir + "/Quillomark/Exported/b.qlo");
    startup::scriptedUserAnswers.push_back(startup::userClicks(1));
    dialog::wisbutton_Click();
    ASSERT_EQ(startup::userMessageCalls.size(), 4u);
    EXPECT_EQ(startup::userMessageCalls[3].text,
              platform::RuntimeError(platform::errFileNotFound).description() + "\r\n" +
                  platform::shownPath(dir + "/Quillomark/Exported/b.qlo"));
    EXPECT_TRUE(dialog::filelist.items.empty());
    EXPECT_TRUE(dialog::form.visible);
    // A pattern in the name box deletes nothing and asks nothing.
    dialog::wisbutton_Click();
    EXPECT_EQ(startup::userMessageCalls.size(), 4u);
    EXPECT_TRUE(commandsRun.empty());
}

TEST_F(ImportDialog, DamagedSettingsOpenTheDrawingsFolderOnTheFirstRow) {
    fs::create_directories(dir + "/Quillomark/Exported/Jobs");
    struct Case {
        const char* what;
        int16_t type;
        std::string drive, map, typeDrive, typePath;
    };
    const std::string jobs = "\\Quillomark\\Exported\\Jobs";
    const Case cases[] = {
        {"a folder of 5,000 characters", 0, "c:", std::string(2500, '\\') + std::string(2500, 'x'), "c:", "\\Quillomark"},
        {"a folder leading out of the drive", 0, "c:", "\\..\\..\\..", "c:", "\\..\\..\\etc"},
        {"a folder through the data folder and back", 0, "c:", "\\Quillomark\\..\\..", "c:", "\\Quillomark\\..\\.."},
        {"a folder with control characters", 0, "c:", "\\Quillomark\\Exp\x01orted", "c:", "\\Quill\x7fomark"},
        {"a drive the table does not know", 0, "", "", "q:", jobs},
        {"a type of 99", 99, "c:", jobs, "c:", jobs},
        {"a type of -3", -3, "c:", jobs, "c:", jobs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cad::importtype = c.type;
        cad::importdrive = c.drive;
        cad::importmap = c.map;
        cad::importDrives[0] = c.typeDrive;
        cad::importPaths[0] = c.typePath;
        loadAgain();
        EXPECT_EQ(dialog::typelistbox.listIndex, 0);
        EXPECT_EQ(dialog::filelist.path, "c:\\Quillomark\\Drawings");
        EXPECT_EQ(dialog::dirlistbox.path, "c:\\Quillomark\\Drawings");
        EXPECT_TRUE(startup::userMessageCalls.empty());
        EXPECT_EQ(cad::importPaths[0], "\\Quillomark\\Drawings");
    }
}

TEST_F(ImportDialog, UnreadableDrivesFallBackOnceAndEndInEmptyListsAndOneMessage) {
    // Drive D: chosen while its folder is gone: back to the drive read last, C:.
    platform::driveFolders['D'] = dir + "/d";
    fs::create_directories(dir + "/d");
    loadAgain();
    showDialog();
    fs::remove_all(dir + "/d");
    dialog::setDriveListIndex(1);
    EXPECT_EQ(dialog::Drivelist.listIndex, 0);
    EXPECT_EQ(dialog::importDialogDrive, "c:");
    EXPECT_EQ(dialog::filelist.path, "c:\\Quillomark\\Exported");
    EXPECT_FALSE(startup::infoVisible);

    // Neither drive can be listed: empty lists and one message, and the dialog can be left.
    const qmtest::TimedResult run = qmtest::runWithTimeLimit(10, [&](std::string& report) {
        platform::driveFolders['C'] = dir + "/gone";
        dialog::setDriveListIndex(1);
        report = std::to_string(startup::userMessageCalls.size()) + " " + dialog::filelist.path + "|" +
                 std::to_string(dialog::filelist.items.size() + dialog::dirlistbox.items.size()) + " " +
                 dialog::filenaam.caption;
        // The message names the folder as it lies here.
        for (const auto& call : startup::userMessageCalls)
            if (qmtest::holdsWindowsPath(call.text)) report += " names " + call.text;
        // Choosing a type or a folder changes nothing and tells once more.
        dialog::setTypelistboxIndex(6);
        dialog::setFolderListIndex(-1);
        report += " " + std::to_string(startup::userMessageCalls.size());
        dialog::Anuleerbutton_Click();
        return commands::mainWindowEnabled && !dialog::form.visible ? 0 : 1;
    });
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.report, "1 |0 *.qlo 3");
}

} // namespace
