/*
 * Gives a test a clean program state and a temporary folder of its own, and clears the folder away
 * afterwards. The modules keep their state in globals shared by the whole process, so SetUp first
 * has startState put them back through resetAllModules and then apply the settings for unattended
 * runs. Only then does it make the folder and turn the drive root, program folder and working
 * directory to it. The file-local testFolder mirrors the fixture's dir while a test runs, which
 * lets the free function resetAllModules restore those roots in mid-test. TearDown empties it
 * before it deletes the folder.
 */
#include "support/testenv.h"

#include "shared/inputstate.h"
#include "commands/windowinput.h"
#include "plot/panelplot.h"
#include "plot/testplot.h"
#include "shared/mainwindowstate.h"
#include "commands/menufile.h"
#include "shared/messages.h"
#include "shared/windowsettings.h"
#include "edit/envelope.h"
#include "edit/dragpreview.h"
#include "shared/selection.h"
#include "edit/selectionmove.h"
#include "plot/outfiledialog.h"
#include "plot/outfileform.h"
#include "shared/drawingname.h"
#include "render/bitmapoverlay.h"
#include "commands/exitprogram.h"
#include "startup/mainwindowload.h"
#include "platform/systeminfo.h"
#include "shared/systemvariables.h"
#include "store/drawinginfo.h"
#include "store/defaulttextline.h"
#include "text/textarc.h"
#include "shared/smallhelpers.h"
#include "render/statusbar.h"
#include "platform/canvas.h"
#include "shared/outfilelists.h"
#include "render/menustate.h"
#include "files/drawingfile.h"
#include "files/recentfiles.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/ports.h"
#include "plot/plotdialog.h"
#include "plot/plotform.h"
#include "plot/plotjob.h"
#include "render/capture.h"
#include "plot/cutpathfilter.h"
#include "render/plotmoves.h"
#include "render/canvasbatches.h"
#include "render/pens.h"
#include "pointedit/figurechaining.h"
#include "render/smoothcurve.h"
#include "shared/view.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/figurebox.h"
#include "render/figureboxrefresh.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "render/glyphoffsets.h"
#include "render/textfigures.h"
#include "store/textlines.h"
#include "shared/scanwindow.h"
#include "edit/selectioncommand.h"
#include "render/selectionframe.h"
#include "plot/plottersetup.h"
#include "render/fillpaint.h"
#include "render/redraw.h"
#include "render/rulers.h"
#include "render/segmentrenderer.h"
#include "render/undoring.h"
#include "text/fontsubstitution.h"
#include "render/pixelplotstate.h"
#include "commands/commandrunner.h"
#include "shared/toolbarcontrols.h"
#include "files/backups.h"
#include "shared/usermessage.h"
#include "plot/plotoutput.h"
#include "plot/spooleroutput.h"
#include "render/arcgeometry.h"
#include "render/rubberband.h"
#include "text/textengine.h"
#include "files/mergeplacement.h"
#include "files/opendrawing.h"
#include "commands/viewcommands.h"
#include "commands/dispatcher.h"
#include "commands/menuitems.h"
#include "shared/palette.h"
#include "import/postscript/importlog.h"
#include "import/postscript/sectionskipper.h"
#include "plot/commandwriter.h"
#include "plot/epsoutput.h"
#include "plot/knifecompensation.h"
#include "platform/formwindows.h"
#include "platform/userfolders.h"
#include "shared/labelform.h"
#include "startup/plotterpanel.h"
#include "startup/menustart.h"
#include "commands/debugbox.h"
#include "commands/mainwindowlayout.h"
#include "files/filehaalform.h"
#include "files/filepreview.h"
#include "files/opendialog.h"
#include "import/cad/importform.h"
#include "import/cad/importformwindow.h"
#include "import/postscript/postscriptpreview.h"
#include "files/backuppreviewer.h"
#include "shared/backuppreview.h"
#include "startup/hooks.h"
#include "import/cad/importcommand.h"
#include "import/cad/dxfentities.h"
#include "import/cad/dxftempfile.h"
#include "import/postscript/pathimport.h"
#include "import/postscript/textoperators.h"
#include "edit/selecttool.h"
#include "edit/outlinedistance.h"
#include "edit/windowcut.h"
#include "pointedit/shapedrag.h"
#include "text/multilineform.h"
#include "trace/contourcorners.h"
#include "trace/stretchfit.h"
#include "trace/contourtrace.h"
#include "trace/edgebitmap.h"
#include "trace/pixelplotdialog.h"
#include "trace/scanform.h"
#include "commands/kleurform.h"
#include "files/exportfolders.h"
#include "import/cad/importfolders.h"
#include "text/fontsubstituteform.h"
#include "text/fontsubstlistform.h"
#include "text/fontviewform.h"
#include "text/glyphdrawing.h"
#include "text/strokefonts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace qmtest {

