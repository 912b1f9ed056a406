// The output file dialog, the save command and the export frame without a screen: names, types
// and folders, OK and cancel for every purpose, the quick save, and what a failed write leaves.
#include "plot/outfiledialog.h"
#include "shared/plottervalues.h"

#include "startup/mainwindowload.h"
#include "shared/mainwindowstate.h"
#include "shared/drawingname.h"
#include "plot/exportbytype.h"
#include "files/exportfolders.h"
#include "files/opendrawing.h"
#include "shared/outfilelists.h"
#include "commands/savecommand.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "plot/epsoutput.h"
#include "plot/plotdialog.h"
#include "plot/plotjob.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "plot/setupfiles.h"
#include "platform/systeminfo.h"
#include "commands/exitprogram.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "startup/menustart.h"
#include "shared/systemvariables.h"
#include "commands/startupini.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "plotjobfixture.h"
#include "support/fulldisk.h"
#include "support/mounttable.h"
#include "support/testenv.h"
#include "support/windowspaths.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

namespace {

namespace dialog = files::outfileform;
namespace fs = std::filesystem;
using qmtest::putRows;

class OutfileDialog : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        copyShippedTextsAndMenus();
        commands::loadMainWindow();
        drawLine();
    }
    static void drawLine() {
        // A closed figure, which the save's compaction asks nothing about.
        putRows(7, {{-2, 4}, {100, 100}, {300, 120}, {250, 400}, {100, 100}});
        store::recountUsedRows();
    }
    // The dialog opened for a purpose with a proposed name, as the callers open it.
    static void open(int16_t mode, const std::string& name, const std::string& ext) {
        files::outfilemode = mode;
        files::outFilePath = name;
        files::outFileExt = ext;
        commands::setMainWindowEnabled(false);
        dialog::show();
    }
    // The user types a name and leaves the box.
    static void typeName(const std::string& name) {
        dialog::setNameText(name);
        dialog::outnaambox_LostFocus();
    }
    std::string folderOf(const std::string& sub) { return "c:\\Quillomark\\" + sub; }
};

std::string afterLeaving(const std::string& typed, const std::string& ext) {
    files::outFileExt = ext;
    dialog::outnaambox.caption = typed;
    dialog::outnaambox_LostFocus();
    return dialog::outnaambox.caption;
}

// Names are the program's text (Windows-1252, a character without a byte as a marked run).
const std::string muller = "M\xFCller", grosse = "Gr\xF6\xDF" "e", arger = "\xC4rger \xE9",
                  lodz = "\x81" "141;\xF3" "d\x81" "17A;";

