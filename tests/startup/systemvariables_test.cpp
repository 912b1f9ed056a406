// The start of the program's settings: start values, the data folders made on first use with
// the samples, the start-up settings file read back and written, and the window's load with it.
#include "shared/systemvariables.h"
#include "startup/systeminit.h"
#include "commands/startupini.h"

#include "commands/mainwindowlayout.h"
#include "startup/mainwindowload.h"
#include "shared/mainwindowstate.h"
#include "shared/smallhelpers.h"
#include "shared/toolbarcontrols.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "files/exportfolders.h"
#include "files/opendrawing.h"
#include "import/cad/importfolders.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/userfolders.h"
#include "platform/runtimeerror.h"
#include "plot/plottersetup.h"
#include "shared/view.h"
#include "commands/kleurform.h"
#include "startup/languagefile.h"
#include "shared/languagetexts.h"
#include "startup/menustart.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "text/fontsubstituteform.h"
#include "text/fontviewform.h"
#include "text/strokefonts.h"
#include "text/textengine.h"
#include "store/textlines.h"

#include <filesystem>
#include <functional>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace commands;

// Runs the start of the settings in a folder of its own and checks what it leaves in the shared
// variables and on disk. The fixture writes a small text file and loads it first, because the
// start takes captions from the texts. Tests then lay out files or spoil variables, call
// initSystemVariables, readStartupIni, writeStartupIni or the whole loadMainWindow, and compare.
// The settings are globals, so a test sets them to other values beforehand wherever a leftover
// could pass for a result.
const std::string shippedToolbarWords = "New Open Import Save Plot Zoom Out All Pan";

class SystemVariables : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        // The load has to come before a test calls initSystemVariables, which builds the toolbar
        // labels and the Yes and No captions from these texts.
        useTexts(shippedToolbarWords);
    }
    // Loads the texts without unit names, as the window's load does before the system variables.
    void useTexts(const std::string& text4) {
        // Only the numbers listed get words here. A caption built on another text comes out
        // without its words, as the radius label in the inch test shows. Calling this again
        // replaces both the file and the loaded table.
        writeFile("qlotext.ini", qmtest::languageFile({{4, text4},
                                                       {10, "Yes"},
                                                       {11, "No"},
                                                       {197, "Margin"},
                                                       {535, "Height in cm."}}));
        startup::loadLanguageTable(1);
    }
    // Lines are written in the order given and may repeat a key, which the test of bad unit values
    // relies on.
    void writeIni(const std::vector<std::string>& lines) {
        std::string file;
        for (const std::string& line : lines)
            file += line + "\r\n";
        writeFile("startup.ini", file);
    }
    bool isFolder(const std::string& relative) const { return fs::is_directory(dir + "/" + relative); }
    std::string contentOf(const std::string& relative) const { return platform::readWholeFile(dir + "/" + relative); }
    // Overwriting is needed because the fixture has already written a qlotext.ini, and copy_file
    // would otherwise throw on it.
    static void copyShipped(const std::string& from, const std::string& to) {
        fs::copy_file(std::string(QM_SOURCE_ROOT) + "/data/" + from, to, fs::copy_options::overwrite_existing);
    }
};

// ---- Data folders

TEST_F(SystemVariables, TheFirstStartMakesTheDataFoldersWithTheSamplesAndTheLaterOnesLeaveThem) {
    // A few words serve as drawing and pictures: the samples are only copied here, never opened,
    // and the words tell the copies apart.
    writeFile("demo.qlo", "drawing");
    writeFile("demo1.gif", "picture one");
    writeFile("demo2.gif", "picture two");
    startup::initSystemVariables();
    for (const char* folder : {"Quillomark", "Quillomark/Drawings", "Quillomark/Drawings/Clients",
                               "Quillomark/Drawings/Clients/Aclient", "Quillomark/Drawings/Clients/Bclient",
                               "Quillomark/Exported"})
        EXPECT_TRUE(isFolder(folder)) << folder;
    EXPECT_EQ(contentOf("Quillomark/Drawings/demo.qlo"), "drawing");
    EXPECT_EQ(contentOf("Quillomark/Drawings/demo1.gif"), "picture one");
    EXPECT_EQ(contentOf("Quillomark/Drawings/demo2.gif"), "picture two");
    // The settings hold drive and folder apart and in backslash form, while the checks above look
    // at the real folders below the test's own.
    EXPECT_EQ(startup::programDrive, "C:");
    EXPECT_EQ(startup::programFolder, "\\Quillomark");
    EXPECT_EQ(cad::importDrives[cad::importTypeGif], "C:");
    EXPECT_EQ(cad::importPaths[cad::importTypeGif], "\\Quillomark\\Drawings");

    // The next start finds everything in place: nothing is copied or made again, and the saved
    // GIF folder holds.
    writeFile("Quillomark/Drawings/demo1.gif", "changed by the user");
    // Aclient still stands, so Clients is not empty. A start that made up for each missing sample
    // folder would bring Bclient back here.
    fs::remove(dir + "/Quillomark/Drawings/Clients/Bclient");
    writeIni({"GIFIMPORTPATH$ =\\Pictures"});
    startup::initSystemVariables();
    EXPECT_EQ(contentOf("Quillomark/Drawings/demo1.gif"), "changed by the user");
    EXPECT_FALSE(isFolder("Quillomark/Drawings/Clients/Bclient"));
    EXPECT_EQ(cad::importPaths[cad::importTypeGif], "\\Pictures");
}

