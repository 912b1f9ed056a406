// Every window and dialog of the program, in the English texts, shows its texts whole: a copy of
// the test program started as a new user starts the program (a fresh process, so every module
// holds the values it starts with, offscreen) goes from the start dialog through the language
// list, the plotter panel and its details to the main window, opens every dialog and every
// layout of the message dialog the program uses, shows the prompts of the tools as a waiting tool
// shows them, imports a plot file and a picture, pixelplots it, and checks each window's title and
// each visible label, button, check box, frame title, drop-down list (every row) and list row: a
// text where the design gives one, and the text's width and height in the control's font within
// the control, within everything that holds it, clear of the controls beside it and off the
// window's sides; each line of the import log whole; each menu item naming its key once. Then
// it turns the display unit to inch and checks the main window and every dialog again. On the
// way the open dialog shows a USB stick's drawings folder, a long line, the export dialog every
// type, the PostScript import its questions, the text dialog its stroke fonts and the table
// editor a height of many digits. No text shown on the way names a path the Windows way.
#include "commands/commandrunner.h"
#include "commands/debugbox.h"
#include "commands/kleurform.h"
#include "commands/mainwindowlayout.h"
#include "files/mergeplacement.h"
#include "files/opendialog.h"
#include "import/cad/importcommand.h"
#include "import/cad/importform.h"
#include "import/cad/importformwindow.h"
#include "import/postscript/impcommentform.h"
#include "import/postscript/importlog.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/userfolders.h"
#include "plot/outfiledialog.h"
#include "plot/panelplot.h"
#include "plot/plotdialog.h"
#include "plot/testplot.h"
#include "render/statusbar.h"
#include "shared/drawingname.h"
#include "shared/infowindow.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/outfilelists.h"
#include "shared/selection.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "shared/usermsgform.h"
#include "shared/windowsettings.h"
#include "startup/menustart.h"
#include "startup/menustartform.h"
#include "startup/plotterpanel.h"
#include "startup/quillomarkform.h"
#include "support/childprobe.h"
#include "support/controlfit.h"
#include "support/newuser.h"
#include "support/picturefiles.h"
#include "support/startdialog.h"
#include "support/testenv.h"
#include "support/virtualdisplay.h"
#include "support/windowspaths.h"
#include "text/fontviewform.h"
#include "text/fontviewformwindow.h"
#include "text/multilineform.h"
#include "text/multilineformwindow.h"
#include "text/strokefonts.h"
#include "trace/pixelplotdialog.h"
#include "trace/scanform.h"
#include "trace/scanformwindow.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class ControlFit : public qmtest::QmTest {};

// The windows the probe checks, in its order, in both units.
const char* const windowsChecked[] = {
    "start dialog",
    "start dialog, language list",
    "start dialog, plotter panel",
    "start dialog, plotter chosen",
    "start dialog, plotter details",
    "Info window",
    "main window",
    "tool prompts",
    "plot dialog",
    "plot dialog, options",
    "test-plot dialog",
    "panel dialog",
    "question: the drawing will be lost",
    "open dialog",
    "open dialog, volume",
    "import dialog",
    "import dialog, pictures",
    "vectorise dialog",
    "message: HPGL import",
    "main window, picture imported",
    "vectorise dialog, pixelplot",
    "main window, pixelplotted",
    "About box",
    "text dialog",
    "text dialog, stroke fonts",
    "table editor",
    "import log",
    "question: PostScript, unpainted paths",
    "question: PostScript, keep the log",
    "save dialog",
    "export dialog, qlo",
    "export dialog, eps",
    "export dialog, ai",
    "export dialog, dc2",
    "export dialog, plt",
    "export dialog, hpg",
    "export dialog, dxf",
    "colour chooser",
    "development window",
    "question: leave the program",
    "value: margin",
    "value: outline distance",
    "value: flattening angle",
    "value: backup interval",
    "value: copy selection",
    "value: step and repeat",
    "value: size selection",
    "value: rotate selection",
    "value: mirror selection",
    "value: move selection",
    "list: restore backup",
};