TEST_F(OutfileDialog, ANameKeepsEveryLetterAndLosesOnlyWhatWouldLeaveItsFolder) {
    const std::tuple<std::string, const char*, std::string> cases[] = {
        {muller + ".qlo", "qlo", muller + ".qlo"},
        {grosse + "2 .qlo", "qlo", grosse + "2 .qlo"},
        {arger + ".qlo", "qlo", arger + ".qlo"},
        {lodz, "qlo", lodz + ".qlo"},
        {grosse, "dxf", grosse + ".dxf"},
        {"LOGO.QLO", "qlo", "LOGO.QLO"}, // a picked file keeps its own spelling
        {"my logo.final.qlo", "qlo", "my logo.final.qlo"},
        {"Fa. Jan-Sign_2", "plt", "Fa. Jan-Sign_2.plt"},
        {"logo.eps", "qlo", "logo.eps.qlo"},
        {"???", "qlo", "untiteld.qlo"},
        {".qlo", "qlo", "untiteld.qlo"},
        {"..", "qlo", "untiteld.qlo"},
        {".abc", "qlo", "abc.qlo"},
        {"   ", "qlo", "untiteld.qlo"}, // blanks only are no name
        {"   .qlo", "qlo", "untiteld.qlo"},
        {"..\\..\\etc\\passwd", "qlo", "etcpasswd.qlo"},
        {"sub/dir/na*me?", "qlo", "subdirname.qlo"},
        {"tab\tline\r\nend\x7F", "qlo", "tablineend.qlo"},
        {"c1\x81" "85;", "qlo", "c1.qlo"},             // a control character kept as a marked run
        {"kept\x81" "DCE9;", "qlo", "kept\x81" "DCE9;.qlo"}, // a listed name's byte that is no UTF-8
    };
    for (const auto& [typed, ext, want] : cases)
        EXPECT_EQ(afterLeaving(typed, ext), want) << typed;

    // The client box keeps the same characters.
    open(files::outfileSave, "x", "qlo");
    fs::create_directories(dir + "/Quillomark/Drawings/Clients");
    dialog::setFolder(folderOf("Drawings\\Clients"));
    EXPECT_TRUE(dialog::nieuweklantframe.visible);
    EXPECT_LE(dialog::nieuweklantframe.top + dialog::nieuweklantframe.height,
              dialog::form.height - dialog::nonClientHeight);
    for (const auto& [typed, want] : {std::pair{muller, muller}, {".Jan's Signs!/", "Jan's Signs!"}, {lodz, lodz}}) {
        dialog::setClientNameText(typed);
        EXPECT_EQ(dialog::clientnametext.caption, want) << typed;
    }
    dialog::setClientNameText(muller);
    dialog::nieuweklantbutton_Click();
    EXPECT_TRUE(fs::is_directory(dir + "/Quillomark/Drawings/Clients/Müller"));
    EXPECT_EQ(dialog::Dir1.path, folderOf("Drawings\\Clients\\" + muller));
    dialog::setFolder(folderOf("Drawings\\Clients"));
    dialog::nieuweklantbutton_Click(); // exists: nothing changes
    EXPECT_EQ(dialog::Dir1.path, folderOf("Drawings\\Clients"));
}

