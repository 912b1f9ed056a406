#include "import/cad/importform.h"

#include "files/dialogfolders.h"
#include "files/filepreview.h"
#include "files/opendrawing.h"
#include "import/cad/importcommand.h"
#include "import/cad/importfolders.h"
#include "import/cad/importpreview.h"
#include "import/cad/importtypes.h"
#include "platform/files.h"
#include "platform/formwindows.h"
#include "platform/runtimeerror.h"
#include "shared/commandhooks.h"
#include "shared/drawingname.h"
#include "shared/infowindow.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/systemvariables.h"

#include <algorithm>
#include <optional>

namespace cad::importform {

namespace {

constexpr int16_t importChosenFile = 1002;
constexpr int16_t nothing = 0;
constexpr int16_t keyEnter = 13, keyEsc = 27;
constexpr int16_t firstPictureRow = 9;

constexpr int16_t textOverlay = 56, textPreviewWarning = 760, textPreviewWarning2 = 800, textDelete = 572,
                  textCancel = 822, textDrive = 836, textFileName = 837, textFolder = 838,
                  textImportCaption = 839, textAddCaption = 840, textDeleteQuestion = 852,
                  textChooseFile = 866;

// The dialog stands this far right of and below the main window's top left corner.
constexpr float placeRight = 1400, placeDown = 300;
constexpr float groupAboveBottom = 1615, folderListBelowTop = 2350, fileListBelowTop = 1750;
constexpr float tallBelowMainWindow = 1000;
constexpr float pictureWidth = 2175, pictureHeight = 1695;
constexpr int32_t previewBackground = 0xC0C0C0;

const std::string firstRunPattern = "*.qlo";

void showDialogState(bool repaintNow) {
    if (windowHooks.showState) windowHooks.showState(repaintNow);
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return startup::upperCaseText(a) == startup::upperCaseText(b);
}

std::string driveOfEntry(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= Drivelist.items.size()) return "";
    return Drivelist.items[static_cast<size_t>(index)].substr(0, 2);
}

// The first drive list entry of the drive ("c:", or a volume kept by its folder), -1 when the
// list has none.
int32_t driveIndexOf(const std::string& drive) {
    const std::string here = platform::pathForThisRun(drive);
    return here.empty() ? -1 : files::driveEntryIndex(Drivelist.items, here);
}

std::string programDrawings() {
    return startup::programFolder + "\\Drawings";
}

// A folder and a name in it, without a doubled "\" at a drive's root.
std::string pathIn(const std::string& folder, const std::string& name) {
    const std::string path = folder + "\\" + name;
    if (path.find("\\\\") != std::string::npos) return folder + name;
    return path;
}

std::string parentOf(const std::string& path) {
    const size_t cut = path.find_last_of('\\');
    if (cut == std::string::npos || path.size() <= 3) return path;
    return path.substr(0, cut <= 2 ? 3 : cut);
}

// The folder as the lists keep it, checked: a ready drive, an existing folder, and no "." or
// ".." step that would lead the lists somewhere else than the folder they name (remembered
// folders come from the settings file).
std::string checkedFolder(const std::string& path) {
    const std::string folder = files::readyFolder(path);
    size_t from = 2;
    while (from <= folder.size()) {
        size_t to = folder.find_first_of("\\/", from);
        if (to == std::string::npos) to = folder.size();
        const std::string step = folder.substr(from, to - from);
        if (step == "." || step == "..") platform::raiseError(platform::errPathNotFound, folder);
        from = to + 1;
    }
    return folder;
}

// The files the folder list's last look at its folder found, for the file list that follows it:
// one pass over a large folder serves both lists.
struct FolderLook {
    std::string folder, pattern;
    std::vector<std::string> files;
};
std::optional<FolderLook> lastLook;
// The file list's pattern changed without a new look at its folder (the type selection, which
// moves the lists anyway).
bool fileListStale = false;

void readFolder() {
    fileListStale = false;
    if (lastLook && lastLook->folder == filelist.path && lastLook->pattern == filelist.pattern) {
        filelist.items = std::move(lastLook->files);
        lastLook.reset();
    } else {
        filelist.items = filelist.path.empty() ? std::vector<std::string>{}
                                               : platform::listFolder(filelist.path, filelist.pattern);
    }
    filelist.listIndex = -1;
}

void showPattern() {
    setNameText(filelist.pattern);
}

void restorePattern() {
    setPattern(importDialogPattern);
    showPattern();
}

void clearPreview() {
    Picture1.clear();
    Imagebox.visible = false;
    ImageboxHasPicture = false;
}

void placeNearMainWindow() {
    form.top = commands::mainWindowTop + placeDown;
    form.left = commands::mainWindowLeft + placeRight;
}

void sizePicture() {
    Picture1Box.width = pictureWidth;
    Picture1Box.height = pictureHeight;
    const int32_t w = std::max(1, commands::pixelsOfTwips(pictureWidth));
    const int32_t h = std::max(1, commands::pixelsOfTwips(pictureHeight));
    Picture1.backColour = previewBackground;
    if (Picture1.width() != w || Picture1.height() != h) Picture1.resize(w, h);
    Picture1.clear();
}

int16_t selectedRow() {
    return static_cast<int16_t>(typelistbox.listIndex);
}

// The pattern's remembered drive and folder: the type's slot of the settings' pairs. A mounted
// volume is kept by its folder on this machine, not by its letter, which holds for this run only.
void storeFolderForPattern() {
    const ImportType* type = importTypeAt(selectedRow());
    if (!type) return;
    importDrives[type->folderSlot] = platform::lastingPath(importDialogDrive);
    importPaths[type->folderSlot] = importDialogFolder;
}

// Drive, folder and row at the dialog's close, for the next showing and the next run.
void rememberClose() {
    importdrive = platform::lastingPath(importDialogDrive);
    importDialogFolder = filelist.path.size() > 2 ? filelist.path.substr(2) : "";
    importmap = importDialogFolder;
    importtype = selectedRow();
    importFilePattern = importDialogPattern;
}

void showMainWindow() {
    commands::mainWindowVisible = true;
    platform::showFormWindow(commands::mainFormId);
}

void showInfo(const std::string& text) {
    startup::infoText = text;
    startup::showInfoWindow();
    startup::repaintInfoWindow();
}

// ---- Falling back when folders cannot be read

// One user action ends in at most one message about unreadable folders: the fallbacks of the
// handlers it runs inside each other share it.
int eventDepth = 0;
bool listsEmptied = false;

struct UserEvent {
    UserEvent() {
        if (eventDepth++ == 0) listsEmptied = false;
    }
    ~UserEvent() { --eventDepth; }
    UserEvent(const UserEvent&) = delete;
    UserEvent& operator=(const UserEvent&) = delete;
};

// Nothing can be listed: empty lists, and the user is told which folder failed and why.
void emptyLists(const platform::RuntimeError& why, const std::string& folder) {
    const bool told = listsEmptied;
    listsEmptied = true;
    dirlistbox.path.clear();
    dirlistbox.items.clear();
    dirlistbox.listIndex = -1;
    filelist.path.clear();
    readFolder();
    dirlabel.caption.clear();
    lengthlabel.caption.clear();
    filenaam.caption = filelist.pattern;
    startup::hideInfoWindow();
    clearPreview();
    showDialogState(false);
    if (told) return;
    std::string button1, button2;
    startup::showUserMessage(why.description() + startup::crlf + platform::shownPath(folder), startup::messageNote, "",
                             button1, button2, 1);
}

// The drawings folder of the program's drive, where every failed choice ends; empty lists when
// that cannot be read either.
void openProgramDrawings() {
    if (listsEmptied) return;
    const int32_t index = driveIndexOf(startup::programDrive);
    importDialogDrive = index < 0 ? startup::programDrive : driveOfEntry(index);
    importDialogFolder = programDrawings();
    const std::string folder = importDialogDrive + importDialogFolder;
    try {
        if (index < 0) platform::raiseError(platform::errDiskNotReady, folder);
        Drivelist.listIndex = index;
        setFolderPath(folder);
        importDialogDriveIndex = index;
    } catch (const platform::RuntimeError& e) {
        emptyLists(e, folder);
    }
}

// The folder list walks down from where it stands to the folder (without drive), one step at a
// time, each step matched against the folder it stands on and its subfolders, ignoring case.
// True when it reached the whole folder.
bool walkTo(const std::string& folder) {
    std::vector<std::string> steps;
    for (size_t at = folder.find('\\', 1); at != std::string::npos; at = folder.find('\\', at + 1))
        steps.push_back(folder.substr(0, at));
    steps.push_back(folder);
    for (const std::string& step : steps) {
        const std::string target = importDialogDrive + step;
        if (sameIgnoringCase(target, dirlistbox.path)) continue;
        const auto sub = std::find_if(dirlistbox.items.begin(), dirlistbox.items.end(), [&](const std::string& name) {
            return sameIgnoringCase(pathIn(dirlistbox.path, name), target);
        });
        if (sub == dirlistbox.items.end()) return false;
        setFolderPath(pathIn(dirlistbox.path, *sub));
    }
    return true;
}

// The drive selected in the drive list as the user would (another entry runs the drive change),
// then from the drive's root down to the folder (without drive). A drive the list lacks, a walk
// that does not get there or a failure on the way end in the program's drawings folder; a drive
// that cannot be read leaves the lists where the drive change's own fallbacks put them.
void openRememberedFolder() {
    const std::string wanted = importDialogFolder;
    const int32_t index = driveIndexOf(importDialogDrive);
    bool reached = false;
    try {
        if (index >= 0) {
            if (index == Drivelist.listIndex)
                importDialogDrive = driveOfEntry(index);
            else
                setDriveListIndex(index);
            if (listsEmptied || Drivelist.listIndex != index) return;
            importDialogDriveIndex = index;
            setFolderPath(importDialogDrive + "\\");
            reached = walkTo(wanted);
        }
    } catch (const platform::RuntimeError&) {
        reached = false;
    }
    if (!reached) openProgramDrawings();
}

// The drive list as the drives stand now: a stick put in since the last showing comes in, one
// taken out goes. The chosen drive stays chosen; when it went, the program's drawings are opened.
void refreshDriveList() {
    std::vector<std::string> entries = platform::driveListEntries();
    if (entries == Drivelist.items) return;
    const UserEvent event;
    const std::string chosen = driveOfEntry(Drivelist.listIndex);
    const std::string readLast = driveOfEntry(importDialogDriveIndex);
    Drivelist.items = std::move(entries);
    importDialogDriveIndex = readLast.empty() ? -1 : driveIndexOf(readLast);
    Drivelist.listIndex = chosen.empty() ? -1 : driveIndexOf(chosen);
    if (!chosen.empty() && Drivelist.listIndex < 0) openProgramDrawings();
}

} // namespace

