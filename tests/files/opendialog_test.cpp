// The open dialog without a screen: the client lists of both modes, the drive search over the
// table of drives, the type-ahead keys, OK, cancel and the close box, delete, the import
// button, and a preview interrupted by another choice.
#include "files/opendialog.h"

#include "commands/commandrunner.h"
#include "commands/dispatcher.h"
#include "startup/mainwindowload.h"
#include "shared/mainwindowstate.h"
#include "files/drawingfile.h"
#include "files/drawingfilebuilder.h"
#include "files/filepreview.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "import/cad/importform.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "support/scopedenv.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

namespace dialog = files::filehaalform;
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Commands = std::vector<std::pair<int16_t, std::string>>;

// Every command the dialog runs, with the path it leaves for the open command.
Commands commandsRun;
void recordCommand(int16_t command, int16_t& result) {
    commandsRun.emplace_back(command, files::selectedFilePath);
    result = 0;
}

std::vector<store::Row> polyline(std::initializer_list<store::Row> points) {
    std::vector<store::Row> rows{{-2.0f, static_cast<float>(points.size())}};
    rows.insert(rows.end(), points);
    return rows;
}

bool samePixels(const platform::Canvas& a, const platform::Canvas& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int32_t y = 0; y < a.height(); ++y)
        for (int32_t x = 0; x < a.width(); ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y)) return false;
    return true;
}

class OpenDialog : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        copyShippedTextsAndMenus();
        commandsRun.clear();
        // The main window's load makes the data folders and loads the dialog on drive C:.
        commands::loadMainWindow();
        drawings = dir + "/Quillomark/Drawings";
    }
    // A small drawing file in a folder below the test's folder.
    void drawingIn(const std::string& folder, const std::string& name) {
        qmtest::DrawingFileParts s;
        s.name = name.substr(0, name.find('.'));
        s.foreground = polyline({{10, 10}, {60, 80}});
        fs::create_directories(dir + "/" + folder);
        writeFile(folder + "/" + name, qmtest::buildDrawingFile(s));
    }
    // Shows the dialog as command 1 does, recording the commands it runs.
    void showDialog(int16_t mode = 1) {
        commands::dispatchFunction = recordCommand;
        files::loadMode = mode;
        dialog::show();
    }
    static void chooseFile(const std::string& name) {
        const auto& names = dialog::filelist.items;
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        dialog::setFileListIndex(static_cast<int32_t>(at - names.begin()));
    }
    std::string drawings;
};

TEST_F(OpenDialog, ClientManagerListsTheClientFoldersInCharacterCodeOrder) {
    for (const char* name : {"beta", "Alpha", "alpha"})
        fs::create_directories(drawings + "/Clients/" + name);
    drawingIn("Quillomark/Drawings/Clients/beta", "shop.qlo");
    dialog::Drivelist_Change();
    // The data folder's own two clients come with it.
    EXPECT_THAT(dialog::filemanager.items, ElementsAre("", "Aclient", "Alpha", "Bclient", "alpha", "beta"));
    EXPECT_EQ(dialog::filemanager.listIndex, 0);
    EXPECT_EQ(dialog::filelist.path, "c:\\Quillomark\\Drawings");
    EXPECT_EQ(dialog::dirlabel.caption, "c:\\Quillomark\\Drawings");

    dialog::setClientListIndex(5);
    EXPECT_EQ(dialog::filelist.path, "c:\\Quillomark\\Drawings\\Clients\\beta");
    EXPECT_THAT(dialog::filelist.items, ElementsAre("shop.qlo"));
    EXPECT_EQ(dialog::filenaam.caption, "*.qlo");

    // A client whose folder went meanwhile sends the dialog back to the drawings folder.
    fs::remove_all(drawings + "/Clients/alpha");
    dialog::setClientListIndex(4);
    EXPECT_EQ(dialog::filelist.path, "c:\\Quillomark\\Drawings");
    EXPECT_THAT(dialog::filemanager.items, ElementsAre("", "Aclient", "Alpha", "Bclient", "beta"));
    EXPECT_EQ(dialog::filemanager.listIndex, 0);
}