namespace {
// The running test's folder (empty between tests).
std::string testFolder;
} // namespace

// Calls the modules' own reset functions one after another, so a module that gains global state
// needs its reset in this list, or values from one test reach the next. Where two resets write the
// same variable the later call wins, so moving a line can change the state a test starts from. The
// settings startState adds are not repeated here: a test that calls this directly has to make
// those it needs again.
void resetAllModules() {
    platform::resetFiles();
    // Has to follow resetFiles: the list is emptied of whatever that call leaves in it. A test
    // that wants volumes fills the list itself after the reset.
    platform::volumeFolders.clear(); // no test meets the volumes this machine has mounted
    platform::resetClock();
    platform::resetDialogs();
    platform::resetPorts();
    platform::resetEvents();
    platform::resetFonts();
    commands::resetSmallHelpers();
    commands::resetStatusBar();
    startup::resetUnits();
    startup::resetLanguageTexts();
    store::resetSegmentBuffer();
    store::resetDrawingRows();
    store::resetFinders();
    store::resetFigureBox();
    store::resetExtents();
    startup::resetPointLimit();
    edit::resetSelection();
    edit::resetSelectionMove();
    edit::resetDragPreview();
    text::resetTextLines();
    render::resetView();
    platform::resetCanvas();
    render::resetPens();
    render::resetCanvasBatches();
    commands::resetMainWindowState();
    commands::resetMenuFile();
    commands::resetInputState();
    commands::resetWindowInput();
    plot::resetTestPlot();
    plot::resetPanelplot();
    files::resetOutfileLists();
    trace::resetScanWindow();
    commands::resetMessages();
    pointedit::resetFigureChaining();
    store::resetFigureBoxRefresh();
    store::resetWorkArea();
    render::resetBitmapOverlay();
    startup::resetSystemVariables();
    store::resetDrawingInfo();
    files::resetDrawingName();
    text::resetDefaultTextLine();
    commands::resetWindowSettings();
    startup::resetInfoWindow();
    text::resetGlyphOffsets();
    files::resetRecentFiles();
    files::resetDrawingFile();
    plot::resetPlotMoves();
    plot::resetCutPathFilter();
    plot::resetCapture();
    render::resetSmoothCurve();
    text::resetTextFigures();
    text::resetTextArc();
    edit::resetSelectionFrame();
    edit::resetEnvelope();
    plot::resetPlotterSetup();
    render::resetFillPaint();
    render::resetRedraw();
    render::resetRulers();
    render::resetSegmentRenderer();
    store::resetUndoRing();
    text::resetFontSubstitution();
    trace::resetPixelplot();
    commands::resetCommandRunner();
    commands::resetToolbarControls();
    files::resetBackups();
    startup::resetUserMessage();
    startup::resetBackupPreview();
    files::resetBackupPreviewFile();
    plot::resetPlotOutput();
    plot::resetSpoolerOutput();
    render::resetArcGeometry();
    commands::resetRubberBand();
    render::resetViewCommands();
    text::resetTextEngine();
    text::resetStrokeFonts();
    text::resetGlyphDrawing();
    files::resetMergePlacement();
    files::resetOpenDrawing();
    commands::resetDispatcher();
    commands::resetMenuItems();
    commands::resetPalette();
    postscript::resetImportLog();
    postscript::resetSectionSkipper();
    startup::resetLabelForm();
    platform::resetFormWindows();
    plot::resetPlotterPanel();
    plot::resetKnifeCompensation();
    plot::resetCommandWriter();
    plot::resetEpsOutput();
    startup::resetMenustart();
    platform::resetUserFolders();
    commands::resetDebugbox();
    files::resetFilehaalformWindow();
    files::filehaalform::resetFilehaalform();
    files::resetFilePreview();
    cad::resetImportformWindow();
    cad::importform::resetImportform();
    postscript::resetPostScriptPreview();
    startup::kleurform::resetKleurform();
    files::resetExportFolders();
    files::resetOutfileformWindow();
    files::outfileform::resetOutfileform();
    plot::resetPlotJob();
    plot::resetPlotformWindow();
    plot::resetPlotDialog();
    startup::resetExitProgram();
    commands::resetMainWindowLoad();
    platform::resetSystemInfo();
    cad::resetImportFolders();
    text::fontviewform::resetFontviewform();
    text::fontsubstlistform::resetFontsubstlistform();
    text::fontsubstituteform::resetFontsubstituteform();
    // Last: puts every control of the window at its design place.
    commands::resetMainWindowLayout();
    edit::resetSelectTool();
    edit::resetOutlineDistance();
    edit::resetWindowCut();
    text::multilineform::resetMultilineform();
    cad::resetImportCommand();
    cad::resetDxfTempFile();
    cad::resetDxfImportState();
    postscript::resetPathImport();
    postscript::resetTextOperators();
    trace::scanform::resetScanform();
    trace::resetEdgeBitmap();
    trace::resetContourTrace();
    trace::resetContourCorners();
    trace::resetStretchFit();
    trace::resetPixelplotDialog();
    // Comes after the whole run of resets, so that none of them can undo what it installs.
    startup::installHooks();
    // The test's folder stays its drive root and program folder: a reset in the middle of a test
    // must not send the program to the user's home folder, where other runs come and go.
    if (!testFolder.empty()) {
        // Skipped during SetUp's own reset, when testFolder is still empty and the new folder does
        // not exist yet; SetUp then sets both roots itself. In a later reset within the test this
        // undoes what resetFiles did to them.
        platform::driveRoot = testFolder;
        platform::programFolder = testFolder;
    }
}