DialogControl form;
DialogControl Label1, filenaam, lengthlabel, wisbutton, Label4, dirlabel, dirlistlabel, overlaylabel, OKbutton,
    Anuleerbutton, maxbutton;
DialogControl Picture1Box, Imagebox, Shape1;
platform::Canvas Picture1(1, 1);
platform::Canvas ImageboxPicture(1, 1);
bool ImageboxHasPicture = false;
DialogControl Frame1, Label3, Label2, waarschlabel;
commands::CanvasPointer formPointer = commands::CanvasPointer::arrow;
FileList filelist;
FolderList dirlistbox;
DropDownList typelistbox, Drivelist;
std::string importDialogPattern, importDialogDrive, importDialogFolder;
int32_t importDialogDriveIndex = -1;
bool importDialogTypeAhead = false;
bool loaded = false;
WindowHooks windowHooks;

namespace {

// The form and its controls as designed (twips; inside the lower group from its corner).
void setDesignState() {
    form = {"Importeren file", false, true, 0, 0, 6690, 4245};
    Label1 = {"Bestandsnaam:", true, true, 120, 0, 1935, 255};
    filenaam = {"*.QLO", true, true, 120, 240, 2415, 285};
    lengthlabel = {"", true, true, 840, 510, 1695, 255};
    filelist = {{"", true, true, 120, 720, 2415, 2820}, "", "*.QLO", {}, -1};
    wisbutton = {"wissen", true, true, 2640, 300, 1035, 255};
    Label4 = {"Directory :", true, true, 2640, 720, 1095, 255};
    dirlabel = {"", true, true, 2640, 960, 3855, 255};
    dirlistbox = {{"", true, true, 2640, 1200, 1695, 2340}, "", {}, -1};
    // Designed to lie under the folder list, which no longer reaches it: hidden, so that the drive
    // is named once, by the drive list's label.
    dirlistlabel = {"Station :", false, true, 2760, 3120, 1095, 255};
    // As wide as the room left of the Max button, for its text in the window font.
    overlaylabel = {"Import bitmap as overlay", false, true, 3240, 0, 2880, 255};
    OKbutton = {"OK", true, true, 5040, 240, 1455, 375};
    Anuleerbutton = {"Annuleren", true, true, 5040, 720, 1455, 255};
    maxbutton = {"Max", true, true, 6180, 0, 495, 240};
    Picture1Box = {"", true, true, 4440, 1320, pictureWidth, pictureHeight};
    Imagebox = {"", false, true, 4500, 1260, 2115, 1695};
    Shape1 = {"", true, true, 4560, 1380, 1995, 1515};
    Picture1.reset(1, 1);
    ImageboxPicture.reset(1, 1);
    ImageboxHasPicture = false;
    Frame1 = {"", true, true, 120, 3000, 6495, 1215};
    Label3 = {"Type :", true, true, 0, 540, 660, 255};
    typelistbox = {{"", true, true, 0, 840, 2535, 315}, {}, -1};
    Label2 = {"Drive:", true, true, 2640, 540, 855, 255};
    Drivelist = {{"", true, true, 2640, 840, 1575, 315}, {}, -1};
    waarschlabel = {"", false, true, 4320, 60, 2175, 1095};
    formPointer = commands::CanvasPointer::arrow;
    importDialogPattern.clear();
    importDialogDrive.clear();
    importDialogFolder.clear();
    importDialogDriveIndex = -1;
    importDialogTypeAhead = false;
}

void setCaptions() {
    Label1.caption = startup::languageText(textFileName);
    Label4.caption = startup::languageText(textFolder);
    Label2.caption = startup::languageText(textDrive);
    Anuleerbutton.caption = startup::languageText(textCancel);
}

} // namespace