// The file written is the one typed or picked, under its own name on disk, after the question
// when it exists; nothing is written under a name the user did not give. A picked file is
// written as it is listed, whatever its name holds; only a typed name is cleaned.
TEST_F(OutfileDialog, OkWritesTheFileTypedOrPickedUnderItsOwnName) {
    const std::string drawings = dir + "/Quillomark/Drawings/", exported = dir + "/Quillomark/Exported/";
    fs::create_directories(drawings);
    fs::create_directories(exported);
    const std::string customers = "the customer's old drawing";
    for (const char* name : {"Ärger é.qlo", "Angebot?.qlo", ".entwurf.qlo"})
        writeFile(std::string("Quillomark/Drawings/") + name, customers);
    writeFile("Quillomark/Exported/Kunde\t*.dxf", customers);
    // A backslash in a listed name would lead into the folder "Teil": such a name is cleaned.
    writeFile("Quillomark/Drawings/Teil\\1.qlo", customers);
    fs::create_directories(drawings + "Teil");
    const struct {
        int16_t mode;
        std::string name; // typed, or the listed file picked
        bool picked;
        std::string written; // on disk
        bool asked = false;  // whether to replace it
    } cases[] = {
        {files::outfileSave, muller, false, "Müller.qlo"},
        {files::outfileSave, grosse + " 2", false, "Größe 2.qlo"},
        {files::outfileSave, lodz + ".qlo", false, "Łódź.qlo"},
        {files::outfileExport, grosse + ".dxf", false, "Größe.dxf"},
        {files::outfileSave, "   ", false, "untiteld.qlo"}, // blanks only: no name
        {files::outfileSave, arger + ".qlo", true, "Ärger é.qlo", true},
        {files::outfileSave, "Angebot?.qlo", true, "Angebot?.qlo", true},
        {files::outfileSave, ".entwurf.qlo", true, ".entwurf.qlo", true},
        {files::outfileExport, "Kunde\t*.dxf", true, "Kunde\t*.dxf", true},
        {files::outfileSave, "Teil\\1.qlo", true, "Teil1.qlo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startup::userMessageCalls.clear();
        open(c.mode, "Untitled", c.mode == files::outfileSave ? "qlo" : "");
        if (c.mode == files::outfileExport) dialog::setTypeRow(6);
        if (c.picked) {
            const auto& listed = dialog::File1.items;
            const auto picked = std::find(listed.begin(), listed.end(), c.name);
            ASSERT_NE(picked, listed.end());
            dialog::setFileIndex(static_cast<int32_t>(picked - listed.begin()));
            dialog::outnaambox_LostFocus(); // the user clicked elsewhere first
        } else {
            dialog::setNameText(c.name);
        }
        if (c.asked) startup::scriptedUserAnswers = {startup::userClicks(1)};
        dialog::okbutton_Click();
        std::vector<std::string> asked;
        for (const auto& call : startup::userMessageCalls)
            if (call.mode == startup::messageYesNoSecondDefault) asked.push_back(call.text);
        const std::string path = (c.mode == files::outfileSave ? drawings : exported) + c.written;
        if (c.asked)
            EXPECT_THAT(asked, ::testing::ElementsAre(platform::shownPath(platform::programName(path)) + startup::crlf +
                                                      startup::languageText(209)));
        else
            EXPECT_THAT(asked, ::testing::IsEmpty());
        ASSERT_TRUE(fs::exists(path));
        std::ifstream in(path, std::ios::binary);
        EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}), customers);
    }

    std::set<std::string> written;
    for (const std::string& folder : {drawings, exported})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) written.insert(entry.path().filename().string());
    EXPECT_THAT(written, ::testing::UnorderedElementsAre("Müller.qlo", "Größe 2.qlo", "Łódź.qlo", "Größe.dxf",
                                                         "untiteld.qlo", "Ärger é.qlo", "Angebot?.qlo",
                                                         ".entwurf.qlo", "Kunde\t*.dxf", "Teil\\1.qlo",
                                                         "Teil1.qlo"));
    EXPECT_TRUE(fs::is_empty(drawings + "Teil"));
}

TEST_F(OutfileDialog, TypeRowsGiveExtensionsCaptionsHeightsAndRememberedFolders) {
    std::vector<std::string> extensions;
    for (const std::string& row : files::outformaat.entries)
        extensions.push_back(dialog::rowExtension(row));
    EXPECT_THAT(extensions, ::testing::ElementsAre("qlo", "eps", "ai", "dc2", "plt", "hpg", "dxf"));

    open(files::outfileExport, "logo", "");
    const float full = dialog::fullHeight;
    // Per type row the option rows it shows: each whole inside the options' frame, the frame
    // whole inside the dialog; the rows after them below the frame's bottom, out of sight.
    const startup::DialogControl* const optionRows[] = {
        &dialog::outformaatControl, &dialog::outkadercheckControl, &dialog::outresoluboxControl,
        &dialog::outcompatboxControl, &dialog::outlangstfiguurbox};
    const std::pair<int16_t, size_t> shownRows[] = {{0, 1}, {1, 5}, {2, 5}, {3, 1}, {4, 2}, {5, 1}, {6, 5}};
    for (const auto& [row, shown] : shownRows) {
        dialog::setTypeRow(row);
        const startup::DialogControl& frame = dialog::exportoptionsframe;
        EXPECT_TRUE(frame.visible) << row;
        EXPECT_LE(frame.top + frame.height, dialog::form.height - dialog::nonClientHeight) << row;
        for (size_t k = 0; k < std::size(optionRows); ++k) {
            if (k < shown)
                EXPECT_LT(optionRows[k]->top + optionRows[k]->height, frame.height) << row << " " << k;
            else
                EXPECT_GE(optionRows[k]->top, frame.height) << row << " " << k;
        }
        EXPECT_EQ(dialog::outlangstfiguurbox.visible, row != 4) << row;
    }
    EXPECT_FLOAT_EQ(dialog::form.height, full);
    EXPECT_EQ(dialog::form.caption, "Export *.DXF file");
    EXPECT_EQ(dialog::outnaambox.caption, "logo.dxf");
    // No memory: the Exported folder on the program's drive.
    EXPECT_EQ(dialog::Dir1.path, folderOf("Exported"));
    fs::create_directories(dir + "/cuts");
    dialog::setFolder("C:\\cuts");
    dialog::annuleerbutton_Click();
    EXPECT_EQ(files::outFilePath, "");

    open(files::outfileExport, "logo", "");
    EXPECT_EQ(files::outformaat.listIndex, 6);
    EXPECT_EQ(dialog::Dir1.path, "c:\\cuts");
    EXPECT_EQ(files::exportPaths[files::exportDxf], "\\cuts");
    dialog::setTypeRow(1);
    EXPECT_EQ(dialog::Dir1.path, folderOf("Exported"));

    // The longest figure in hundreds, halves to even; out of range changes nothing.
    for (const auto& [typed, want] : {std::pair{"250", 200}, {"350", 400}, {"0", 400}, {"32000", 400}}) {
        dialog::setLongestFigureText(typed);
        EXPECT_FALSE(dialog::okbutton.enabled);
        dialog::outlangstfiguurbox_LostFocus();
        EXPECT_EQ(plot::epsMaxSegments, want) << typed;
        EXPECT_TRUE(dialog::okbutton.enabled);
    }
}