// The reset runs before the folder is made, while testFolder is empty, so the roots can only be
// set at the end. From the line that fills testFolder on, any further reset keeps them in this
// test's folder.
void QmTest::SetUp() {
    startState();
    std::string tmpl = (std::filesystem::temp_directory_path() / "qmtest-XXXXXX").string();
    // mkdtemp writes the name it chose over the six X's, so it needs a writable copy with its own
    // closing zero: /tmp/qmtest-XXXXXX has 18 characters and takes 19 bytes here.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    // On failure the assertion returns from SetUp at once, before dir, the working directory or
    // the roots are touched, and the test body does not run.
    ASSERT_NE(::mkdtemp(buf.data()), nullptr);
    dir = buf.data();
    testFolder = dir;
    // Must be read before the next line changes it, since TearDown goes back there. The working
    // directory belongs to the whole process; relative names a test uses now land in its own
    // folder.
    oldCwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
    platform::driveRoot = dir;
    platform::programFolder = dir;
}

// Can also be called again within a test: the roots stay on the test's folder and the files in it
// remain, but the language table is emptied, so texts loaded before must be loaded again. The
// settings below follow resetAllModules because a reset after them could put other values back.
void QmTest::startState() {
    resetAllModules();
    // As after the main window's load: the language table spans its first 880 texts (empty
    // unless a test loads a file), so any text number the program uses can be read.
    startup::languageTexts.assign(881, std::string());
    platform::headlessDialogs = true;
    platform::scriptedInput = true;
    // The capacity warning's pause only lets a user read the Info window.
    startup::pointLimitPauseTenths = 0;
    // So are the start dialog's pauses after its progress lines.
    startup::menustartPauseTenths = 0;
    // So is the open dialog's wait after it has built its client list.
    files::filehaalform::clientListPauseTenths = 0;
    // And so are the import's progress bar, the DXF import's pauses and the chaining's note that
    // every figure is closed.
    cad::progressPauseTenths = 0;
    cad::dxfPauseTenths = 0;
    pointedit::allClosedPauseTenths = 0;
}

// testFolder goes first, so that the reset at the start of the next test does not point the roots
// at a folder that is gone.
void QmTest::TearDown() {
    testFolder.clear();
    std::error_code ec;
    // Leaves the folder before it is removed, so the process does not stand in a deleted
    // directory. With ec given, neither call throws on a file system error, and a folder that
    // cannot be removed does not fail the test.
    std::filesystem::current_path(oldCwd, ec);
    std::filesystem::remove_all(dir, ec);
}

// Only puts the files in place under the names the program reads; the language table stays empty
// until the test loads them. copy_file throws when the target exists, so call this once per test
// and before writing files of those names.
void QmTest::copyShippedTextsAndMenus() const {
    const std::string data = std::string(QM_SOURCE_ROOT) + "/data/";
    std::filesystem::copy_file(data + "QLOTXTEN.ini", dir + "/qlotext.ini");
    std::filesystem::copy_file(data + "QLOMN1EN.ini", dir + "/qlomnu1.ini");
}

// The name may hold subfolders: "a/b.txt" makes the folder a inside dir first. An existing file is
// replaced, and binary mode keeps line ends as given. The stream closes as the function returns,
// so the bytes have left its buffer before the caller uses the path.
std::string QmTest::writeFile(const std::string& name, const std::string& bytes) {
    std::string path = dir + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

// Starts no command; it only sets the flag, which stays set after the return because nothing here
// puts it back.
void QmTest::asInsideACommand() {
    commands::commandRunning = -1;
}

} // namespace qmtest