void resetImportform() {
    setDesignState();
    loaded = false;
    windowHooks = WindowHooks{};
    eventDepth = 0;
    listsEmptied = false;
    lastLook.reset();
    fileListStale = false;
}

void show() {
    if (!loaded) Form_Load();
    form.visible = true;
    showDialogState(false);
    Form_Activate();
}

// ---- Controls set in code

void setTypelistboxIndex(int16_t row) {
    if (!loaded) Form_Load();
    typelistbox.listIndex = row;
    typelistbox_Click();
}

void setDriveListIndex(int32_t index) {
    if (index == Drivelist.listIndex) return;
    Drivelist.listIndex = index;
    Drivelist_Change();
}

void setFolderPath(const std::string& path) {
    const std::string folder = checkedFolder(path);
    FolderLook look{folder, filelist.pattern, {}};
    platform::listFolderEntries(folder, look.pattern, look.files, dirlistbox.items);
    dirlistbox.listIndex = -1;
    listsEmptied = false;
    if (folder == dirlistbox.path) return;
    dirlistbox.path = folder;
    lastLook = std::move(look);
    try {
        dirlistbox_Change();
    } catch (...) {
        lastLook.reset();
        throw;
    }
    lastLook.reset();
}

void setFolderListIndex(int32_t index) {
    dirlistbox.listIndex =
        index >= 0 && static_cast<size_t>(index) < dirlistbox.items.size() ? index : -1;
    dirlistbox_Click();
}