TEST_F(ControlFit, EveryWindowShowsItsTextsWholeInCentimetresAndInInches) {
    QProcessEnvironment env = qmtest::newUserEnvironment(dir, QProcessEnvironment::systemEnvironment());
    // The screen of a new user's first start: 1600 x 1000 at 96 dots per inch.
    const std::string screen = writeFile("screen.json", R"({"screens": [{"name": "screen", "x": 0, "y": 0,
        "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    env.insert("QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + screen));
    env.insert("QM_CHILD_PROBE", "controlfit");
    // A USB stick with a blank in its name, mounted where the desktop mounts a user's volumes,
    // holding the program's drawings folder.
    const std::string media = dir + "/media/anna";
    std::filesystem::create_directories(media + "/USB Stick/Quillomark/Drawings");
    writeFile("mountinfo", "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                           "40 27 8:17 / " + media + "/USB\\040Stick rw,nosuid,nodev,relatime - vfat /dev/sdb1 rw\n");
    env.insert("QMTEST_VOLUME_FOLDER", QString::fromStdString(media));
    env.insert("QMTEST_MOUNT_TABLE", QString::fromStdString(dir + "/mountinfo"));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(probe.waitForStarted(10000));
    // Only a guard against a hang.
    const bool ended = probe.waitForFinished(600000);
    if (!ended) probe.kill(), probe.waitForFinished(5000);
    ASSERT_TRUE(ended) << "the probe did not end";
    const std::string err = probe.readAllStandardError().toStdString();
    ASSERT_EQ(probe.exitCode(), 0) << err;

    std::vector<std::string> checked, faults;
    std::istringstream lines(probe.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("checked ")) checked.push_back(line.substr(8));
        if (line.starts_with("fault ")) faults.push_back(line.substr(6));
    }
    // The start dialog comes once; the display unit is chosen in the main window.
    std::vector<std::string> expected;
    for (const char* unit : {"cm.", "inch"})
        for (const char* window : windowsChecked)
            if (std::string(unit) == "cm." ||
                (!std::string(window).starts_with("start dialog") && std::string(window) != "Info window"))
                expected.push_back(std::string(unit) + " " + window);
    EXPECT_EQ(checked, expected);
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " controls do not show their texts whole:" << all;
}

} // namespace