TEST_F(OutfileDialog, FoldersSavedAtExitComeBack) {
    files::exportDriveNumbers[files::exportEps] = 0;
    files::exportPaths[files::exportEps] = "\\Quillomark\\Drawings";
    startup::writeStartupIni();
    files::resetExportFolders();
    startup::readStartupIni();
    open(files::outfileExport, "logo", "");
    dialog::setTypeRow(1);
    EXPECT_EQ(dialog::Dir1.path, folderOf("Drawings"));
}

// A stick put in while the program runs is offered. A folder on it, chosen in the Save or the
// Export dialog, is found again in the next run by its path, though another volume now stands
// before it in the drive list and holds the same folders; a volume no longer mounted is a drive
// not ready.
TEST_F(OutfileDialog, AVolumesFolderIsFoundAgainByItsPathWhenTheDriveListChanged) {
    const std::string media = dir + "/media/anna", mountinfo = dir + "/mountinfo";
    for (const char* volume : {"ALPHA", "STICK"})
        fs::create_directories(media + "/" + volume + "/Jobs/Cut");
    // The stick put in while the program runs: the dialog offers it as d:.
    qmtest::mountVolumes({media}, mountinfo, {media + "/STICK"});
    open(files::outfileSave, "sign", "qlo");
    ASSERT_EQ(dialog::Drive1.items.at(1), "d: [" + media + "/STICK]");
    dialog::setDriveIndex(1);
    dialog::setFolder("d:\\Jobs");
    dialog::okbutton_Click();
    ASSERT_TRUE(fs::exists(media + "/STICK/Jobs/sign.qlo"));
    open(files::outfileExport, "sign", "");
    dialog::setTypeRow(6);
    dialog::setDriveIndex(1);
    dialog::setFolder("d:\\Jobs\\Cut");
    dialog::annuleerbutton_Click();
    startup::writeStartupIni();

    // The next run: another volume before the stick, which is e: now.
    qmtest::startNextRun();
    qmtest::mountVolumes({media}, mountinfo, {media + "/ALPHA", media + "/STICK"});
    files::resetExportFolders();
    startup::readStartupIni();
    dialog::resetOutfileform();
    open(files::outfileExport, "sign", "");
    ASSERT_EQ(files::outformaat.listIndex, 0);
    EXPECT_EQ(dialog::Dir1.path, "e:\\Jobs"); // where the drawing was saved
    EXPECT_EQ(dialog::Drive1.items.at(static_cast<size_t>(dialog::Drive1.listIndex)),
              "e: [" + media + "/STICK]");
    dialog::setTypeRow(6);
    EXPECT_EQ(dialog::Dir1.path, "e:\\Jobs\\Cut");
    dialog::annuleerbutton_Click();
    EXPECT_TRUE(platform::shownMessages.empty());

    // The run after: the stick taken out. Its folder is not found on the other volume.
    startup::writeStartupIni();
    qmtest::startNextRun();
    qmtest::mountVolumes({media}, mountinfo, {media + "/ALPHA"});
    files::resetExportFolders();
    startup::readStartupIni();
    dialog::resetOutfileform();
    open(files::outfileExport, "sign", "");
    EXPECT_EQ(dialog::Dir1.path, folderOf("Exported"));
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text, "drive not ready");
}