void openFolderListEntry(int32_t index) {
    if (index == -2) {
        setFolderPath(parentOf(dirlistbox.path));
    } else if (index >= 0 && static_cast<size_t>(index) < dirlistbox.items.size()) {
        setFolderPath(pathIn(dirlistbox.path, dirlistbox.items[static_cast<size_t>(index)]));
    }
}

void setFileListPath(const std::string& path) {
    const std::string folder = checkedFolder(path);
    filelist.path = folder;
    readFolder();
    filelist_PathChange();
}

void setPattern(const std::string& pattern) {
    if (filelist.pattern == pattern) return;
    filelist.pattern = pattern;
    readFolder();
}

void setFileListIndex(int32_t index) {
    filelist.listIndex = index >= 0 && static_cast<size_t>(index) < filelist.items.size() ? index : -1;
    if (filelist.listIndex >= 0) filelist_Click();
}

void setNameText(const std::string& text) {
    if (filenaam.caption == text) return;
    filenaam.caption = text;
    filenaam_Change();
}

std::string fullPath() {
    if (filelist.path.empty()) return "";
    return pathIn(filelist.path, filenaam.caption);
}

// ---- The form's events

void Form_Load() {
    const UserEvent event;
    setDesignState();
    loaded = true;
    for (const ImportType& type : importTypes)
        typelistbox.items.emplace_back(type.listText);
    waarschlabel.caption =
        startup::languageText(textPreviewWarning) + startup::crlf + startup::languageText(textPreviewWarning2);
    waarschlabel.visible = false;
    placeNearMainWindow();
    Drivelist.items = platform::driveListEntries();
    // The row, drive and folder of the last close come from the settings file: a row the list
    // does not have trusts none of them.
    const bool remembered = !importdrive.empty();
    const bool rowKnown = importTypeAt(importtype) != nullptr;
    if (remembered && rowKnown) {
        setTypelistboxIndex(importtype);
        importDialogFolder = importmap;
        openRememberedFolder();
    } else {
        setTypelistboxIndex(0);
        if (!remembered) setPattern(firstRunPattern);
        if (remembered && !rowKnown) openProgramDrawings();
    }
    if (!listsEmptied && !filelist.path.empty()) {
        try {
            setFileListPath(importDialogDrive + importDialogFolder);
        } catch (const platform::RuntimeError&) {
        }
    }
    showPattern();
    dirlabel.caption = filelist.path;
    setCaptions();
}

