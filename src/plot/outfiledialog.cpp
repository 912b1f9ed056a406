#include "plot/outfiledialog.h"

#include "shared/commandhooks.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "files/dialogfolders.h"
#include "plot/exportbytype.h"
#include "files/exportfolders.h"
#include "shared/outfilelists.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/formwindows.h"
#include "platform/runtimeerror.h"
#include "platform/textcodec.h"
#include "platform/vbrules.h"
#include "plot/plotdialog.h"
#include "plot/plotjob.h"
#include "plot/plottersetup.h"
#include "render/redraw.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/systemvariables.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace files {

int16_t outfilemode = outfileSave;
int16_t lastExportType = 0;

} // namespace files

namespace files::outfileform {

namespace {

constexpr int16_t keyEnter = 13, keyEsc = 27;
constexpr int16_t textWriteFailed = 175, textOverwrite = 209, textNewClient = 322, textResolution = 677,
                  textSaveCaption = 801, textCancel = 822, textCompatibility = 855, textBox = 856,
                  textLongestFigure = 857, textDrive = 836, textFileName = 837, textFolder = 838;
constexpr int16_t exitAtOnce = 177;

constexpr float designWidth = 6900, designHeight = 6960;
constexpr float savingHeight = 4395;
constexpr float smallestFullHeight = 4000, fullHeightWhenSmall = 6200;
constexpr float placeRight = 2000, placeDown = 1000;
constexpr float plotformRight = 1000, plotformDown = 500;
constexpr float nativeHeight = 0.78f, clientsHeight = 0.88f, hpglHeight = 0.83f;
// The room below the new client frame while saving.
constexpr float clientFrameGap = 120;
constexpr int16_t rowNative = 0, rowDesignCad = 3, rowHpgl = 4, rowPacer = 5, firstUnsupportedRow = 78;
constexpr int16_t longestFigureSteps = 320;

const std::array<std::string, exportFolderTypes> folderExtensions = {"QLO", "EPS", "AI", "DC2", "PLT", "HPG", "DXF"};

void showDialogState() {
    if (windowHooks.showState) windowHooks.showState();
}

std::string driveOfEntry(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= Drive1.items.size()) return "";
    return Drive1.items[static_cast<size_t>(index)].substr(0, 2);
}

std::string defaultFolder() {
    return startup::programFolder + "\\Exported";
}

int32_t defaultDriveIndex() {
    const int32_t program = files::driveEntryIndex(Drive1.items, startup::programDrive);
    if (program >= 0) return program;
    return Drive1.items.empty() ? -1 : 0;
}

int folderMemorySlot() {
    const std::string ext = startup::upperCaseText(outFileExt);
    for (size_t k = 0; k < folderExtensions.size(); ++k)
        if (folderExtensions[k] == ext) return static_cast<int>(k);
    return -1;
}

void readFiles() {
    File1.items = File1.path.empty() ? std::vector<std::string>{} : platform::listFolder(File1.path, File1.pattern);
    File1.listIndex = -1;
}

std::string filePattern() {
    return outFileExt.empty() ? "*.*" : "*." + outFileExt;
}

// The file list follows the folder list with the extension's pattern.
void followFolder() {
    File1.pattern = filePattern();
    File1.path = Dir1.path;
    readFiles();
}

std::string proposedName() {
    return outFilePath + "." + outFileExt;
}

void enableOk() {
    okbutton.enabled = true;
}

// A name of blanks only is no name.
bool namesNothing(const std::string& name) {
    return name.find_first_not_of(' ') == std::string::npos;
}

bool insideClients() {
    return Dir1.path.find("Drawings\\Clients") != std::string::npos;
}

// The gap the design leaves below the last option row inside the frame and below the frame.
constexpr float rowGap = 45;

// The option rows in order, each as its tallest control.
std::array<const DialogControl*, 5> optionRows() {
    return {&outformaatControl, &outkadercheckControl, &outresoluboxControl, &outcompatboxControl,
            &outlangstfiguurbox};
}

// The export options' frame ends below the last row that starts above the dialog's bottom edge,
// which hides the rows after it, and the dialog ends below the frame: the last row shown is never
// cut by the edge.
void holdLastOptionRow() {
    if (!exportoptionsframe.visible) return;
    const float client = form.height - nonClientHeight;
    float bottom = 0;
    for (const DialogControl* row : optionRows())
        if (exportoptionsframe.top + row->top < client) bottom = std::max(bottom, row->top + row->height);
    if (bottom <= 0) return;
    exportoptionsframe.height = bottom + rowGap;
    form.height = exportoptionsframe.top + exportoptionsframe.height + rowGap + nonClientHeight;
}

// The native format's height: with the new client frame inside the client folders. Exporting,
// the options' frame below shows its rows whole; saving, the dialog keeps its saving height, which
// grows only to show the new client frame, so it opens at one size whichever folder it showed last.
void nativeLayout() {
    nieuweklantframe.visible = insideClients();
    if (!exportoptionsframe.visible) {
        form.height = savingHeight;
        if (nieuweklantframe.visible)
            form.height = std::max(form.height, nieuweklantframe.top + nieuweklantframe.height + clientFrameGap +
                                                    nonClientHeight);
        return;
    }
    form.height = fullHeight * (nieuweklantframe.visible ? clientsHeight : nativeHeight);
    holdLastOptionRow();
}

// The captions name what the dialog writes ("Save *.QLO file", "Export *.DXF file").
void exportCaption() {
    form.caption = "Export *." + startup::upperCaseText(outFileExt) + " file";
}

void useDefaultFolder() {
    Drive1.listIndex = defaultDriveIndex();
    try {
        setFolder(driveOfEntry(Drive1.listIndex) + defaultFolder());
    } catch (const platform::RuntimeError&) {
        Dir1.path.clear();
        Dir1.items.clear();
        followFolder();
    }
}

void giveMainWindowBack() {
    commands::setMainWindowEnabled(true);
    commands::callEnableMainMenus();
}

} // namespace