// A start makes nothing at the top of the user's home (the drive root): the stroke fonts lie in
// the program folder's "qlofonts" (~/.local/share/quillomark/qlofonts), where the first start put
// the shipped one and where the text dialog and the renderer find it, shown as such. A program
// folder without it, from before the program shipped its font, gets it from the shipped data.
TEST_F(SystemVariables, TheShippedStrokeFontStaysInTheProgramFolderAndNothingIsMadeInTheHome) {
    const std::string home = dir + "/home", program = home + "/.local/share/quillomark";
    const std::string shipped = std::string(QM_SOURCE_ROOT) + "/data";
    fs::create_directories(home);
    platform::copyFolderTree(shipped, program);
    // Home and program folder are set apart, so that a font folder made at the drive root would
    // show up beside the program folder and not inside it.
    platform::driveRoot = home;
    platform::programFolder = program;
    // The start reads its files by bare name, so the current folder has to be the program folder.
    platform::setCurrentFolder(program);
    startup::initSystemVariables();
    EXPECT_FALSE(fs::exists(home + "/qlofonts"));
    // By its drive and folder this path would lie in the home. The expected result shows that a
    // stroke font is looked up in the program folder instead.
    EXPECT_EQ(text::strokeFontFile("c:\\qlofonts\\QMLINE.QLF"), program + "/qlofonts/QMLINE.QLF");
    text::fontviewform::Form_Load();
    // An assertion, because the first path is read next and means nothing without an entry.
    ASSERT_EQ(text::fontviewform::qlofontslist.items.size(), 1u);
    EXPECT_EQ(text::shownStrokeFontPath(text::fontviewform::qlofontsPaths.at(0)),
              platform::shownPath(program + "/qlofonts/QMLINE.QLF"));
    EXPECT_TRUE(text::fontviewform::soortfontbox.visible);

    // Makes the program folder look like one from before the font was shipped. The shipped data
    // folder is named just below, ahead of the second start, which has to fetch the font from it.
    fs::remove_all(program + "/qlofonts");
    platform::shippedDataFolder = shipped;
    startup::initSystemVariables();
    EXPECT_EQ(platform::readWholeFile(program + "/qlofonts/QMLINE.QLF"),
              platform::readWholeFile(shipped + "/qlofonts/QMLINE.QLF"));
    EXPECT_FALSE(fs::exists(home + "/qlofonts"));
}

// Clients exists before the start, so the sample clients are left out even though it holds no
// folder. The missing Exported folder is still made, so each folder is decided by itself.
TEST_F(SystemVariables, AClientsFolderHoldingOnlyAFileGetsNoClientFolders) {
    writeFile("Quillomark/Drawings/Clients/clients.txt", "Smith");
    writeFile("demo1.gif", "picture one"); // without the sample drawing no sample is copied
    startup::initSystemVariables();
    EXPECT_FALSE(isFolder("Quillomark/Drawings/Clients/Aclient"));
    EXPECT_FALSE(isFolder("Quillomark/Drawings/Clients/Bclient"));
    EXPECT_TRUE(isFolder("Quillomark/Exported"));
    EXPECT_FALSE(fs::exists(dir + "/Quillomark/Drawings/demo1.gif"));
}