void Form_Activate() {
    // The window system may report the activation only after OK or Cancel left the dialog.
    if (!form.visible) return;
    commands::activeFormId = formId;
    waarschlabel.visible = false;
    // Only the first activation after the dialog was shown: the main window is still free.
    if (!commands::mainWindowEnabled) return;
    placeNearMainWindow();
    form.width = activeWidth;
    sizePicture();
    commands::setMainWindowEnabled(false);
    refreshDriveList();
    showPattern();
    if (windowHooks.focusNameBox) windowHooks.focusNameBox();
    setCaptions();
    dirlistlabel.caption = startup::languageText(textDrive);
    wisbutton.caption = startup::languageText(textDelete);
    overlaylabel.caption = startup::languageText(textOverlay);
    form.caption = startup::languageText(files::loadMode == 2 ? textAddCaption : textImportCaption);
    // The file list reads its folder again.
    const std::string pattern = filelist.pattern;
    setPattern("*.*");
    setPattern(pattern);
    overlaylabel.visible = selectedRow() >= firstPictureRow;
    Form_Resize();
}

void Form_GotFocus() {
    commands::activeFormId = formId;
}

void Form_Resize() {
    form.width = activeWidth;
    form.height = std::max(form.height, smallestHeight);
    Frame1.top = form.height - groupAboveBottom;
    dirlistbox.control.height = form.height - folderListBelowTop;
    filelist.control.height = form.height - fileListBelowTop;
    showDialogState(false);
}