TEST_F(OpenDialog, FileManagerTakesTheClientsFromTheDrivesListFile) {
    // A drive without the data folder but with the client list's folder at its root.
    fs::create_directories(dir + "/d/Korvan/Sorteer/SMITH AND");
    platform::driveFolders['D'] = dir + "/d";
    drawingIn("d/Korvan/Sorteer/SMITH AND", "van.qlo");
    dialog::Form_Load(); // the drive list as the program finds it at start
    writeFile("d/Korvan/Sorteer/klantend.lst",
              ".header\r\n   SMITH AND PARTNERS LTD\r\n\r\n..\\..\\etc\r\nA:B\r\nNORTH/SOUTH\r\n");
    dialog::setModeChecked(true);
    EXPECT_EQ(dialog::Frame33.caption, "FileManager");
    EXPECT_TRUE(dialog::Label5.enabled);
    // Drive C: has no list file: only the empty entry.
    EXPECT_THAT(dialog::filemanager.items, ElementsAre(""));
    EXPECT_EQ(dialog::filelist.path, "c:\\Quillomark\\Drawings");

    dialog::setDriveListIndex(1);
    ASSERT_EQ(platform::driveListEntries()[1].substr(0, 2), "d:");
    EXPECT_EQ(dialog::filelist.path, "d:\\Korvan\\Sorteer");
    EXPECT_EQ(dialog::baseFolder, "\\Korvan\\Sorteer\\");
    // Names that would lead out of the list's folder are left out.
    EXPECT_THAT(dialog::filemanager.items, ElementsAre("", "SMITH AND", ""));
    dialog::setClientListIndex(1);
    EXPECT_EQ(dialog::filelist.path, "d:\\Korvan\\Sorteer\\SMITH AND");
    EXPECT_THAT(dialog::filelist.items, ElementsAre("van.qlo"));
    // The empty entry leads back to the root the search found.
    dialog::setClientListIndex(0);
    EXPECT_EQ(dialog::filelist.path, "d:\\Korvan\\Sorteer");

    // Back in ClientManager mode on that drive, which has no client root at all: the search
    // goes up the list to C:, whose drawings folder opens.
    dialog::setModeChecked(false);
    EXPECT_EQ(dialog::Frame33.caption, "ClientManager");
    EXPECT_EQ(dialog::Drivelist.listIndex, 0);
    EXPECT_EQ(dialog::filelist.path, "c:\\Quillomark\\Drawings");
}

TEST_F(OpenDialog, TheDriveSearchTurnsAtTheTopAndEndsOnTheProgramsDrive) {
    // Drive A without a disk, first in the list: its root fails, the search turns to C:,
    // whose root opens; choosing C: in the list then opens its drawings folder.
    platform::driveFolders['A'] = dir + "/no-disk";
    dialog::Form_Load();
    ASSERT_EQ(platform::driveListEntries()[0].substr(0, 2), "a:");
    dialog::setDriveListIndex(0);
    EXPECT_EQ(dialog::Drivelist.listIndex, 1);
    EXPECT_EQ(dialog::filelist.path, "c:\\Quillomark\\Drawings");
    EXPECT_EQ(dialog::baseFolder, "\\Quillomark\\Drawings");

    // No drive opens at all: the search ends past the last entry and the dialog stays on the
    // program's own drive with nothing listed.
    platform::driveFolders['C'] = dir + "/gone";
    dialog::setDriveListIndex(0);
    EXPECT_EQ(dialog::Drivelist.listIndex, 1);
    EXPECT_TRUE(dialog::filelist.items.empty());
    EXPECT_THAT(dialog::filemanager.items, ElementsAre(""));
    EXPECT_FALSE(startup::infoVisible);
}

TEST_F(OpenDialog, LettersFilterTheListWhileItHasTheFocusAndEscClearsThenCancels) {
    for (const char* name : {"apple.qlo", "mast.qlo", "Menu.qlo"})
        drawingIn("Quillomark/Drawings", name);
    showDialog();
    EXPECT_THAT(dialog::filelist.items, ElementsAre("Menu.qlo", "apple.qlo", "mast.qlo"));

    dialog::Form_KeyDown('M'); // the list has no focus: nothing
    EXPECT_EQ(dialog::filelist.pattern, "*.qlo");
    dialog::filelist_GotFocus();
    dialog::Form_KeyDown('M');
    EXPECT_EQ(dialog::filenaam.caption, "m*.qlo");
    EXPECT_THAT(dialog::filelist.items, ElementsAre("Menu.qlo", "mast.qlo"));
    dialog::Form_KeyDown('1'); // any other key clears the filter
    EXPECT_EQ(dialog::filenaam.caption, "*.qlo");
    dialog::Form_KeyDown('M');

    dialog::Form_KeyDown(27);
    EXPECT_EQ(dialog::filenaam.caption, "*.qlo");
    EXPECT_EQ(dialog::filelist.items.size(), 3u);
    EXPECT_TRUE(dialog::form.visible);
    EXPECT_TRUE(commandsRun.empty());
    dialog::Form_KeyDown(27);
    EXPECT_FALSE(dialog::form.visible);
    EXPECT_EQ(commandsRun, (Commands{{0, ""}}));
    EXPECT_TRUE(commands::mainWindowEnabled);

    // Enter is OK.
    showDialog();
    chooseFile("apple.qlo");
    dialog::Form_KeyDown(13);
    EXPECT_EQ(commandsRun.back(), std::make_pair(int16_t{1001}, std::string("c:\\Quillomark\\Drawings\\apple.qlo")));
}