TEST_F(SystemVariables, WithCopydemoTheSamplesAreCopiedAgainReplacingOlderOnes) {
    writeFile("Quillomark/Drawings/demo.qlo", "old drawing");
    writeFile("Quillomark/Drawings/demo1.gif", "old picture");
    writeFile("demo.qlo", "drawing");
    writeFile("demo1.gif", "picture one");
    writeFile("demo2.gif", "picture two");
    // The file is empty: its presence alone asks for the copy.
    writeFile("copydemo.ini", "");
    startup::initSystemVariables();
    EXPECT_EQ(contentOf("Quillomark/Drawings/demo.qlo"), "drawing");
    EXPECT_EQ(contentOf("Quillomark/Drawings/demo1.gif"), "picture one");
    EXPECT_EQ(contentOf("Quillomark/Drawings/demo2.gif"), "picture two");
    EXPECT_TRUE(platform::fileExists("copydemo.ini")); // the start dialog removes it
}

// ---- Start values

TEST_F(SystemVariables, EverySharedSettingGetsItsStartValue) {
    // Ten o'clock is second 36000 of the day, so the first backup at an interval of 900 falls at
    // 36900, checked below.
    platform::fixClock({2024, 5, 6, 10, 0, 0});
    // From here on each setting gets a value other than its start value. Without that, a line
    // dropped from the start could go unnoticed because the variable happened to be right already.
    // A setting added to the start needs a line here as well as a check below.
    startup::releaseMode = 0;
    store::MAXPUNT = store::overlayCapacity = 500;
    store::unitCm = 1;
    store::workAreaMargin = 1;
    render::canvasWidth = 100;
    render::canvasHeight = 100;
    edit::outlineDistance = 1;
    edit::outlineMaxAngle = 45;
    plot::plotCopies = 4;
    plot::knifepres = plot::savedKnifepres = 90;
    plot::endCutOffCommand = "FC;";
    plot::epsMaxSegments = 200;
    showTopToolbar = showToolbarTexts = showLeftToolbar = showRulers = showScrollBars = 0;
    gridOn = 0;
    autoRedraw = 0;
    editMode = editBox;
    startup::backupOn = 0;
    startup::backupInterval = 60;
    startup::kleurform::visible = true;
    // Drive 3 is a usable value, so the -1 expected below can only come from the start clearing
    // the numbers.
    files::exportDriveNumbers.fill(3);

    startup::initSystemVariables();

    EXPECT_EQ(startup::releaseMode, 1);
    EXPECT_EQ(store::MAXPUNT, 128500);
    EXPECT_EQ(store::overlayCapacity, 128500);
    EXPECT_EQ(text::textLineCapacity, 10);
    // Lengths are kept in centimetres as floats, and 0.1 and 0.2 have no exact float, hence the
    // comparison with a small tolerance.
    EXPECT_FLOAT_EQ(store::unitCm, 0.1f);
    EXPECT_FLOAT_EQ(store::workAreaMargin, 0.2f);
    // The view is the new drawing's, fitted to the plate on a canvas of 640 x 480.
    EXPECT_EQ(render::canvasWidth, 640);
    EXPECT_EQ(render::canvasHeight, 480);
    EXPECT_EQ(canvasBackColour, 0xFFFFFF);
    EXPECT_EQ(platform::tekening.backColour, 0xFFFFFF);
    EXPECT_FLOAT_EQ(edit::outlineDistance, 0.2f);
    EXPECT_FLOAT_EQ(edit::outlineMaxAngle, 80.0f);
    EXPECT_EQ(plot::plotCopies, 1);
    EXPECT_EQ(plot::knifepres, 0);
    EXPECT_EQ(plot::savedKnifepres, 0);
    EXPECT_EQ(plot::endCutOffCommand, "");
    EXPECT_EQ(plot::epsMaxSegments, 1500);
    for (int16_t flag : {showTopToolbar, showToolbarTexts, showLeftToolbar, showRulers, showScrollBars, gridOn})
        EXPECT_EQ(flag, 1);
    // This flag is on as -1, while the bar and grid flags above are on as 1. Code that compares it
    // with 1 would take it for off.
    EXPECT_EQ(autoRedraw, -1);
    EXPECT_EQ(editMode, editSelect);
    EXPECT_EQ(startup::backupOn, 1);
    EXPECT_EQ(startup::backupInterval, 900);
    EXPECT_EQ(startup::nextBackupTime, 36900);
    EXPECT_FLOAT_EQ(text::currentTextLine.height, 100.0f);
    EXPECT_FLOAT_EQ(text::currentTextLine.widthPercent, 100.0f);
    EXPECT_FLOAT_EQ(text::currentTextLine.spacing, 0.0f);
    EXPECT_FLOAT_EQ(text::currentTextLine.interline, 1.7f);
    EXPECT_EQ(startup::yesCaption, "Yes");
    EXPECT_EQ(startup::noCaption, "No");
    EXPECT_EQ(startup::unitName, "cm.");
    EXPECT_EQ(cmlistbox.listIndex, 0);
    EXPECT_FALSE(startup::kleurform::visible);
    EXPECT_TRUE(text::fontsubstituteform::loaded);
    // One entry for each of the seven export types, where -1 means no drive chosen. Drive 0 is a
    // value of its own, as the writer's test uses it.
    EXPECT_EQ(files::exportDriveNumbers, (std::array<int16_t, files::exportFolderTypes>{-1, -1, -1, -1, -1, -1, -1}));
    // A new drawing: the outline alone, with the undo ring empty.
    EXPECT_EQ(store::drawingRows[1].x, -2.0f);
    // The outline takes rows 1 to 6, the -2 row and its five points, so row 7 is where the first
    // figure would start. Zero there means that no figure is present.
    EXPECT_EQ(store::drawingRows[7].x, 0.0f);
    EXPECT_TRUE(editmenu.enabled);
}