DialogControl form{"", false, true, 0, 0, designWidth, designHeight};
float fullHeight = 0;
DialogControl Label1, Label2, Label3, outnaambox, okbutton, annuleerbutton;
DriveList Drive1;
FolderList Dir1;
FileList File1;
DialogControl exportoptionsframe, outtypelabel, outformaatControl, outresolulabel, outresoluboxControl, outcompatlabel,
    outcompatboxControl, outkadercheckControl, outlangstfiguurlabel, outlangstfiguurbox;
DialogControl nieuweklantframe, clientnametext, nieuweklantbutton;
bool loaded = false;
WindowHooks windowHooks;

namespace {

// The design places, twips (inside a frame: from the frame's corner).
void setDesignState() {
    form = {"", false, true, 0, 0, designWidth, designHeight};
    Label1 = {"", true, true, 120, 120, 3135, 255};
    outnaambox = {"", true, true, 120, 375, 3135, 315};
    File1 = {};
    File1.control = {"", true, true, 120, 780, 3135, 2340};
    Label2 = {"", true, true, 3480, 120, 3135, 255};
    Drive1 = {};
    Drive1.control = {"", true, true, 3480, 375, 3135, 315};
    Label3 = {"", true, true, 3480, 780, 3135, 255};
    Dir1 = {};
    Dir1.control = {"", true, true, 3480, 1035, 3135, 2085};
    okbutton = {"OK", true, true, 3480, 3240, 1455, 375};
    annuleerbutton = {"", true, true, 5160, 3240, 1455, 375};
    nieuweklantframe = {"maak nieuwe klant", false, true, 120, 3720, 6495, 735};
    clientnametext = {"", true, true, 120, 300, 3135, 315};
    nieuweklantbutton = {"OK", true, true, 3360, 270, 855, 375};
    exportoptionsframe = {"", false, true, 120, 4500, 6495, 2040};
    // The option labels take the width of their texts in the window font; their boxes follow.
    outtypelabel = {"Type", true, true, 120, 270, 2415, 255};
    outformaatControl = {"", true, true, 2640, 240, 3615, 315};
    outkadercheckControl = {"Box", true, true, 2640, 600, 3615, 315};
    outresolulabel = {"", true, true, 120, 990, 2415, 255};
    outresoluboxControl = {"", true, true, 2640, 960, 3615, 315};
    outcompatlabel = {"", true, true, 120, 1350, 2415, 255};
    outcompatboxControl = {"", true, true, 2640, 1320, 3615, 315};
    outlangstfiguurlabel = {"", true, true, 120, 1710, 2415, 255};
    outlangstfiguurbox = {"", true, true, 2640, 1680, 1095, 315};
}

void setLabelCaptions() {
    Label1.caption = startup::languageText(textFileName);
    Label2.caption = startup::languageText(textDrive);
    Label3.caption = startup::languageText(textFolder);
    annuleerbutton.caption = startup::languageText(textCancel);
}

} // namespace