TEST_F(OpenDialog, OkOpensTheChosenDrawingAndOkWithoutAChoiceOpensNothing) {
    // A real drawing, saved by the program, opened through the real open command.
    qmtest::layOutline();
    qmtest::putRows(7, {{-2, 2}, {10, 10}, {60, 80}});
    store::recountUsedRows();
    std::string path = "c:\\Quillomark\\Drawings\\sign.qlo";
    ASSERT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
    store::newDrawing(0);

    files::loadMode = 1;
    dialog::show();
    EXPECT_EQ(dialog::form.caption, "Open drawing");
    EXPECT_EQ(commands::activeFormId, 2);
    EXPECT_FALSE(commands::mainWindowEnabled);
    // Choosing the file shows its length and preview.
    chooseFile("sign.qlo");
    EXPECT_EQ(dialog::lengthlabel.caption,
              files::groupedNumber(static_cast<int64_t>(fs::file_size(drawings + "/sign.qlo"))) + " bytes");
    EXPECT_NE(startup::infoText.find("`sign.qlo`"), std::string::npos) << startup::infoText;
    dialog::okbutton_Click();
    EXPECT_FALSE(dialog::form.visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
    EXPECT_EQ(store::drawingRows[7].x, -2.0f);
    EXPECT_EQ(files::selectedFilePath, "c:\\Quillomark\\Drawings\\sign.qlo");
    EXPECT_EQ(dialog::filenaam.caption, "*.qlo");

    // OK with the pattern still in the name box: command 1001 with an empty path.
    showDialog(2);
    EXPECT_EQ(dialog::form.caption, "Add drawing");
    dialog::okbutton_Click();
    EXPECT_EQ(commandsRun, (Commands{{1001, ""}}));
    EXPECT_TRUE(commands::mainWindowEnabled);
}

// A name typed into the name box is the file OK and Enter open, with or without its extension.
TEST_F(OpenDialog, ATypedNameAndEnterOpenThatDrawing) {
    drawingIn("Quillomark/Drawings", "apple.qlo");
    drawingIn("Quillomark/Drawings", "pear.qlo");
    showDialog();
    dialog::setNameText("pear.qlo");
    EXPECT_FALSE(dialog::lengthlabel.caption.empty()); // the typed file is found and shown
    dialog::Form_KeyDown(13);
    EXPECT_EQ(commandsRun.back(), std::make_pair(int16_t{1001}, std::string("c:\\Quillomark\\Drawings\\pear.qlo")));

    showDialog();
    dialog::setNameText("apple");
    dialog::okbutton_Click();
    EXPECT_EQ(commandsRun.back(), std::make_pair(int16_t{1001}, std::string("c:\\Quillomark\\Drawings\\apple.qlo")));

    // A name that names nothing is handed on as typed: the open says it is not there.
    showDialog();
    dialog::setNameText("plum");
    dialog::Form_KeyDown(13);
    EXPECT_EQ(commandsRun.back(), std::make_pair(int16_t{1001}, std::string("c:\\Quillomark\\Drawings\\plum")));
}

// A path typed whole names its file wherever it lies, in the home folder or on any volume; a file
// that is not there is reported by that path, as the user typed it.
TEST_F(OpenDialog, ATypedPathOpensThatFileWhereverItLies) {
    qmtest::ScopedEnv env;
    env.set("HOME", (dir + "/home").c_str());
    drawingIn("home/imports", "x.qlo");
    drawingIn("elsewhere", "y.qlo");
    const std::pair<std::string, std::string> typed[] = {
        {"~/imports/x.qlo", dir + "/home/imports/x.qlo"},
        {"~/imports/x", dir + "/home/imports/x.qlo"},
        {dir + "/elsewhere/y.qlo", dir + "/elsewhere/y.qlo"},
    };
    for (const auto& [name, path] : typed) {
        SCOPED_TRACE(name);
        showDialog();
        dialog::setNameText(name);
        EXPECT_FALSE(dialog::lengthlabel.caption.empty()); // found and previewed
        dialog::Form_KeyDown(13);
        EXPECT_EQ(commandsRun.back(), std::make_pair(int16_t{1001}, path));
    }

    // Through the open command: the drawing opens, and a missing one is named as typed.
    commands::dispatchFunction = &commands::dispatchCommand;
    dialog::show();
    dialog::setNameText("~/imports/x.qlo");
    dialog::okbutton_Click();
    EXPECT_EQ(files::drawingFileName, "x.qlo");
    EXPECT_TRUE(platform::shownMessages.empty());
    dialog::show();
    dialog::setNameText("~/imports/gone.qlo");
    dialog::okbutton_Click();
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text, "~/imports/gone.qlo\r\nno file !!");
}