// The next time is the current second of the day plus 900, and 0 when that goes above 86300, which
// is a hundred seconds before the day's 86400. At 23:43:20 the second is 85400 and the sum 86300
// still counts. With 0.6 second more it is 86300.6 and becomes 0, so the fraction must not be cut
// off before the comparison. At 23:50:00 the sum is 86700, also 0.
TEST_F(SystemVariables, TheFirstBackupIsDueAQuarterHourOnUnlessThatPassesMidnight) {
    struct Case {
        int hour, minute, second;
        double fraction;
        int32_t next;
    };
    for (const Case c : {Case{0, 0, 0, 0.0, 900}, {23, 43, 20, 0.0, 86300}, {23, 43, 20, 0.6, 0}, {23, 50, 0, 0.0, 0}}) {
        platform::DateTime at{2024, 5, 6, c.hour, c.minute, c.second};
        at.fraction = c.fraction;
        platform::fixClock(at);
        startup::initSystemVariables();
        EXPECT_EQ(startup::nextBackupTime, c.next) << c.hour << ":" << c.minute << ":" << c.second + c.fraction;
    }
}

TEST_F(SystemVariables, EachProgressLineReplacesTheLastAfterTheInfoboxsText) {
    startup::infobox.caption = "start loading main form\r\n";
    // The counter runs on from earlier use, so the test takes the difference. Six refreshes with
    // only the fonts line left show that the earlier progress lines were replaced and not added.
    const int32_t refreshes = startup::infobox.refreshCount;
    startup::initSystemVariables();
    EXPECT_EQ(startup::infobox.caption, "start loading main form\r\nloading fonts 6  \r\n");
    EXPECT_EQ(startup::infobox.refreshCount - refreshes, 6);
}