namespace qmtest {

namespace {

using commands::runCommand;

std::string unitShown;
std::vector<std::string> report;

void pumpAWhile(int milliseconds = 50) {
    pumpUntil([] { return false; }, milliseconds);
}

void announce(const std::string& window) {
    for (const std::string& line : report) std::printf("fault %s\n", line.c_str());
    report.clear();
    std::printf("checked %s %s\n", unitShown.c_str(), window.c_str());
    std::fflush(stdout);
}

// The labels whose texts the design gives, by window (value labels may stand empty).
const ControlFitRules& rulesFor(const std::string& window) {
    static const ControlFitRules none;
    static const ControlFitRules start{{"Label1", "Label2", "Label3", "taalinfolabel", "Label10", "Label5", "Label6",
                                        "Label7", "Label8", "Label9", "Label12"},
                                       {}};
    static const ControlFitRules testPlot{{"Label24", "Label1"}, {}};
    static const ControlFitRules panel{{"Label1"}, {}};
    static const ControlFitRules colours{{"Redlabel", "greenlabel", "bluelabel"}, {}};
    static const ControlFitRules plot{
        {"Label4", "Label6", "label7", "xpanellabel", "ypanellabel", "overlaplabel", "Label8", "Label24",
         "Label17", "Label14", "Label9", "Label16", "Label15", "Label10", "Label18", "Label20", "Label19",
         "Label21", "Label11", "Label23", "Label13", "Label22", "Label12"},
        {"optionsheck"}};
    static const ControlFitRules open{{"Label1", "Label4", "dirlistlabel", "Label5", "Label3", "Label2"},
                                      {"oldscecheck"}};
    static const ControlFitRules import{{"Label1", "Label4", "Label3", "Label2"}, {}};
    static const ControlFitRules vectorise{{"Label5"}, {}};
    static const ControlFitRules message{{"Label1"}, {"Check1", "Check2"}, {"Label1"}};
    // The export options' frame has no title in the design.
    static const ControlFitRules save{{"Label1", "Label2", "Label3", "outtypelabel", "outresolulabel",
                                       "outcompatlabel", "outlangstfiguurlabel"},
                                      {"exportoptionsframe"}};
    if (window.starts_with("plot dialog")) return plot;
    if (window.starts_with("start dialog")) return start;
    if (window == "test-plot dialog") return testPlot;
    if (window == "panel dialog") return panel;
    if (window == "colour chooser") return colours;
    if (window.starts_with("open dialog")) return open;
    if (window == "import dialog") return import;
    if (window == "vectorise dialog") return vectorise;
    if (window.starts_with("export") || window == "save dialog") return save;
    if (window.starts_with("value") || window.starts_with("question") || window.starts_with("list")) return message;
    return none;
}

// The program's window of that object name, when it has one.
QWidget* window(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

void check(const std::string& window, const QWidget* w) {
    pumpAWhile();
    if (w == nullptr || !w->isVisible())
        report.push_back(window + ": the window is not shown");
    else
        checkControlFit(window, w, rulesFor(window), report);
    announce(window);
}

commands::QuillomarkForm* mainForm = nullptr;

// The main window: its Qt controls, and the boxes it draws from their state.
void checkMainWindow(const std::string& window) {
    pumpAWhile();
    mainForm->showState();
    checkControlFit(window, mainForm, rulesFor(window), report);
    // The captions the design gives the main window (the status labels fill theirs from the state).
    static const std::set<std::string> captioned = {
        "Label33",        "Label34",     "cminchlabel",  "compilelabel", "viewmodelabel",
        "zoomlabel",      "totpointslabel", "filenamebox", "filesizebox", "resolutielabel"};
    for (const commands::NamedControl& c : commands::mainWindowControls()) {
        if (c.kind != commands::ControlKind::label) continue;
        const QWidget* w = mainForm->controlWidget(c.name);
        const bool due = captioned.count(c.name) > 0 || c.name.starts_with("xtooltextlabel(");
        if (due && c.control->caption.empty() && w != nullptr && w->isVisible())
            report.push_back(window + ": " + c.name + ": no text");
        checkDrawnCaption(window, mainForm->controlWidget(c.name), c.control->caption, true, report);
    }
    // The selection's size stands beside the selection only while there is one.
    if (edit::selektet == 0)
        for (const char* name : {"selXlabel", "selYlabel"}) {
            const QWidget* w = mainForm->controlWidget(name);
            const commands::ControlState& c = name[3] == 'X' ? commands::selXlabel : commands::selYlabel;
            if (w != nullptr && w->isVisible() && !c.caption.empty())
                report.push_back(window + ": " + name + ": shows '" + c.caption + "' with nothing selected");
        }
    announce(window);
}

// The prompts a command shows in the command label while it waits, each as the label shows it:
// a waiting command pumps the window's events without laying the window out again.
void checkPrompts(std::vector<std::string>& prompts) {
    for (const std::string& p : prompts) {
        commands::setCommandText(p);
        pumpAWhile(5);
        checkDrawnCaption("tool prompts", mainForm->controlWidget("commandbox"), p, false, report);
    }
    prompts.clear();
}

// Runs a tool with the keys given, as a user who starts it and leaves it with Esc.
void runToolAndLeave(int16_t command, std::vector<std::string>& prompts) {
    commands::commandTexts.clear();
    platform::scriptedInput = true;
    for (int i = 0; i < 4; ++i) platform::inputScript.push_back({platform::typedKey(27), platform::releasedKey(27)});
    try {
        runCommand(command);
    } catch (const platform::ScriptExhausted&) {
    }
    platform::inputScript.clear();
    platform::scriptedInput = false;
    for (const std::string& t : commands::commandTexts)
        if (!t.empty()) prompts.push_back(t);
}

// The next message dialog is checked on screen, then answered.
void checkNextMessage(const std::string& window, startup::ScriptedUserAnswer answer) {
    answer.meanwhile = [window] {
        startup::showUsermsgWindow();
        check(window, startup::usermsgWindow());
    };
    startup::scriptedUserAnswers.push_back(answer);
}

// The text dialog's preview shows the sample's tall letters (l, k, the dot of j) whole: no ink on
// its top row.
void checkPreviewTop(const std::string& window) {
    const platform::Canvas& preview = text::fontviewform::outpicture;
    for (int32_t x = 0; x < preview.width(); ++x)
        if (preview.getPixel(x, 0) != preview.backColour) {
            report.push_back(window + ": outpicture: the sample's letters are cut at the preview's top edge");
            return;
        }
}

void selectEverything() {
    runCommand(111);
}

// A file in the root of drive C: imported as a new drawing, as the import dialog's OK imports it.
void importFile(const std::string& name, int16_t type) {
    files::selectedFilePath = "c:\\" + name;
    cad::importTypeIndex = type;
    files::addToDrawing = 0;
    runCommand(1002);
}

void onePass(startup::MenustartForm& menustart) {
    checkMainWindow("main window");

    // The tools' prompts: the tool buttons' and those of the commands that wait for a click.
    std::vector<std::string> prompts;
    for (int16_t mode = 0; mode <= 6; ++mode) {
        commands::editMode = mode;
        commands::updateStatusBar();
        prompts.push_back(commands::commandbox.caption);
    }
    commands::editMode = 0;
    commands::updateStatusBar();
    for (int16_t command : {23, 24, 25, 26, 27, 28, 29, 64, 57, 66, 90, 20, 48, 13, 12, 2, 97})
        runToolAndLeave(command, prompts);
    selectEverything();
    runToolAndLeave(68, prompts);
    runToolAndLeave(52, prompts);
    checkPrompts(prompts);
    announce("tool prompts");

    // The plot dialog, its options, the test plot and the panel choice.
    runCommand(49);
    check("plot dialog", window("plotform"));
    plot::runPlotformHandler(plot::advanced_Click);
    check("plot dialog, options", window("plotform"));
    plot::runPlotformHandler(plot::stopadvanced_Click);
    plot::showTestplotform();
    check("test-plot dialog", window("testplotform"));
    plot::testplot_annuleerbutton_Click();
    plot::showPanelplotform();
    check("panel dialog", window("panelplotform"));
    plot::panelplot_annuleerbutton_Click();
    plot::runPlotformHandler(plot::abortbutton_Click);
    pumpAWhile();

    // The question before the drawing goes, then the open dialog.
    checkNextMessage("question: the drawing will be lost", startup::userClicks(1));
    runCommand(1);
    check("open dialog", window("filehaalform"));
    // The stick, whose drawings folder is a long line.
    for (size_t k = 0; k < files::filehaalform::Drivelist.items.size(); ++k)
        if (files::filehaalform::Drivelist.items[k].ends_with("USB Stick]"))
            files::filehaalform::setDriveListIndex(static_cast<int32_t>(k));
    files::filehaalform::windowHooks.showState(false);
    check("open dialog, volume", window("filehaalform"));
    files::filehaalform::anuleerbutton_Click();

    // The import dialog, after the same question, and the vectorise dialog.
    startup::scriptedUserAnswers.push_back(startup::userClicks(1));
    runCommand(3);
    check("import dialog", cad::importformWindow());
    // The picture rows show that a picture becomes the overlay.
    cad::importform::setTypelistboxIndex(9);
    cad::importform::Form_Resize(); // the window shows the dialog's state, as after a user's choice
    check("import dialog, pictures", cad::importformWindow());
    cad::importform::setTypelistboxIndex(0);
    cad::importform::Anuleerbutton_Click();
    runCommand(7008);
    check("vectorise dialog", trace::scanformWindow());
    trace::scanform::annuleerbutton_Click();

    // A plot file, then a picture as the overlay (the selection goes with the drawing it was in),
    // pixelplotted into the drawing.
    checkNextMessage("message: HPGL import", startup::userClicks(1));
    importFile("square.plt", 7);
    selectEverything();
    importFile("scan.bmp", 10);
    checkMainWindow("main window, picture imported");
    runCommand(7008);
    trace::scanform::pixbutton_Click();
    check("vectorise dialog, pixelplot", trace::scanformWindow());
    trace::scanform::doepixbutton_Click();
    checkMainWindow("main window, pixelplotted");

    platform::messageBoxShown = [](QWidget* box) { check("About box", box); };
    runCommand(194);
    platform::messageBoxShown = nullptr;

    // The text dialog with a sample of tall letters, and the table editor.
    text::fontviewform::show();
    text::fontviewform::typeSampleText("lkj Quillomark");
    checkPreviewTop("text dialog");
    check("text dialog", text::fontviewformWindow());
    text::fontviewform::selectFontKindRow(1);
    check("text dialog, stroke fonts", text::fontviewformWindow());
    text::fontviewform::selectFontKindRow(0);
    text::fontviewform::anuleerbutton_Click();
    // A text line in a system font with a long name, in the table editor.
    text::TextLineRecord& line = text::textLineAt(1);
    line.text = "Quillomark";
    text::stringToFaceName(line, "DejaVu Sans Condensed");
    line.fontKind = 1;
    line.height = 18.52182f; // 1.852182 cm., its digits more than the height box is wide
    line.widthPercent = 100;
    line.interline = 1.7f;
    // And one in the shipped stroke font, which the table names by its file.
    text::TextLineRecord& strokeLine = text::textLineAt(2);
    strokeLine = line;
    text::stringToFaceName(strokeLine, text::qloFontsFolder + "QMLINE.QLF");
    strokeLine.fontKind = 0;
    text::multilineform::show();
    check("table editor", text::multilineformWindow());
    text::multilineform::anuleerbutton_Click();
    line = strokeLine = text::TextLineRecord();

    // The PostScript import's log with a remark wider than the window.
    postscript::prepareImportLog("c:\\imports\\logo.eps");
    postscript::appendImportComment("unknown operator: setdistillerparams, skipped with its operands");
    postscript::showImportLog();
    check("import log", postscript::impcommentWindow());
    postscript::hideImportLog();
    // An EPS file with a path neither stroked nor filled: the question about it, and the one
    // after the import.
    checkNextMessage("question: PostScript, unpainted paths", startup::userClicks(1));
    checkNextMessage("question: PostScript, keep the log", startup::userClicks(2));
    importFile("guides.eps", 1);
    postscript::hideImportLog();

    // Saving and every export type.
    runCommand(8);
    check("save dialog", window("outfileform"));
    files::outfileform::annuleerbutton_Click();
    const char* const types[] = {"qlo", "eps", "ai", "dc2", "plt", "hpg", "dxf"};
    for (int16_t row = 0; row <= 6; ++row) {
        runCommand(92);
        files::outfileform::setTypeRow(row);
        check(std::string("export dialog, ") + types[row], window("outfileform"));
        files::outfileform::annuleerbutton_Click();
    }

    runCommand(2122);
    check("colour chooser", window("kleurform"));
    startup::kleurform::annuleerbutton_Click();

    commands::debuug(1);
    check("development window", window("debugbox"));
    commands::debugbox_Hide();

    // The typed settings, the selection's values and the backup list.
    checkNextMessage("question: leave the program", startup::userPressesEsc());
    runCommand(9);
    checkNextMessage("value: margin", startup::userPressesEsc());
    runCommand(3005);
    checkNextMessage("value: outline distance", startup::userPressesEsc());
    runCommand(2007);
    checkNextMessage("value: flattening angle", startup::userPressesEsc());
    runCommand(3007);
    checkNextMessage("value: backup interval", startup::userPressesEsc());
    runCommand(79);
    const std::pair<int16_t, const char*> values[] = {{95, "copy selection"},   {19, "step and repeat"},
                                                      {53, "size selection"},   {112, "rotate selection"},
                                                      {108, "mirror selection"}, {110, "move selection"}};
    for (const auto& [command, name] : values) {
        selectEverything();
        checkNextMessage(std::string("value: ") + name, startup::userPressesEsc());
        runCommand(command);
    }
    runCommand(80);
    checkNextMessage("list: restore backup", startup::userPressesEsc());
    runCommand(81);
    (void)menustart;
}

int controlFitProbe() {
    const WindowsPathWatch paths; // and no text on the way shows a path the Windows way
    platform::volumeFolders = {std::getenv("QMTEST_VOLUME_FOLDER")};
    platform::mountTable = std::getenv("QMTEST_MOUNT_TABLE");
    files::filehaalform::clientListPauseTenths = 0;
    prepareStartDialog();
    startup::menustartPauseTenths = 0;
    startup::MenustartForm menustart;
    unitShown = "cm.";

    startup::menustart_Load();
    check("start dialog", &menustart);
    startup::startbutton_Click();
    startup::repaintMenustart();
    check("start dialog, language list", &menustart);
    plot::selectListEntry(startup::talen, 0);
    startup::startbutton_Click();
    startup::repaintMenustart();
    check("start dialog, plotter panel", &menustart);
    // The serial cutter: its port shows with its settings, the longest text of the output list.
    plot::selectListEntry(plot::plotlist, 0);
    startup::repaintMenustart();
    check("start dialog, plotter chosen", &menustart);
    plot::plotterdetailsbutton_Click();
    startup::repaintMenustart();
    check("start dialog, plotter details", &menustart);
    check("Info window", window("infowindow"));
    plot::plotterdetailsbutton_Click();
    plot::plotOKbutton_Click();
    startup::cancelbutton_Click();
    startup::startbutton_Click();
    if (menustart.mainWindow() == nullptr) {
        std::fprintf(stderr, "the main window did not come up\n");
        return 3;
    }
    mainForm = menustart.mainWindow();
    // The files the passes import: a closed square in HPGL, an EPS file with a guide and a scanned
    // picture.
    platform::writeFileAtomically(platform::mapWindowsPath("c:\\square.plt"),
                                  "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;SP0;");
    platform::writeFileAtomically(platform::mapWindowsPath("c:\\guides.eps"),
                                  "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 500 300\n%%EndSetup\n"
                                  "10 10 m\n50 50 l\nN\n70 70 m\n90 90 l\ns\n%\n%\n%\n%\n%\n%\n%\n%\n%\n");
    writeTestPicture(platform::mapWindowsPath("c:\\scan.bmp"), 150, 100, "BMP",
                     [](int x, int y) { return (x / 10 + y / 10) % 2 == 0 ? QColor(Qt::black) : QColor(Qt::white); });
    onePass(menustart);

    // The display unit in inch, as the unit list beside the rulers sets it.
    unitShown = "inch";
    commands::setUnitListIndex(1);
    onePass(menustart);
    for (const std::string& text : paths.found()) std::printf("fault shows a Windows path: %s\n", text.c_str());
    return 0;
}

} // namespace

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("controlfit", qmtest::controlFitProbe);