// The mounted volumes are drives of the list, each by its name: one opens at the program's
// drawings folder when it holds one, else at its root. A drawing opened there stays in the
// recent files by its folder. A volume taken away leaves the list the next time the dialog shows.
TEST_F(OpenDialog, MountedVolumesAreDrivesThatOpenAtTheirDrawingsOrTheirRoot) {
    const std::string media = dir + "/media/anna";
    drawingIn("media/anna/STICK", "onstick.qlo");
    drawingIn("media/anna/CARD/Quillomark/Drawings", "oncard.qlo");
    platform::volumeFolders = {media};
    platform::mountTable = dir + "/mountinfo";
    auto mounted = [&](const std::vector<std::string>& volumes) {
        std::string table = "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n";
        for (const std::string& v : volumes)
            table += "40 27 8:17 / " + media + "/" + v + " rw - vfat /dev/sdb1 rw\n";
        writeFile("mountinfo", table);
    };
    mounted({"STICK", "CARD"});
    showDialog();
    std::vector<std::string> shown;
    for (const std::string& e : dialog::Drivelist.items) shown.push_back(platform::shownDriveEntry(e));
    EXPECT_THAT(shown, ElementsAre(platform::shownPath(dir), "CARD", "STICK"));
    EXPECT_EQ(dialog::Drivelist.listIndex, 0); // the chosen drive stays chosen

    const struct {
        int32_t drive;
        const char* folder;
        const char* file;
    } volumes[] = {{1, "d:\\Quillomark\\Drawings", "oncard.qlo"}, {2, "e:\\", "onstick.qlo"}};
    for (const auto& v : volumes) {
        SCOPED_TRACE(v.file);
        dialog::setDriveListIndex(v.drive);
        EXPECT_EQ(dialog::Drivelist.listIndex, v.drive);
        EXPECT_EQ(dialog::filelist.path, v.folder);
        EXPECT_THAT(dialog::filelist.items, ElementsAre(v.file));
    }
    commands::dispatchFunction = &commands::dispatchCommand;
    chooseFile("onstick.qlo");
    dialog::okbutton_Click();
    EXPECT_EQ(files::drawingFileName, "onstick.qlo");
    EXPECT_EQ(files::recentFileLines[0], media + "/STICK/onstick.qlo' 0");

    // The stick taken away while the card stays.
    mounted({"CARD"});
    showDialog();
    shown.clear();
    for (const std::string& e : dialog::Drivelist.items) shown.push_back(platform::shownDriveEntry(e));
    EXPECT_THAT(shown, ElementsAre(platform::shownPath(dir), "CARD"));
    EXPECT_EQ(dialog::Drivelist.listIndex, 0);
    EXPECT_EQ(dialog::filelist.path, "c:\\Quillomark\\Drawings");
}