TEST_F(OutfileDialog, OkBuildsThePathAsksBeforeOverwritingAndRunsThePurpose) {
    // A drive's root takes one separator.
    open(files::outfileSave, "root", "qlo");
    EXPECT_EQ(dialog::form.caption, "Save *.QLO file");
    dialog::setFolder("C:\\");
    dialog::okbutton_Click();
    EXPECT_EQ(files::outFilePath, "C:\\root.qlo");
    EXPECT_TRUE(fs::exists(dir + "/root.qlo"));
    EXPECT_FALSE(dialog::form.visible);
    EXPECT_TRUE(commands::mainWindowEnabled);

    // An existing file: the question; the second button leaves the dialog open, name and file
    // as they were.
    open(files::outfileSave, "root", "qlo");
    dialog::setFolder("C:\\");
    const auto before = fs::file_size(dir + "/root.qlo");
    startup::scriptedUserAnswers = {startup::userClicks(2)};
    dialog::okbutton_Click();
    ASSERT_FALSE(startup::userMessageCalls.empty());
    EXPECT_EQ(startup::userMessageCalls.back().mode, 514);
    // The file as the user finds it on this machine.
    EXPECT_EQ(startup::userMessageCalls.back().text, dir + "/root.qlo" + startup::crlf + startup::languageText(209));
    EXPECT_TRUE(dialog::form.visible);
    EXPECT_EQ(dialog::outnaambox.caption, "root.qlo");
    EXPECT_EQ(fs::file_size(dir + "/root.qlo"), before);

    // An empty file is replaced unasked.
    writeFile("empty.qlo", "");
    startup::userMessageCalls.clear();
    typeName("empty");
    dialog::okbutton_Click();
    EXPECT_TRUE(startup::userMessageCalls.empty());
    EXPECT_GT(fs::file_size(dir + "/empty.qlo"), 0u);

    // An unknown purpose says so and writes nothing; OK makes no file before it asks.
    open(5, "nothing", "qlo");
    dialog::setFolder("C:\\");
    dialog::okbutton_Click();
    ASSERT_FALSE(startup::userMessageCalls.empty());
    EXPECT_EQ(startup::userMessageCalls.back().text, "unknown outfilemode");
    EXPECT_FALSE(fs::exists(dir + "/nothing.qlo"));

    // Cancel of a plot file brings the plot dialog back.
    open(files::outfilePlotFile, "cut", "plt");
    EXPECT_EQ(dialog::form.caption, " Output file ");
    commands::panellabel[0].visible = true; // the panel division was shown
    dialog::Form_KeyDown(27);
    EXPECT_EQ(files::outFilePath, "");
    EXPECT_FALSE(commands::panellabel[0].visible);
    EXPECT_TRUE(plot::plotform.visible);
    EXPECT_FALSE(commands::mainWindowEnabled); // the plot dialog holds the window again
}

// A plot into a file is written under the name typed for it.
class OutfilePlotFile : public qmtest::PlotJobTest {};