bool Form_Unload() {
    if (commands::activeFormId != formId) return true;
    Anuleerbutton_Click();
    return false;
}

void Form_Terminate() {
    clearPreview();
    loaded = false;
    form.visible = false;
    commands::setMainWindowEnabled(true);
}

void Form_KeyDown(int16_t keyCode) {
    // Only the letter keys narrow the list: numeric-pad and function keys, whose codes lie where
    // the lower-case letters' do, count as other keys.
    const bool letter = keyCode >= 'A' && keyCode <= 'Z';
    const int16_t code = commands::lowerCaseCode(keyCode);
    if (code == keyEnter) {
        OKbutton_Click();
    } else if (code == keyEsc) {
        // "*.qlo" and "*.QLO" list the same files: nothing to restore.
        if (!sameIgnoringCase(filelist.pattern, importDialogPattern))
            restorePattern();
        else
            Anuleerbutton_Click();
    } else if (!importDialogTypeAhead) {
        return;
    } else if (letter) {
        setPattern(std::string(1, static_cast<char>(code)) + importDialogPattern);
        showPattern();
    } else {
        restorePattern();
    }
}

void typelistbox_Click() {
    const UserEvent event;
    const ImportType* type = importTypeAt(selectedRow());
    if (!type) return;
    importDialogPattern = std::string(type->pattern);
    // The lists move below and read the folder they land in with the new pattern.
    if (filelist.pattern != importDialogPattern) fileListStale = true;
    filelist.pattern = importDialogPattern;
    showPattern();
    importDialogDrive = importDrives[type->folderSlot];
    importDialogFolder = importPaths[type->folderSlot];
    if (importDialogDrive.empty()) importDialogDrive = startup::programDrive;
    if (importDialogFolder.empty()) importDialogFolder = startup::programFolder + "\\exported";
    overlaylabel.visible = selectedRow() >= firstPictureRow;
    openRememberedFolder();
    if (fileListStale) readFolder();
    startup::hideInfoWindow();
    clearPreview();
    if (!listsEmptied) storeFolderForPattern();
}

void Drivelist_Change() {
    const UserEvent event;
    showInfo("Zoeken drive.    Drive ready ???");
    const int32_t chosen = Drivelist.listIndex;
    dirlabel.caption = driveOfEntry(chosen);
    showDialogState(true);
    // The chosen drive, else once the drive read last, else the program's drawings.
    int32_t entry = chosen;
    std::string drive = driveOfEntry(entry);
    try {
        try {
            if (drive.empty()) platform::raiseError(platform::errDiskNotReady, drive);
            setFileListPath(drive + "\\");
        } catch (const platform::RuntimeError&) {
            entry = importDialogDriveIndex;
            drive = driveOfEntry(entry);
            if (entry == chosen || drive.empty()) throw;
            setFileListPath(drive + "\\");
        }
        importDialogDrive = drive;
        importDialogDriveIndex = entry;
        try {
            setFileListPath(drive + importDialogFolder);
        } catch (const platform::RuntimeError&) {
            importDialogFolder = "\\";
            setFileListPath(drive + importDialogFolder);
        }
        Drivelist.listIndex = entry;
        dirlabel.caption = filelist.path;
        setFolderPath(importDialogDrive + importDialogFolder);
    } catch (const platform::RuntimeError&) {
        openProgramDrawings();
    }
    startup::hideInfoWindow();
    clearPreview();
}

void dirlistbox_Change() {
    const std::string& path = dirlistbox.path;
    dirlabel.caption = path;
    setFileListPath(path);
    if (path.size() > 3) {
        importDialogFolder = path.substr(2);
        storeFolderForPattern();
    }
    startup::hideInfoWindow();
    clearPreview();
}