// Words are parted by runs of blanks, and blanks at the front make no empty word: "  two  blanks "
// fills labels 0 and 1. Labels without a word are left as they were, and words beyond the nine
// labels are dropped.
TEST_F(SystemVariables, Text4CaptionsTheToolbarTextsWordByWord) {
    struct Case {
        const char* text4;
        std::vector<std::string> labels; // labels 0 to 8 afterwards
    };
    const std::vector<Case> cases = {
        {"a b c", {"a", "b", "c", "-", "-", "-", "-", "-", "-"}},
        {"  two  blanks ", {"two", "blanks", "-", "-", "-", "-", "-", "-", "-"}},
        // Words past the ninth have no label.
        {"1 2 3 4 5 6 7 8 9 10 11", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
    };
    for (const Case& c : cases) {
        useTexts(c.text4);
        // The dash marks a label the start did not touch. An empty caption could not be told from
        // one that was cleared.
        for (ControlState& label : xtooltextlabel)
            label.caption = "-";
        startup::initSystemVariables();
        std::vector<std::string> labels;
        for (const ControlState& label : xtooltextlabel)
            labels.push_back(label.caption);
        EXPECT_EQ(labels, c.labels) << c.text4;
    }
}

// ---- Reading startup.ini

TEST_F(SystemVariables, WithoutStartupIniTheWindowKeepsItsPlaceTheUnitIsCmAndGifImportsComeFromDrawings) {
    mainWindowTop = 1500;
    mainWindowLeft = 1500;
    // Set to a usable drive so that the -1 below proves the reader clears the numbers even when
    // there is no file to read.
    files::exportDriveNumbers.fill(2);
    setUnitListIndex(1);
    startup::readStartupIni();
    EXPECT_EQ(mainWindowTop, 1500);
    EXPECT_EQ(mainWindowLeft, 1500);
    EXPECT_EQ(cmlistbox.listIndex, 1); // the file alone changes the unit
    EXPECT_EQ(files::exportDriveNumbers, (std::array<int16_t, files::exportFolderTypes>{-1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(cad::importDrives[cad::importTypeGif], "C:");
    EXPECT_EQ(cad::importPaths[cad::importTypeGif], "\\Quillomark\\Drawings");

    // The whole start sets the unit back to the first entry before it reads the file, so the inch
    // chosen above does not last.
    startup::initSystemVariables();
    EXPECT_EQ(startup::unitName, "cm.");
    EXPECT_EQ(cmlistbox.listIndex, 0);
}

TEST_F(SystemVariables, StartupIniLinesRestoreTheirSettings) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::function<void()> check;
    };
    // Each case gives the lines of a startup.ini and a check to run after the reader. The checks
    // look at globals, so a case can rely on the values set in the loop below and not on what an
    // earlier case left.
    const std::vector<Case> cases = {
        {"saved minimised: normal at its own place",
         {"formtop     = 3000", "formleft    = 4000", "formheight  = 5000", "formwidth   = 6000", "windowstate = 1"},
         [] {
             // A window saved minimised loses its saved place and size altogether: 3000, 4000,
             // 5000 and 6000 are dropped for 100, 100, 8000 and 12000, and the state becomes
             // normal.
             EXPECT_EQ(mainWindowTop, 100);
             EXPECT_EQ(mainWindowLeft, 100);
             EXPECT_EQ(mainWindowHeight, 8000);
             EXPECT_EQ(mainWindowWidth, 12000);
             EXPECT_EQ(mainWindowState, windowNormal);
         }},
        {"normal far right: the left edge comes to 8000",
         {"formtop     = 3000", "formleft    = 9000", "formheight  = 5000", "formwidth   = 6000", "windowstate = 0"},
         [] {
             // Only the left edge is limited: 9000 is brought back to 8000, while top, height and
             // width are taken as saved.
             EXPECT_EQ(mainWindowTop, 3000);
             EXPECT_EQ(mainWindowLeft, 8000);
             EXPECT_EQ(mainWindowHeight, 5000);
             EXPECT_EQ(mainWindowWidth, 6000);
         }},
        {"maximised far right keeps its left edge",
         {"formleft    = 9000", "windowstate = 2"},
         [] {
             // The same 9000 is kept when the state is maximised, so the limit depends on
             // windowstate, which comes later in the file than formleft.
             EXPECT_EQ(mainWindowLeft, 9000);
             EXPECT_EQ(mainWindowState, windowMaximised);
         }},
        {"an export drive with nothing after = is none",
         {"EPSEXPORTDRIVEnr% =", "DXFEXPORTDRIVEnr% = 3", "DXFEXPORTPATH$    =\\Cut"},
         [] {
             // An empty value must become -1 and not the 0 that a plain conversion would give,
             // since 0 is a drive number.
             EXPECT_EQ(files::exportDriveNumbers[files::exportEps], -1);
             EXPECT_EQ(files::exportDriveNumbers[files::exportDxf], 3);
             EXPECT_EQ(files::exportPaths[files::exportDxf], "\\Cut");
         }},
        {"only the first = separates key and value",
         {"importmap   =\\Jobs\\a=b", "QLOIMPORTPATH$    =\\x=y", "importtype  = 6", "importdrive =D:"},
         [] {
             // A folder name may hold an equals sign, so the rest of the line belongs to the
             // value. Splitting at the last one would cut \Jobs\a=b down to b.
             EXPECT_EQ(cad::importmap, "\\Jobs\\a=b");
             EXPECT_EQ(cad::importPaths[0], "\\x=y");
             EXPECT_EQ(cad::importtype, 6);
             EXPECT_EQ(cad::importdrive, "D:");
         }},
        {"a key inside a folder's value sets nothing",
         {"importmap   =1 formtop", "QLOEXPORTPATH$    =2 cmorinch", "GIFIMPORTPATH$ =2 windowstate"},
         [] {
             // A search for the key anywhere in the line would read "importmap   =1 formtop" as a
             // window top of 1. The top staying at 1500 shows that the value part is not searched.
             EXPECT_EQ(cad::importmap, "1 formtop");
             EXPECT_EQ(files::exportPaths[files::exportQlo], "2 cmorinch");
             EXPECT_EQ(mainWindowTop, 1500);
             EXPECT_EQ(cmlistbox.listIndex, 0);
             EXPECT_EQ(mainWindowState, windowNormal);
         }},
        {"a saved unit", {"cmorinch    = 1"}, [] { EXPECT_EQ(startup::unitName, "inch"); }},
        {"a unit index rounds to its entry", {"cmorinch    = 1.6"}, [] { EXPECT_EQ(startup::unitName, "mm."); }},
        {"a unit the list lacks is ignored",
         {"cmorinch    = 3", "cmorinch    =-1", "cmorinch    = 99999999", "cmorinch    = 1E+300", "cmorinch    =two"},
         [] {
             // The five lines are past the end of the list, below zero, far too large, too large
             // for an integer, and not a number. None of them may move the unit off its entry or
             // stop the reading.
             EXPECT_EQ(cmlistbox.listIndex, 0);
             EXPECT_EQ(startup::unitName, "cm.");
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's description to a failure, since the lines reported lie in checks shared
        // by one loop.
        SCOPED_TRACE(c.what);
        // 1500 differs from the places the cases expect to be set, so a check for 1500 means that
        // the reader left the value alone.
        mainWindowTop = mainWindowLeft = 1500;
        setMainWindowState(windowNormal);
        setUnitListIndex(0);
        // Folders and drives set by the case before are cleared here, ahead of the reader.
        cad::resetImportFolders();
        files::resetExportFolders();
        writeIni(c.lines);
        startup::readStartupIni();
        c.check();
    }
}

TEST_F(SystemVariables, SavedBarFlagsDoNotHideTheBarsAtTheNextStart) {
    // All of these say off, yet the start ends with the bars on. Making the reader obey these keys
    // would change what a user sees at the next start.
    writeIni({"xtoolbar    = 0", "xtooltext   = 0", "ytoolbar    = 0", "drawingscrol= 0", "linealen    = 0",
              "linealen    = 0"});
    startup::initSystemVariables();
    for (int16_t flag : {showTopToolbar, showToolbarTexts, showLeftToolbar, showScrollBars, showRulers})
        EXPECT_EQ(flag, 1);
}

TEST_F(SystemVariables, ASavedInchReloadsTheTextsWithItsNamesBeforeTheToolbarTextsAndCaptions) {
    // The seventh word is a unit name on purpose. Label 6 turns into inch only if the texts are
    // loaded again with the new names before the labels are filled, so this checks the order of
    // the steps.
    useTexts("New Open Import Save Plot Zoom cm. All Pan");
    writeIni({"cmorinch    = 1"});
    startup::initSystemVariables();
    EXPECT_EQ(startup::unitName, "inch");
    EXPECT_EQ(cminchlabel.caption, "inch");
    EXPECT_EQ(xtooltextlabel[6].caption, "inch");
    // The margin is kept as 0.2 cm whatever the unit, and 0.2 / 2.54 gives the 0.0787 shown.
    EXPECT_EQ(optimizeMenuItem[1].caption, "Margin  0.0787   inch");
    EXPECT_EQ(text::fontviewform::hoogtelabel.caption, "Height in inch");
    // The fixture's small file has no words for this label, so only the two blanks and the unit
    // remain. The unit reads "in." here and not "inch" as in the other captions.
    EXPECT_EQ(text::fontviewform::radiuslabel.caption, "  in.");
    // The two-button captions come from the texts as loaded before the unit.
    EXPECT_EQ(startup::yesCaption, "Yes");
}

// ---- Writing startup.ini

TEST_F(SystemVariables, TheWriterWritesTheSixtyTwoLinesOfTheFormatAndTheReaderTakesThemBack) {
    mainWindowTop = 1200;
    // The half is exact in a float, so the value can be compared without tolerance after its trip
    // through the text file.
    mainWindowLeft = 2400.5f;
    mainWindowHeight = 7000;
    mainWindowWidth = 9500;
    mainWindowState = windowMaximised;
    showTopToolbar = showLeftToolbar = showRulers = 0;
    cmlistbox.listIndex = 1;
    cad::importtype = 6;
    cad::importdrive = "D:";
    // The equals sign inside the folder makes the trip back depend on splitting at the first one.
    cad::importmap = "\\Jobs\\Cafe=Bar";
    cad::importFilePattern = "*.DXF";
    for (size_t t = 0; t < cad::importTypeCount; ++t) {
        // Each type gets its own folder, and neighbouring types get different drives, so a value
        // written under the wrong type shows up in the comparison.
        cad::importPaths[t] = "\\In" + std::to_string(t);
        cad::importDrives[t] = t % 2 ? "D:" : "C:";
    }
    files::exportDriveNumbers = {-1, 0, 1, 2, 3, 4, 5};
    files::exportPaths = {"\\Out\\qlo", "\\Out\\eps", "\\Out\\ai", "\\Out\\dc2", "\\Out\\plt", "\\Out\\hpg", "\\Out\\dxf"};

    startup::writeStartupIni();
    // The files are compared whole, byte for byte, so order, padding of the keys and line ends are
    // part of the format. A changed writer needs a changed golden file, and the reader must still
    // take it.
    EXPECT_EQ(platform::readWholeFile("startup.ini"),
              platform::readWholeFile(std::string(QM_FIXTURE_DIR) + "/startup/golden-startup.ini"));

    // Read back over other values: what the file keeps comes back, the bar flags do not.
    const auto importPaths = cad::importPaths;
    // Copied before the resets below, which would otherwise wipe the values to compare with.
    const auto importDrives = cad::importDrives;
    const auto exportDrives = files::exportDriveNumbers;
    const auto exportPaths = files::exportPaths;
    cad::resetImportFolders();
    files::resetExportFolders();
    mainWindowTop = mainWindowLeft = 1500;
    setMainWindowState(windowNormal);
    setUnitListIndex(0);
    // The file was written with these three off. They are switched on before the reading so that a
    // reader which took them back would be noticed.
    showTopToolbar = showLeftToolbar = showRulers = 1;
    startup::readStartupIni();
    EXPECT_EQ(mainWindowTop, 1200);
    EXPECT_EQ(mainWindowLeft, 2400.5f);
    EXPECT_EQ(mainWindowHeight, 7000);
    EXPECT_EQ(mainWindowWidth, 9500);
    EXPECT_EQ(mainWindowState, windowMaximised);
    EXPECT_EQ(cmlistbox.listIndex, 1);
    EXPECT_EQ(startup::unitName, "inch");
    EXPECT_EQ(cad::importtype, 6);
    EXPECT_EQ(cad::importdrive, "D:");
    EXPECT_EQ(cad::importmap, "\\Jobs\\Cafe=Bar");
    // The pattern set to *.DXF above does not return with the import type. After the reset and the
    // reading it is *.qlo, although the type is 6 again.
    EXPECT_EQ(cad::importFilePattern, "*.qlo");
    EXPECT_EQ(cad::importPaths, importPaths);
    EXPECT_EQ(cad::importDrives, importDrives);
    EXPECT_EQ(files::exportDriveNumbers, exportDrives);
    EXPECT_EQ(files::exportPaths, exportPaths);
    EXPECT_EQ(showTopToolbar + showLeftToolbar + showRulers, 3);
}

// A folder that refuses writes, even to root: a small memory file system mounted read-only
// after the old file is in place, else (not root) a folder without write permission.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const std::string& folder) : folder_(folder) { fs::create_directories(folder); }
    // The mount goes first, so that the permissions are given back to the folder beneath it. A
    // detached unmount works even while the folder is in use, and the error code keeps a failure
    // from throwing out of the destructor.
    ~ReadOnlyFolder() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::permissions(folder_, fs::perms::owner_all, ec);
    }
    // Puts the file in the folder and makes the folder read-only; false when that cannot be done.
    bool holdOnly(const std::string& name, const std::string& bytes) {
        // Permission bits do not stop root, so root needs a file system that is itself read-only.
        // The flag is set at once, so the destructor unmounts even if a later step fails.
        if (::geteuid() == 0)
            mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0;
        // The file has to be written after the mount, which would hide an earlier one, and before
        // the folder becomes read-only.
        platform::writeFileAtomically(folder_ + "/" + name, bytes);
        if (mounted_) return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        // Root without a mount cannot be refused a write, so there is nothing to test with and the
        // caller skips.
        if (::geteuid() == 0) return false;
        // Read and execute stay because the test still opens the old file and lists the folder.
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        return true;
    }

  private:
    std::string folder_;
    bool mounted_ = false;
};

TEST_F(SystemVariables, AFailedWriteKeepsTheOldSettings) {
    const std::string old = "formtop     = 900\r\ncmorinch    = 2\r\n";
    const std::string folder = dir + "/program";
    ReadOnlyFolder readOnly(folder);
    if (!readOnly.holdOnly("startup.ini", old)) GTEST_SKIP() << "no read-only folder can be made here";
    // The writer uses the bare name startup.ini, so the current folder decides where the write is
    // tried.
    platform::setCurrentFolder(folder);
    try {
        startup::writeStartupIni();
        ADD_FAILURE() << "the write was reported as done";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), platform::errPermissionDenied);
    }
    EXPECT_EQ(platform::readWholeFile("startup.ini"), old);
    // The listing shows that the failed write left no second file beside the old one.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"startup.ini"});
    // The program leaves the folder before readOnly goes out of scope and unmounts it.
    platform::setCurrentFolder(dir);
}