TEST_F(OutfilePlotFile, IsWrittenUnderTheTypedName) {
    plot::DISKPLOT = 1;
    plot::preparePlot("");
    dialog::setFolder("C:\\");
    dialog::setNameText(grosse + " 2.plt");
    dialog::okbutton_Click();
    EXPECT_EQ(files::outFilePath, "C:\\" + grosse + " 2.plt");
    EXPECT_GT(fs::file_size(dir + "/Größe 2.plt"), 0u);
}

// OK follows the typed name: it stays enabled while the box holds a name (an empty box greys
// it), and Enter saves under the name, checked as the box's leaving would check it.
TEST_F(OutfileDialog, ATypedNameCanBeSavedAtOnceWithOkOrEnter) {
    open(files::outfileSave, "untitled", "qlo");
    dialog::setFolder("C:\\");
    EXPECT_TRUE(dialog::okbutton.enabled);
    for (const char* none : {"", "   "}) {
        dialog::setNameText(none);
        EXPECT_FALSE(dialog::okbutton.enabled) << '"' << none << '"';
    }
    dialog::setNameText("shop window");
    EXPECT_TRUE(dialog::okbutton.enabled);
    dialog::Form_KeyDown(13);
    EXPECT_EQ(files::outFilePath, "C:\\shop window.qlo");
    EXPECT_TRUE(fs::exists(dir + "/shop window.qlo"));
    EXPECT_FALSE(dialog::form.visible);
}

TEST_F(OutfileDialog, ASavedDrawingReopensRowForRow) {
    int16_t kind = files::saveUnderName;
    files::saveCommand(kind);
    ASSERT_TRUE(dialog::form.visible);
    EXPECT_FALSE(commands::mainWindowEnabled);
    EXPECT_EQ(dialog::outnaambox.caption, "Untitled.qlo");
    std::string caption = "edit";
    store::pushUndoState(caption, 1, 0, 0, 0);
    dialog::setNameText("job one");
    dialog::okbutton_Click(); // the box never lost the focus
    const std::string saved = dir + "/Quillomark/Drawings/job one.qlo";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(store::undoNewest, store::undoOldest); // the ring was emptied
    const std::vector<store::Row> rows(store::drawingRows.begin(), store::drawingRows.begin() + store::MAXPOINTER + 1);
    const float unit = store::unitCm;

    store::newDrawing(0);
    files::loadMode = 1;
    files::getfile(saved);
    ASSERT_GE(store::MAXPOINTER, static_cast<int32_t>(rows.size()) - 1);
    // Opened fitted to the standard work area, lengths kept.
    for (size_t r = 7; r < rows.size(); ++r) {
        const bool marker = rows[r].x < 0;
        const float scale = marker ? 1.0f : store::unitCm / unit;
        EXPECT_NEAR(store::drawingRows[r].x * scale, rows[r].x, 0.01) << r;
        EXPECT_NEAR(store::drawingRows[r].y * (marker ? 1.0f : scale), rows[r].y, 0.01) << r;
    }
    EXPECT_EQ(files::drawingFilePath, saved);
}