void dirlistbox_Click() {
    const UserEvent event;
    try {
        const std::string folder = checkedFolder(dirlistbox.path);
        dirlistbox.items = platform::listSubfolders(folder);
    } catch (const platform::RuntimeError&) {
        importDialogDrive = startup::programDrive;
        const int32_t index = driveIndexOf(importDialogDrive);
        if (index >= 0) Drivelist.listIndex = index;
        typelistbox_Click();
    }
}

void filelist_Click() {
    if (filelist.listIndex < 0 || static_cast<size_t>(filelist.listIndex) >= filelist.items.size()) return;
    setNameText(filelist.items[static_cast<size_t>(filelist.listIndex)]);
}

void filelist_DblClick() {
    OKbutton_Click();
}

void filelist_GotFocus() {
    importDialogTypeAhead = true;
}

void filelist_LostFocus() {
    importDialogTypeAhead = false;
}

void filelist_PathChange() {
    showPattern();
}

void filenaam_Change() {
    waarschlabel.visible = false;
    const std::string path = fullPath();
    // A pattern names no file: the length of the file chosen before would pass for its.
    if (path.empty() || path.find('*') != std::string::npos) {
        lengthlabel.caption.clear();
        return;
    }
    int64_t length = -1;
    try {
        if (platform::fileExists(path) && !platform::folderExists(path)) length = platform::fileLength(path);
    } catch (const platform::RuntimeError&) {
    }
    if (length < 0) {
        lengthlabel.caption.clear();
        return;
    }
    lengthlabel.caption = files::groupedNumber(length) + " bytes";
    showDialogState(false);
    files::closePreviewFile();
    showImportPreview(selectedRow(), path);
    files::closePreviewFile();
}

void OKbutton_Click() {
    // No file in the name box (empty, or still a pattern): the user is told and the dialog stays.
    const std::string name = startup::withoutTrailingBlanks(filenaam.caption);
    if (name.empty() || name.find_first_of("*?") != std::string::npos) {
        std::string button1, button2;
        startup::showUserMessage(startup::languageText(textChooseFile), startup::messageNote, "", button1, button2,
                                 1);
        return;
    }
    rememberClose();
    files::selectedFilePath = fullPath();
    importTypeIndex = selectedRow();
    clearPreview();
    form.visible = false;
    startup::hideInfoWindow();
    showDialogState(false);
    showMainWindow();
    if (files::selectedFilePath.find('*') != std::string::npos) {
        files::selectedFilePath.clear();
        showPattern();
    }
    commands::callRunCommand(importChosenFile);
    restorePattern();
    commands::setMainWindowEnabled(true);
}

void Anuleerbutton_Click() {
    rememberClose();
    files::selectedFilePath.clear();
    clearPreview();
    startup::hideInfoWindow();
    form.visible = false;
    showDialogState(false);
    commands::setMainWindowEnabled(true);
    showMainWindow();
    commands::callRunCommand(nothing);
}

void wisbutton_Click() {
    const std::string path = fullPath();
    files::selectedFilePath = path;
    if (path.empty() || path.find('*') != std::string::npos) return;
    std::string button1, button2;
    if (startup::showUserMessage(
            startup::languageText(textDeleteQuestion) + startup::crlf + platform::shownPath(path),
            startup::messageYesNo, "", button1, button2, 1) != startup::answerFirstButton)
        return;
    restorePattern();
    try {
        platform::deleteFile(path);
    } catch (const platform::RuntimeError& e) {
        // The reason and the file, as the open dialog tells it; the dialog stays usable.
        std::string note1, note2;
        startup::showUserMessage(e.description() + startup::crlf + platform::shownPath(path),
                                 startup::messageNote, "", note1, note2, 1);
    }
    readFolder();
    showDialogState(false);
}

void maxbutton_Click() {
    form.height = commands::mainWindowHeight - tallBelowMainWindow;
    Form_Resize();
}

void installImportDialogHook() {
    commands::showImportDialogHook = [](int16_t typeRow) {
        setTypelistboxIndex(typeRow);
        // The open dialog hands the window over: this dialog's first activation takes it.
        commands::setMainWindowEnabled(true);
        show();
    };
}

} // namespace cad::importform