// ---- The window's load

TEST_F(SystemVariables, TheWindowsLoadRestoresThePlaceAndUnitAndTheExitWritesThemBack) {
    // Takes the place of the fixture's small text file, so the captions below are built from the
    // shipped words. The menu texts and samples are needed because this test runs the whole load.
    copyShipped("QLOTXTEN.ini", dir + "/qlotext.ini");
    copyShipped("QLOMN1EN.ini", dir + "/qlomnu1.ini");
    copyShipped("demo.qlo", dir + "/demo.qlo");
    copyShipped("demo1.gif", dir + "/demo1.gif");
    copyShipped("demo2.gif", dir + "/demo2.gif");
    writeIni({"formtop     = 2000", "formleft    = 3000", "formheight  = 8000", "formwidth   = 11000",
              "windowstate = 0", "cmorinch    = 2"});
    loadMainWindow();

    EXPECT_EQ(mainWindowTop, 2000);
    EXPECT_EQ(mainWindowLeft, 3000);
    EXPECT_EQ(mainWindowHeight, 8000);
    EXPECT_EQ(mainWindowWidth, 11000);
    EXPECT_EQ(startup::unitName, "mm.");
    EXPECT_EQ(tekenmenuitem[0].caption, "Measure in mm.   U");
    EXPECT_EQ(optimizeMenuItem[1].caption, "Margin  2        mm.");
    // The distance is kept as 0.2 cm, which is 2 in the saved unit. The angle below is in degrees
    // and stays 80 whatever the unit.
    EXPECT_EQ(outlijnmenuItem[0].caption, "Outline distance  2        mm.");
    EXPECT_EQ(outlijnmenuItem[1].caption, "Max. angle for flattening  80   degrees");
    EXPECT_EQ(text::fontviewform::hoogtelabel.caption, "Height in mm.");
    EXPECT_EQ(text::fontviewform::radiuslabel.caption, "Radius  mm.");
    const std::vector<std::string> words = {"New", "Open", "Import", "Save", "Plot", "Zoom", "Out", "All", "Pan"};
    for (size_t k = 0; k < words.size(); ++k)
        EXPECT_EQ(xtooltextlabel[k].caption, words[k]);

    // The shipped sample drawing came into Drawings and opens as a drawing with its figures.
    ASSERT_TRUE(platform::fileExists("Quillomark/Drawings/demo.qlo"));
    files::loadMode = 1;
    files::getfile("Quillomark/Drawings/demo.qlo");
    EXPECT_TRUE(platform::shownMessages.empty());
    int polylines = 0, arcs = 0;
    // Starts at 7 because rows 1 to 6 are the drawing's outline, which also opens with -2 and
    // would be counted as a fourth polyline. A row with -3 opens an arc.
    for (int32_t r = 7; r <= store::MAXPOINTER; ++r) {
        polylines += store::drawingRows[static_cast<size_t>(r)].x == -2.0f;
        arcs += store::drawingRows[static_cast<size_t>(r)].x == -3.0f;
    }
    EXPECT_EQ(polylines, 3);
    EXPECT_EQ(arcs, 2);

    startup::writeStartupIni();
    const std::vector<std::string> lines = platform::readTextLines("startup.ini");
    // An assertion, because the lines are taken by position below.
    ASSERT_EQ(lines.size(), 62u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"formtop     = 2000", "formleft    = 3000", "formheight  = 8000",
                                        "formwidth   = 11000", "windowstate = 0"}));
    EXPECT_EQ(lines[9], "cmorinch    = 2");
}

} // namespace