TEST_F(OutfileDialog, QuickSaveWritesTheDrawingsOwnFileElseOpensTheDialog) {
    // A new drawing: the dialog proposing Untitled.
    int16_t kind = files::quickSave;
    files::saveCommand(kind);
    EXPECT_EQ(kind, files::saveUnderName);
    EXPECT_TRUE(dialog::form.visible);
    EXPECT_EQ(files::outFilePath, "Untitled");
    dialog::annuleerbutton_Click();

    // Saved once: the quick save writes the same file, no dialog, no question, ring kept.
    open(files::outfileSave, "logo", "qlo");
    dialog::okbutton_Click();
    const std::string path = files::drawingFilePath;
    ASSERT_FALSE(path.empty());
    putRows(12, {{-2, 4}, {500, 500}, {600, 600}, {500, 600}, {500, 500}});
    store::recountUsedRows();
    std::string caption = "edit";
    store::pushUndoState(caption, 1, 0, 0, 0);
    const int16_t newest = store::undoNewest;
    startup::userMessageCalls.clear();
    kind = files::quickSave;
    files::saveCommand(kind);
    EXPECT_EQ(kind, files::quickSave);
    EXPECT_FALSE(dialog::form.visible);
    for (const auto& call : startup::userMessageCalls)
        ADD_FAILURE() << "asked: " << call.text;
    EXPECT_EQ(store::undoNewest, newest + 1); // the export's own point, nothing emptied
    EXPECT_EQ(files::drawingFilePath, path);

    // A refused load leaves the drawing open before with its own file, which the quick save
    // writes.
    writeFile("broken.qlo", "not a drawing");
    files::loadMode = 1;
    files::getfile("broken.qlo");
    EXPECT_EQ(files::drawingFilePath, path);
    drawLine();
    kind = files::quickSave;
    files::saveCommand(kind);
    EXPECT_EQ(kind, files::quickSave);
    EXPECT_FALSE(dialog::form.visible);

    // Only the plate outline: nothing opens, nothing is written.
    store::newDrawing(0);
    kind = files::saveUnderName;
    files::saveCommand(kind);
    EXPECT_FALSE(dialog::form.visible);
}

TEST_F(OutfileDialog, SaveBeforeExitEndsTheProgramOnlyAfterAWrittenFile) {
    int16_t kind = files::saveAndExit;
    files::saveCommand(kind);
    dialog::annuleerbutton_Click();
    EXPECT_TRUE(platform::programEndCodes.empty());

    files::saveCommand(kind);
    dialog::okbutton_Click();
    EXPECT_THAT(platform::programEndCodes, ::testing::ElementsAre(0));

    // A full disk: the error report, the ring kept, the program stays.
    qmtest::FullDisk disk(dir + "/Quillomark/Drawings/full");
    if (!disk.fill()) GTEST_SKIP() << "this machine can neither mount a small file system nor limit file sizes";
    // Closed figures, which the save's compaction leaves as they are.
    for (int32_t r = 7; r < 24000; r += 4) {
        const auto x = static_cast<float>(r % 700 + 10);
        putRows(r, {{-2, 3}, {x, 10}, {x, 500}, {x, 10}});
    }
    store::recountUsedRows();
    std::string caption = "edit";
    store::pushUndoState(caption, 1, 0, 0, 0);
    const int16_t newest = store::undoNewest;
    platform::programEndCodes.clear();
    files::saveCommand(kind);
    dialog::setFolder(folderOf("Drawings\\full"));
    dialog::okbutton_Click();
    disk.release();
    EXPECT_TRUE(platform::programEndCodes.empty());
    EXPECT_NE(store::undoNewest, store::undoOldest);
    EXPECT_GE(store::undoNewest, newest);
    EXPECT_EQ(startup::infoCaption, "ERROR");
    EXPECT_NE(startup::infoText.find(startup::languageText(175)), std::string::npos);
    EXPECT_FALSE(qmtest::holdsWindowsPath(startup::infoText)) << startup::infoText;
    EXPECT_TRUE(commands::mainWindowEnabled);
}

// ---- The export frame

class ExportByType : public OutfileDialog {
  protected:
    void SetUp() override {
        OutfileDialog::SetUp();
        qmtest::copyPlotterFixture("setup-panelform.ini", "qlosetup.ini");
        plot::readPlotterSetupFile(-1);
        files::outFilePath = dir + "/out.x";
    }
    const plot::PlotJobCall& prepared() {
        if (!plot::preparedPlots.empty()) return plot::preparedPlots.front();
        static plot::PlotJobCall none;
        ADD_FAILURE() << "no preparePlot";
        return none;
    }
};