TEST_F(OpenDialog, TheCloseBoxCancelsAndKeepsTheDialogUnlessTheProgramExits) {
    showDialog();
    EXPECT_FALSE(commands::mainWindowEnabled);
    // A second activation leaves the main window as it is.
    dialog::Form_Activate();
    EXPECT_FALSE(commands::mainWindowEnabled);
    EXPECT_FALSE(dialog::Form_Unload());
    EXPECT_TRUE(dialog::loaded);
    EXPECT_FALSE(dialog::form.visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
    EXPECT_EQ(commandsRun, (Commands{{0, ""}}));

    commands::activeFormId = 1000;
    EXPECT_TRUE(dialog::Form_Unload());
    EXPECT_EQ(commandsRun.size(), 1u);
}

TEST_F(OpenDialog, AnActivationReportedAfterTheDialogWasLeftKeepsTheMainWindowFree) {
    // The window system may report the dialog's activation only after the user left it (no
    // window manager, or a slow one): every way out still gives the main window back.
    const std::pair<const char*, void (*)()> waysOut[] = {
        {"Cancel", dialog::anuleerbutton_Click},
        {"OK", dialog::okbutton_Click},
        {"Esc", [] { dialog::Form_KeyDown(27); }},
        {"close box", [] { dialog::Form_Unload(); }},
    };
    for (const auto& [what, leave] : waysOut) {
        SCOPED_TRACE(what);
        showDialog(2);
        ASSERT_FALSE(commands::mainWindowEnabled);
        leave();
        ASSERT_FALSE(dialog::form.visible);
        ASSERT_TRUE(commands::mainWindowEnabled);
        const int16_t active = commands::activeFormId;
        dialog::Form_Activate();
        EXPECT_TRUE(commands::mainWindowEnabled);
        EXPECT_FALSE(dialog::form.visible);
        EXPECT_EQ(commands::activeFormId, active);
    }
}

TEST_F(OpenDialog, DeleteAsksThenSelectsTheFileAboveOrNone) {
    for (const char* name : {"a.qlo", "b.qlo", "c.qlo"})
        drawingIn("Quillomark/Drawings", name);
    showDialog();

    // No: nothing is deleted.
    chooseFile("b.qlo");
    startup::scriptedUserAnswers.push_back(startup::userClicks(2));
    dialog::wisbutton_Click();
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text,
              "Delete this file?\r\n" + platform::shownPath(drawings + "/b.qlo"));
    EXPECT_TRUE(fs::exists(drawings + "/b.qlo"));

    struct Case {
        const char* chosen;
        int32_t selectedAfter;
        const char* nameAfter;
    };
    for (const Case& c : {Case{"b.qlo", 0, "a.qlo"}, Case{"a.qlo", -1, "*.qlo"}}) {
        chooseFile(c.chosen);
        startup::scriptedUserAnswers.push_back(startup::userClicks(1));
        dialog::wisbutton_Click();
        EXPECT_FALSE(fs::exists(drawings + "/" + c.chosen));
        EXPECT_EQ(dialog::filelist.listIndex, c.selectedAfter) << c.chosen;
        EXPECT_EQ(dialog::filenaam.caption, c.nameAfter) << c.chosen;
    }
    EXPECT_THAT(dialog::filelist.items, ElementsAre("c.qlo"));
    EXPECT_TRUE(commandsRun.empty());
}

TEST_F(OpenDialog, TheImportButtonHandsOverToTheImportDialogOnItsOwnFormatRow) {
    showDialog();
    dialog::importqlobutton_Click();
    EXPECT_FALSE(dialog::form.visible);
    // The import dialog holds the window on the row of the program's drawings.
    EXPECT_TRUE(cad::importform::form.visible);
    EXPECT_EQ(cad::importform::typelistbox.listIndex, 0);
    EXPECT_EQ(cad::importform::importDialogPattern, "*.QLO");
    EXPECT_EQ(cad::importform::form.caption, "Import file");
    EXPECT_FALSE(commands::mainWindowEnabled);
    EXPECT_TRUE(commandsRun.empty());
    cad::importform::Anuleerbutton_Click();
    EXPECT_TRUE(commands::mainWindowEnabled);
    EXPECT_EQ(commandsRun, (Commands{{0, ""}}));
}

TEST_F(OpenDialog, AnotherChoiceDuringALargePreviewLeavesTheSecondFilesPreview) {
    qmtest::DrawingFileParts big;
    big.name = "big";
    big.width = big.height = 1000;
    big.foreground.reserve(128500);
    for (int k = 0; k + 1 < 128500; k += 500) {
        big.foreground.push_back({-2.0f, 499});
        for (int j = 1; j < 500; ++j)
            big.foreground.push_back({static_cast<float>(1 + j % 900), static_cast<float>(1 + (k / 500) % 900)});
    }
    writeFile("Quillomark/Drawings/big.qlo", qmtest::buildDrawingFile(big));
    drawingIn("Quillomark/Drawings", "small.qlo");
    showDialog();

    // The reference: the small file previewed alone.
    chooseFile("small.qlo");
    const std::string smallInfo = startup::infoText;
    const platform::Canvas smallThumbnail = dialog::Picture1;
    dialog::setFileListIndex(-1);
    dialog::setPattern("*.qlo");

    // The user picks the small file while the big one is being drawn.
    platform::scriptedInput = false;
    const long pumpsBefore = platform::eventPumpCount;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { chooseFile("small.qlo"); }, Qt::QueuedConnection);
    chooseFile("big.qlo");
    EXPECT_EQ(dialog::filenaam.caption, "small.qlo");
    EXPECT_EQ(startup::infoText, smallInfo);
    EXPECT_TRUE(samePixels(dialog::Picture1, smallThumbnail));
    // The first preview stopped at its next read instead of drawing its 2,100 chunks.
    EXPECT_LT(platform::eventPumpCount - pumpsBefore, 10);
}

} // namespace