void resetOutfileform() {
    files::outfilemode = outfileSave;
    files::lastExportType = 0;
    setDesignState();
    fullHeight = 0;
    loaded = false;
    windowHooks = {};
}

void checkdosname(std::string& name) {
    // Judged character by character as the name lies on disk (UTF-8), so a character kept as a
    // marked run counts as itself; C1 controls are C2 80 to C2 9F there.
    const std::string onDisk = platform::diskName(name);
    std::string kept;
    for (size_t k = 0; k < onDisk.size(); ++k) {
        const auto code = static_cast<unsigned char>(onDisk[k]);
        if (code < 0x20 || code == 0x7F || code == '/' || code == '\\' || code == '*' || code == '?') continue;
        if (code == 0xC2 && k + 1 < onDisk.size() && static_cast<unsigned char>(onDisk[k + 1]) >= 0x80 &&
            static_cast<unsigned char>(onDisk[k + 1]) <= 0x9F) {
            ++k;
            continue;
        }
        kept += onDisk[k];
    }
    kept.erase(0, kept.find_first_not_of('.'));
    name = platform::programName(kept);
}

std::string rowExtension(const std::string& row) {
    const size_t star = row.find('*');
    if (star == std::string::npos) return "";
    const size_t from = std::min(row.size(), star + 2);
    std::string ext = row.substr(from, row.find(' ', from) == std::string::npos ? std::string::npos
                                                                                   : row.find(' ', from) - from);
    const size_t dot = ext.find('.');
    if (dot != std::string::npos) ext.erase(0, dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

void show() {
    if (!loaded) Form_Load();
    form.left = commands::mainWindowLeft + placeRight;
    form.top = commands::mainWindowTop + placeDown;
    form.visible = true;
    Form_Activate();
    showDialogState();
}

void hide() {
    if (!form.visible) return;
    form.visible = false;
    showDialogState();
}

// ---- Controls set in code

void setNameText(const std::string& text) {
    if (outnaambox.caption == text) return;
    outnaambox.caption = text;
    outnaambox_Change();
}

void setDriveIndex(int32_t index) {
    if (index == Drive1.listIndex) return;
    Drive1.listIndex = index;
    Drive1_Change();
}

void setFolder(const std::string& path) {
    const std::string folder = readyFolder(path);
    if (folder == Dir1.path) return;
    Dir1.path = folder;
    Dir1.items = platform::listSubfolders(folder);
    Dir1_Change();
}

void setFileIndex(int32_t index) {
    File1.listIndex = index >= 0 && static_cast<size_t>(index) < File1.items.size() ? index : -1;
    File1_Click();
}

void setTypeRow(int16_t row) {
    outformaat.listIndex = row;
    outformaat_Click();
}

void setLongestFigureText(const std::string& text) {
    if (outlangstfiguurbox.caption == text) return;
    outlangstfiguurbox.caption = text;
    outlangstfiguurbox_Change();
}

void setBoxChecked(bool checked) {
    outkadercheck = checked ? 1 : 0;
    outkadercheck_Click();
}

void setClientNameText(const std::string& text) {
    if (clientnametext.caption == text) return;
    clientnametext.caption = text;
    clientnametext_Change();
}

// ---- Folder memory

// A folder on a mounted volume is kept by its path on this machine ("/media/anna/STICK/Jobs"):
// the volume's letter and its place in the drive list hold for this run only, and another volume
// may stand there in the next. Any other folder is kept by its drive list entry and its path
// without drive.
void rememberExportFolder() {
    const int slot = folderMemorySlot();
    if (slot < 0) return;
    exportDriveNumbers[static_cast<size_t>(slot)] = vb::checkInteger(Drive1.listIndex);
    const std::string lasting = platform::lastingPath(Dir1.path);
    exportPaths[static_cast<size_t>(slot)] = lasting != Dir1.path ? lasting
                                             : Dir1.path.size() > 2 ? Dir1.path.substr(2)
                                                                    : "";
    if (slot == exportQlo) nativeLayout();
}

void restoreExportFolder() {
    const int slot = folderMemorySlot();
    int32_t index = slot < 0 ? -1 : exportDriveNumbers[static_cast<size_t>(slot)];
    std::string folder = slot < 0 ? "" : exportPaths[static_cast<size_t>(slot)];
    // Kept by its path: the volume's drive in this run; a volume not mounted is a drive not ready.
    bool mounted = true;
    if (folder.starts_with("/")) {
        const std::string here = platform::pathForThisRun(folder);
        index = files::driveEntryIndex(Drive1.items, here.substr(0, 2));
        mounted = index >= 0;
        folder = here.size() > 2 ? here.substr(2) : "\\";
    }
    if (index == -1 && mounted) {
        index = defaultDriveIndex();
        folder = defaultFolder();
    } else if (folder.empty()) {
        folder = defaultFolder();
    }
    try {
        if (!mounted || index < 0 || static_cast<size_t>(index) >= Drive1.items.size())
            platform::raiseError(platform::errDiskNotReady, "");
        setDriveIndex(index);
        setFolder(driveOfEntry(index) + folder);
    } catch (const platform::RuntimeError&) {
        platform::messageBox("drive not ready", "", platform::buttonsOk);
        useDefaultFolder();
    }
}

// ---- The form's events

void Form_Load() {
    setDesignState();
    loaded = true;
    fullHeight = form.height;
    setLabelCaptions();
    outresolulabel.caption = startup::languageText(textResolution);
    outcompatlabel.caption = startup::languageText(textCompatibility);
    outkadercheckControl.caption = startup::languageText(textBox);
    outlangstfiguurlabel.caption = startup::languageText(textLongestFigure);
    nieuweklantframe.caption = startup::languageText(textNewClient);
    Drive1.items = platform::driveListEntries();
    Drive1.listIndex = defaultDriveIndex();
    outnaambox.caption = proposedName();
    File1.pattern = filePattern();
    outlangstfiguurbox.caption = vb::strSingle(plot::epsMaxSegments);
}

void Form_Activate() {
    nieuweklantframe.visible = false;
    commands::activeFormId = formId;
    enableOk();
    // The drives as they stand now: a stick put in since the last showing is offered, one taken
    // out is not. Each purpose below chooses its drive afresh.
    Drive1.items = platform::driveListEntries();
    if (outfilemode == outfileSave || outfilemode == outfileSaveAndExit || outfilemode == outfilePlotFile) {
        std::string start;
        if (outfilemode == outfilePlotFile) {
            form.caption = " Output file ";
            start = defaultFolder();
        } else {
            form.caption = startup::languageText(textSaveCaption) + " *." + startup::upperCaseText(outFileExt) + " file";
            start = startup::programFolder + "\\Drawings";
        }
        exportoptionsframe.visible = false;
        form.height = savingHeight;
        outnaambox.caption = proposedName();
        setLabelCaptions();
        Drive1.listIndex = defaultDriveIndex();
        try {
            setFolder(driveOfEntry(Drive1.listIndex) + start);
        } catch (const platform::RuntimeError&) {
            useDefaultFolder();
        }
        followFolder();
        okbutton.enabled = !outnaambox.caption.empty();
        outkadercheck = plot::plotkaderuit == 0 ? 1 : 0;
    } else {
        exportoptionsframe.visible = true;
        setTypeRow(lastExportType);
        exportCaption();
        restoreExportFolder();
        followFolder();
        outnaambox.caption = proposedName();
    }
}

bool Form_Unload() {
    if (commands::activeFormId == 1000) return true;
    annuleerbutton_Click();
    return false;
}

void Form_KeyDown(int16_t keyCode) {
    if (keyCode == keyEsc) {
        annuleerbutton_Click();
    } else if (keyCode == keyEnter) {
        if (okbutton.enabled)
            okbutton_Click();
        else
            enableOk();
    }
}

void Form_Click() {
    enableOk();
}

void Drive1_Change() {
    try {
        const std::string drive = driveOfEntry(Drive1.listIndex);
        if (drive.empty()) platform::raiseError(platform::errDiskNotReady, "");
        setFolder(drive + "\\");
        rememberExportFolder();
    } catch (const platform::RuntimeError&) {
        std::string button1, button2;
        startup::showUserMessage("drive not ready ?", startup::messageNote, "", button1, button2, 0);
        Drive1.listIndex = defaultDriveIndex();
        try {
            setFolder(driveOfEntry(Drive1.listIndex) + defaultFolder());
        } catch (const platform::RuntimeError&) {
            Dir1.path.clear();
            Dir1.items.clear();
        }
    }
    followFolder();
    outnaambox.caption = File1.listIndex >= 0 ? File1.items[static_cast<size_t>(File1.listIndex)] : proposedName();
}

void Dir1_Change() {
    followFolder();
    rememberExportFolder();
}

void File1_Click() {
    outnaambox.caption = File1.listIndex >= 0 ? File1.items[static_cast<size_t>(File1.listIndex)] : proposedName();
    enableOk();
}

void outformaat_Click() {
    const int16_t row = outformaat.listIndex;
    if (row >= 0 && static_cast<size_t>(row) < outformaat.entries.size())
        outFileExt = rowExtension(outformaat.entries[static_cast<size_t>(row)]);
    exportCaption();
    outnaambox.caption = proposedName();
    File1.pattern = filePattern();
    lastExportType = row;
    restoreExportFolder();
    followFolder();
    outlangstfiguurbox.visible = outlangstfiguurlabel.visible = true;
    if (fullHeight < smallestFullHeight) fullHeight = fullHeightWhenSmall;
    if (row <= rowNative) {
        nativeLayout();
    } else {
        nieuweklantframe.visible = false;
        exportoptionsframe.visible = true;
        form.height = fullHeight;
        if (row == rowDesignCad || row == rowPacer) form.height = fullHeight * nativeHeight;
        if (row == rowHpgl) {
            form.height = fullHeight * hpglHeight;
            outlangstfiguurbox.visible = outlangstfiguurlabel.visible = false;
        }
        holdLastOptionRow();
    }
    if (row >= firstUnsupportedRow) {
        platform::beep();
        startup::infoCaption = "Quillomark";
        startup::infoText = "Not yet supported Function";
        startup::showInfoWindow();
        startup::repaintInfoWindow();
        commands::pause(10);
    } else {
        startup::hideInfoWindow();
    }
    enableOk();
    showDialogState();
}

// A typed name can be taken at once: OK checks the name itself (checkdosname) whether or not the
// box was left, so it stays enabled while the box holds a name, and Enter in the dialog presses
// it. Greyed until the box was left or Enter was pressed once, OK looked broken to a user who
// had just typed a name.
void outnaambox_Change() {
    okbutton.enabled = !namesNothing(outnaambox.caption);
}

void outnaambox_LostFocus() {
    // A file picked from the list is written as it is listed, whatever its name holds ("?", "*",
    // a leading dot: all allowed here): it is the file the user chose. Only a typed name is
    // cleaned, and a listed name holding a backslash, which the dialog's paths would take for a
    // step into a folder.
    const int32_t picked = File1.listIndex;
    if (picked >= 0 && static_cast<size_t>(picked) < File1.items.size() &&
        outnaambox.caption == File1.items[static_cast<size_t>(picked)] &&
        outnaambox.caption.find('\\') == std::string::npos) {
        enableOk();
        return;
    }
    // The dialog's own extension, typed or part of a picked file's name, is taken off and put
    // back as it was spelled; any other "." belongs to the name.
    std::string name = outnaambox.caption;
    std::string ext = outFileExt;
    const size_t dot = name.size() - std::min(name.size(), outFileExt.size() + 1);
    if (!outFileExt.empty() && name.size() > outFileExt.size() && name[dot] == '.' &&
        startup::upperCaseText(name.substr(dot + 1)) == startup::upperCaseText(outFileExt)) {
        ext = name.substr(dot + 1);
        name.erase(dot);
    }
    checkdosname(name);
    if (namesNothing(name)) {
        name = "untiteld";
        ext = outFileExt;
    }
    outnaambox.caption = name + "." + ext;
    enableOk();
}

void outnaambox_KeyPress(int16_t keyAscii) {
    if (keyAscii == keyEnter && form.visible) enableOk();
}

void outlangstfiguurbox_Change() {
    okbutton.enabled = false;
}

void outlangstfiguurbox_LostFocus() {
    const double n = vb::roundHalfEven(vb::val(outlangstfiguurbox.caption) / 100.0);
    if (n > 0 && n < longestFigureSteps) plot::epsMaxSegments = static_cast<int16_t>(n * 100);
    outlangstfiguurbox.caption = vb::strSingle(plot::epsMaxSegments);
    enableOk();
}

void outkadercheck_Click() {
    plot::plotkaderuit = outkadercheck == 1 ? 0 : 1;
}

void clientnametext_Change() {
    std::string name = clientnametext.caption;
    checkdosname(name);
    clientnametext.caption = name;
}

void nieuweklantbutton_Click() {
    const std::string& name = clientnametext.caption;
    const size_t clients = Dir1.path.find("\\Clients");
    if (name.empty() || clients == std::string::npos) return;
    const std::string folder = Dir1.path.substr(0, clients + 8) + "\\" + name;
    try {
        if (platform::folderExists(folder)) return;
        platform::makeFolder(folder);
        setFolder(folder);
    } catch (const platform::RuntimeError&) {
    }
    showDialogState();
}

void reportOutputFailure(const std::string& path) {
    platform::beep();
    startup::infoCaption = "ERROR";
    startup::infoText = platform::shownPath(path) + startup::crlf + startup::languageText(textWriteFailed);
    startup::showInfoWindow();
    startup::repaintInfoWindow();
    commands::pause(10);
    startup::hideInfoWindow();
}

void okbutton_Click() {
    std::string path;
    try {
        // The name box is cleaned whether or not it lost the focus, so no name reaches another
        // folder.
        outnaambox_LostFocus();
        path = Dir1.path + "\\" + outnaambox.caption;
        if (path.size() >= 4 && path[3] == '\\') path = Dir1.path + outnaambox.caption;
        // An empty file of that name goes without a question; nothing is made before the user
        // agreed to overwrite.
        if (platform::fileExists(path) && platform::fileLength(path) == 0) platform::deleteFile(path);
        if (platform::fileExists(path)) {
            std::string button1, button2;
            const std::string question =
                platform::shownPath(path) + startup::crlf + startup::languageText(textOverwrite);
            if (startup::showUserMessage(question, startup::messageYesNoSecondDefault, "Quillomark", button1,
                                         button2, 1) != 1)
                return;
        }
        outFilePath = path;
        giveMainWindowBack();
        hide();
        rememberExportFolder();
        int16_t type = 0;
        switch (outfilemode) {
        case outfileSave:
            if (exportByType(type) == DrawingWriteResult::failed) reportOutputFailure(path);
            plot::resetAfterPlot();
            break;
        case outfileExport:
            type = outformaat.listIndex;
            exportByType(type);
            if (outformaat.listIndex == rowNative) render::redrawCanvas();
            break;
        case outfilePlotFile:
            plot::runPlotJob(outFilePath);
            break;
        case outfileSaveAndExit:
            // Only a written file lets the program end; after a failure the drawing stays.
            if (exportByType(type) == DrawingWriteResult::written) {
                int16_t mode = exitAtOnce;
                commands::callExitProgram(mode);
            } else {
                reportOutputFailure(path);
                plot::resetAfterPlot();
            }
            break;
        default: {
            std::string button1, button2;
            startup::showUserMessage("unknown outfilemode", startup::messageNote, "unknown outfilemode", button1,
                                     button2, 0);
            plot::resetAfterPlot();
        }
        }
    } catch (const platform::RuntimeError&) {
        reportOutputFailure(path);
        enableOk();
        showDialogState();
    }
}

void annuleerbutton_Click() {
    outFilePath.clear();
    giveMainWindowBack();
    hide();
    if (outfilemode == outfilePlotFile) {
        plot::drawPanelDivision(-1);
        plot::plotform.left = commands::mainWindowLeft + plotformRight;
        plot::plotform.top = commands::mainWindowTop + plotformDown;
        plot::showPlotform();
    } else {
        plot::resetAfterPlot();
    }
}

} // namespace files::outfileform