TEST_F(ExportByType, SettingsDuringAndAfterEachPlotEngineExport) {
    writeFile(plot::epsHeaderTemplateFile, "%%EndComments\r\n");
    plot::mescorr = 20;
    plot::penlift = 3;
    plot::skipplot = 2;
    const std::string userPlotter = plot::plotterName;
    const int16_t userResolution = plot::plotterResolution;
    const float userPanel = plot::panelSizeY;

    struct Case {
        int16_t type, resolutionRow, compatRow, box;
        int16_t diskPlot, skipplot, startRow, resolution;
        const char* paint;
    };
    const Case cases[] = {
        {1, 2, 0, 1, 3, 60, 0, 1000, "s"},
        {2, 1, 1, 0, 3, 30, 6, 1000, "f"},
        {4, 2, 0, 1, 4, 5, 0, 400, "s"},
        {5, 0, 0, 1, 7, 5, 6, 400, "s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        plot::preparedPlots.clear();
        files::outresolubox.listIndex = c.resolutionRow;
        files::outcompatbox.listIndex = c.compatRow;
        files::outkadercheck = c.box;
        int16_t type = c.type;
        files::exportByType(type);
        const plot::PlotJobCall& p = prepared();
        EXPECT_EQ(p.diskPlot, c.diskPlot);
        EXPECT_EQ(p.skipplot, c.skipplot);
        EXPECT_EQ(p.startRow, c.startRow);
        EXPECT_EQ(p.plotterResolution, c.resolution);
        EXPECT_EQ(p.panelSizeX, 400000);
        EXPECT_EQ(p.mescorr, 0);
        EXPECT_EQ(p.penlift, 0);
        EXPECT_EQ(p.path, files::outFilePath);
        if (c.type <= 2) {
            EXPECT_EQ(p.epsPaintOperator, c.paint);
        }
        if (c.type >= 4) {
            EXPECT_EQ(p.plotterName, "Diskplotter");
            EXPECT_EQ(p.plotterInitBlock, "IN;PUPA0,0;SP1;");
            EXPECT_EQ(p.thisPlotDevice, "file");
        }
        if (c.type == 5) {
            EXPECT_EQ(p.plotkaderuit, 1);
        }
        // Back afterwards: the user's plotter whole.
        EXPECT_EQ(plot::plotterName, userPlotter);
        EXPECT_EQ(plot::plotterResolution, userResolution);
        EXPECT_EQ(plot::panelSizeY, userPanel);
        EXPECT_EQ(plot::mescorr, c.type >= 4 ? plot::mescorr : 20);
        // The plot dialog's output again: the set-up's spooler finds no printer here, so the
        // direct serial port.
        EXPECT_EQ(plot::DISKPLOT, 26);
        EXPECT_FALSE(startup::infoVisible);
        EXPECT_THAT(store::undoDetail, ::testing::EndsWith(" 47"));
    }
}

TEST_F(ExportByType, FrameUndoPointsInfoAndRefusals) {
    int16_t type = files::exportNative;
    files::outFilePath = dir + "/saved.qlo";
    std::string detail;
    store::undoCaption.clear();
    files::exportByType(type);
    EXPECT_EQ(store::undoNewest, store::undoOldest); // emptied after the write
    EXPECT_TRUE(fs::exists(dir + "/saved.qlo"));

    type = 9;
    startup::userMessageCalls.clear();
    files::exportByType(type);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "Not yet supported");
    EXPECT_EQ(startup::userMessageCalls[0].caption, "Not yet supported Function");
    EXPECT_EQ(startup::infoText, startup::languageText(614) + startup::crlf + files::outFilePath + startup::crlf +
                                     std::string(20, '|'));

    // A plate beyond the export's panel is refused before anything runs.
    store::workAreaLength = 5000;
    store::unitCm = 0.1f;
    plot::preparedPlots.clear();
    type = files::exportEpsFile;
    files::exportByType(type);
    EXPECT_TRUE(plot::preparedPlots.empty());
    type = files::exportHpglFile;
    files::exportByType(type);
    EXPECT_FALSE(plot::preparedPlots.empty());
}

} // namespace
