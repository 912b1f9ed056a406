#include "files/opendialog.h"

#include "shared/commandhooks.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "files/dialogfolders.h"
#include "files/filepreview.h"
#include "files/opendrawing.h"
#include "platform/files.h"
#include "platform/formwindows.h"
#include "platform/runtimeerror.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/systemvariables.h"

#include <algorithm>
#include <utility>

namespace files::filehaalform {

namespace {

constexpr int16_t openChosenFile = 1001;
constexpr int16_t nothing = 0;
constexpr int16_t keyEnter = 13, keyEsc = 27;

constexpr int16_t textDelete = 572, textCancel = 822, textDrive = 836, textFileName = 837, textFolder = 838,
                  textOpenCaption = 841, textAddCaption = 842, textDeleteQuestion = 852;

// The dialog stands this far right of and below the main window's top left corner.
constexpr float placeRight = 1400, placeDown = 300;
constexpr float activeWidth = 6840;
constexpr float frame1AboveBottom = 915, filelistBelowTop = 1450;
constexpr float tallBelowMainWindow = 1000;
constexpr float thumbnailWidth = 2175, thumbnailHeight = 1695;
constexpr int32_t thumbnailBorderPixels = 2;

const std::string clientListFolder = "\\Korvan\\Sorteer";
// A client list file's lines give names of at most this many characters.
constexpr size_t clientNameLength = 12;

std::string drawingsFolder() {
    return startup::programFolder + "\\Drawings";
}
std::string clientManagerRoot() {
    return startup::programFolder + "\\Drawings\\Clients";
}
// The current mode's client root without drive, as the drive search tries it.
std::string clientRootOfMode() {
    return oldscecheck ? clientListFolder + "\\" : clientManagerRoot() + "\\";
}

bool isFloppyLetter(char letter) {
    const auto upper = commands::upperCaseCode(static_cast<unsigned char>(letter));
    return upper == 'A' || upper == 'B';
}

// The drive of a drive list entry: its first two characters ("c:").
std::string driveOfEntry(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= Drivelist.items.size()) return "";
    return Drivelist.items[static_cast<size_t>(index)].substr(0, 2);
}

char letterOf(const std::string& drive) {
    return drive.empty() ? '\0' : drive[0];
}

// A folder and a name in it, without a doubled backslash at a drive's root.
std::string pathIn(const std::string& folder, const std::string& name) {
    const std::string path = folder + "\\" + name;
    if (path.find("\\\\") != std::string::npos) return folder + name;
    return path;
}

void showDialogState(bool repaintNow) {
    if (windowHooks.showState) windowHooks.showState(repaintNow);
}

void refreshThumbnail() {
    Picture1.refresh();
}

void showInfo(const std::string& text) {
    startup::infoText = text;
    startup::showInfoWindow();
    startup::repaintInfoWindow();
}

void placeNearMainWindow() {
    form.top = commands::mainWindowTop + placeDown;
    form.left = commands::mainWindowLeft + placeRight;
}

void readFolder() {
    filelist.items = filelist.path.empty() ? std::vector<std::string>{}
                                           : platform::listFolder(filelist.path, filelist.pattern);
    filelist.listIndex = -1;
}

// ---- The client list

// Names from a client list file become folders the dialog lists and deletes in: a name that
// could lead out of the client list's folder is left out.
bool safeClientName(const std::string& name) {
    return name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

void sortClientsShowingPasses() {
    std::vector<std::string>& clients = filemanager.items;
    for (bool swapped = true; swapped;) {
        swapped = false;
        startup::infoText += "|";
        startup::repaintInfoWindow();
        for (size_t k = 0; k + 1 < clients.size(); ++k)
            if (clients[k + 1] < clients[k]) {
                std::swap(clients[k], clients[k + 1]);
                swapped = true;
            }
    }
}

// The folders under the client root. A root that cannot be listed ends the list with what was
// read.
void listClientFolders(const std::string& drive) {
    showInfo(" Sorting Clients 2" + startup::crlf);
    try {
        for (const std::string& name : platform::listSubfolders(drive + clientManagerRoot()))
            if (name != "." && name != "..") filemanager.items.push_back(name);
    } catch (const platform::RuntimeError&) {
    }
    showInfo(" Sorting Clients 3" + startup::crlf);
    sortClientsShowingPasses();
}

// The names of the drive's client list file, in file order; lines beginning with "." are
// remarks. A file that cannot be read ends the list with what was read.
void readClientListFile(const std::string& drive, char letter) {
    showInfo(" Sorting Clients 1a" + startup::crlf);
    const std::string file = drive + clientListFolder + "\\klanten" + std::string(1, letter) + ".lst";
    try {
        if (!platform::fileExists(file)) return;
        for (const std::string& line : platform::readTextLines(file)) {
            if (!line.empty() && line[0] == '.') continue;
            const std::string name = startup::withoutLeadingBlanks(line.substr(0, clientNameLength));
            if (safeClientName(name)) filemanager.items.push_back(name);
        }
    } catch (const platform::RuntimeError&) {
    }
}

void buildClientList(const std::string& drive, char letter) {
    showInfo(" Sorting Clients 1" + startup::crlf);
    filemanager.items = {""};
    filemanager.listIndex = -1;
    if (oldscecheck)
        readClientListFile(drive, letter);
    else
        listClientFolders(drive);
}

// ---- The drive change and its search

// Where the drive change looks for a folder to open: from the chosen drive towards the top of
// the list, then from the first entry down. It ends past the last entry; the dialog then stays
// on the program's own drive.
class DriveSearch {
  public:
    explicit DriveSearch(int32_t index) : index_(index) {}
    int32_t index() const { return index_; }

    // After the folder failed: the next folder to try, on this drive or another. False when
    // the search has passed the last drive.
    bool next() {
        if (baseFolder == drawingsFolder()) {
            baseFolder = clientRootOfMode();
            return true;
        }
        if (baseFolder == clientRootOfMode()) {
            // A disk or a mounted volume without the program's folders opens at its root.
            const char letter = letterOf(driveOfEntry(index_));
            if (isFloppyLetter(letter) || platform::driveIsVolume(letter)) {
                baseFolder = "\\";
                return true;
            }
            baseFolder = drawingsFolder();
        }
        if (index_ <= 0) step_ = -step_;
        index_ += step_;
        if (index_ < 0 || static_cast<size_t>(index_) >= Drivelist.items.size()) return false;
        dirlabel.caption = driveOfEntry(index_);
        showDialogState(true);
        return true;
    }

  private:
    int32_t index_;
    int32_t step_ = -1;
};

int32_t programDriveIndex() {
    for (size_t k = 0; k < Drivelist.items.size(); ++k)
        if (commands::lowerCaseCode(static_cast<unsigned char>(Drivelist.items[k][0])) ==
            commands::lowerCaseCode(static_cast<unsigned char>(startup::programDrive[0])))
            return static_cast<int32_t>(k);
    return Drivelist.items.empty() ? -1 : 0;
}

// The drive list as the drives stand now: a volume mounted since it was made comes in, one taken
// away goes. The drive chosen stays chosen; when it went, the program's own drive is opened.
void refreshDriveList() {
    std::vector<std::string> entries = platform::driveListEntries();
    if (entries == Drivelist.items) return;
    const std::string chosen = driveOfEntry(Drivelist.listIndex);
    Drivelist.items = std::move(entries);
    for (size_t k = 0; k < Drivelist.items.size(); ++k)
        if (!chosen.empty() && Drivelist.items[k].substr(0, 2) == chosen) {
            Drivelist.listIndex = static_cast<int32_t>(k);
            return;
        }
    Drivelist.listIndex = -1;
    setDriveListIndex(programDriveIndex());
}

// No drive could be opened: the dialog stays on the program's own drive with an empty list.
void stayOnProgramDrive() {
    Drivelist.listIndex = programDriveIndex();
    baseFolder = drawingsFolder();
    filelist.path.clear();
    readFolder();
    filemanager.items = {""};
    filemanager.listIndex = 0;
    dirlabel.caption = driveOfEntry(Drivelist.listIndex);
    startup::hideInfoWindow();
    showDialogState(true);
}

void driveChange() {
    showInfo("zoeken drive");
    setPattern(drawingPattern);
    DriveSearch search(Drivelist.listIndex);
    std::string drive = driveOfEntry(search.index());
    dirlabel.caption = drive;
    showDialogState(true);
    baseFolder = isFloppyLetter(letterOf(drive)) ? "\\" : drawingsFolder();
    for (;;) {
        try {
            setFileListPath(driveOfEntry(search.index()) + baseFolder);
            break;
        } catch (const platform::RuntimeError&) {
            if (!search.next()) {
                stayOnProgramDrive();
                return;
            }
        }
    }
    setDriveListIndex(search.index());
    dirlabel.caption = filelist.path;
    showDialogState(true);
    startup::hideInfoWindow();
    drive = driveOfEntry(search.index());
    buildClientList(drive, letterOf(drive));
    showInfo(" Sorting Clients 4" + startup::crlf);
    setClientListIndex(0);
    refreshThumbnail();
    startup::infoText = " Sorting Clients ready" + startup::crlf;
    startup::repaintInfoWindow();
    commands::pause(clientListPauseTenths);
    startup::hideInfoWindow();
}

// ---- OK, cancel and delete

// The file the name box names: a path typed whole (absolute, or from "~/") wherever it lies, any
// other name in the list's folder. A name typed without its extension names the drawing of that
// name when there is one ("logo" for "logo.qlo").
std::string chosenPath() {
    const std::string typed = platform::typedPath(filenaam.caption);
    const std::string path = typed.empty() ? pathIn(filelist.path, filenaam.caption) : typed;
    if (filenaam.caption.empty() || filenaam.caption.find_first_of(".*?") != std::string::npos ||
        platform::fileExists(path))
        return path;
    const std::string drawing = path + drawingPattern.substr(1);
    return platform::fileExists(drawing) ? drawing : path;
}

void hideDialog() {
    startup::hideInfoWindow();
    form.visible = false;
    showDialogState(false);
}

void showMainWindow() {
    commands::mainWindowVisible = true;
    platform::showFormWindow(commands::mainFormId);
}

// A file that could not be deleted is named with the reason.
void reportDeleteFailure(const platform::RuntimeError& e, const std::string& path) {
    std::string button1, button2;
    startup::showUserMessage(e.description() + startup::crlf + platform::shownPath(path),
                             startup::messageNote, "", button1, button2, 1);
}

} // namespace

DialogControl form{"Halen file", false, true, 0, 0, 6720, smallestHeight};
DialogControl Label1, filenaam, lengthlabel, wisbutton, Label4, dirlabel, importqlobutton, dirlistlabel, okbutton,
    anuleerbutton, maxbutton;
DialogControl Picture1Box;
platform::Canvas Picture1(1, 1);
FileList filelist;
DropDownList Drivelist;
DialogControl Frame33, Label5;
DropDownList filemanager;
DialogControl oldscecheckBox;
bool oldscecheck = false;
DialogControl Frame1, Label3, Label2;
std::string baseFolder;
bool typeAheadActive = false;
bool loaded = false;
float clientListPauseTenths = 10;
WindowHooks windowHooks;

namespace {

// The form and its controls as designed, as every load of the form finds them. A few places
// differ from the design where the window font needs the room: the mode label clears the check
// box and reaches the frame's side, the Max button takes the font's height, the type caption its
// bold width, the drive list the width of a folder's name, and the form is tall enough for the
// file type's strip to lie below the client frame.
void setDesignState() {
    form = {"Halen file", false, true, 0, 0, 6720, smallestHeight};
    Label1 = {"", true, true, 120, 0, 2415, 240};
    filenaam = {"", true, true, 120, 240, 2415, 285};
    lengthlabel = {"", true, true, 960, 510, 1575, 255};
    filelist = {{"", true, true, 120, 720, 2415, 2820}, "", drawingPattern, {}, -1};
    wisbutton = {"", true, true, 2640, 240, 975, 255};
    Label4 = {"", true, true, 2640, 660, 3855, 240};
    dirlabel = {"", true, true, 2640, 900, 3855, 255};
    importqlobutton = {"Import other files", true, true, 2580, 1200, 1695, 375};
    Picture1Box = {"", true, true, 4440, 1200, thumbnailWidth, thumbnailHeight};
    Picture1.reset(1, 1);
    dirlistlabel = {"", true, true, 2640, 2040, 1455, 240};
    Drivelist = {{"", true, true, 2640, 2280, 1695, 315}, {}, -1};
    Frame33 = {"ClientManager", true, true, 2640, 2880, 3975, 735};
    filemanager = {{"", true, true, 120, 280, 1575, 315}, {}, -1};
    oldscecheckBox = {"", true, true, 1800, 360, 255, 255};
    oldscecheck = false;
    Label5 = {"File manager mode", true, false, 2085, 240, 1830, 435};
    okbutton = {"OK", true, true, 5160, 240, 1455, 375};
    anuleerbutton = {"", true, true, 5160, 660, 1455, 255};
    maxbutton = {"Max", true, true, 6180, 0, 555, 240};
    Frame1 = {"", true, true, 60, 3540, 6555, 495};
    Label3 = {"Type:", true, true, 60, 180, 600, 225};
    Label2 = {" Quillomark drawing  (*.qlo)", true, true, 660, 180, 3135, 225};
    baseFolder.clear();
    typeAheadActive = false;
}

} // namespace

void resetFilehaalform() {
    closePreviewFile();
    setDesignState();
    loaded = false;
    clientListPauseTenths = 10;
    windowHooks = WindowHooks{};
}

void sizeThumbnail() {
    Picture1Box.width = thumbnailWidth;
    Picture1Box.height = thumbnailHeight;
    const int32_t w = commands::pixelsOfTwips(thumbnailWidth) - 2 * thumbnailBorderPixels;
    const int32_t h = commands::pixelsOfTwips(thumbnailHeight) - 2 * thumbnailBorderPixels;
    if (Picture1.width() != w || Picture1.height() != h) Picture1.resize(std::max(w, 1), std::max(h, 1));
}

void show() {
    if (!loaded) Form_Load();
    form.visible = true;
    showDialogState(false);
    Form_Activate();
}

// ---- Controls set in code

void setFileListPath(const std::string& path) {
    const std::string folder = readyFolder(path);
    filelist.path = folder;
    readFolder();
}

void setPattern(const std::string& pattern) {
    if (filelist.pattern != pattern) {
        filelist.pattern = pattern;
        readFolder();
    }
    setNameText(filelist.pattern);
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

void setDriveListIndex(int32_t index) {
    if (index == Drivelist.listIndex) return;
    Drivelist.listIndex = index;
    Drivelist_Change();
}

void setClientListIndex(int32_t index) {
    filemanager.listIndex = index;
    filemanager_Click();
}

void setModeChecked(bool checked) {
    if (oldscecheck == checked) return;
    oldscecheck = checked;
    oldscecheck_Click();
}

// ---- The form's events

void Form_Load() {
    setDesignState();
    loaded = true;
    placeNearMainWindow();
    Label1.caption = startup::languageText(textFileName);
    Label4.caption = startup::languageText(textFolder);
    dirlistlabel.caption = startup::languageText(textDrive);
    anuleerbutton.caption = startup::languageText(textCancel);
    Drivelist.items = platform::driveListEntries();
    Drivelist.listIndex = programDriveIndex();
    setPattern(drawingPattern);
    baseFolder = drawingsFolder();
    driveChange();
}

void Form_Activate() {
    // The window system may report the window's activation only after OK or Cancel has left the
    // dialog: it would take the main window away again for good.
    if (!form.visible) return;
    commands::activeFormId = formId;
    // Only the first activation after the dialog was shown: the window is still free.
    if (!commands::mainWindowEnabled) return;
    placeNearMainWindow();
    form.width = activeWidth;
    sizeThumbnail();
    Picture1.clear();
    commands::setMainWindowEnabled(false);
    Label1.caption = startup::languageText(textFileName);
    dirlistlabel.caption = startup::languageText(textDrive);
    anuleerbutton.caption = startup::languageText(textCancel);
    Label4.caption = startup::languageText(textFolder);
    wisbutton.caption = startup::languageText(textDelete);
    form.caption = startup::languageText(loadMode == 2 ? textAddCaption : textOpenCaption);
    // The file list reads its folder again.
    const std::string pattern = filelist.pattern;
    setPattern("*.c");
    setPattern(pattern);
    refreshDriveList();
    Form_Resize();
}

void Form_GotFocus() {
    commands::activeFormId = formId;
}

void Form_Resize() {
    form.width = activeWidth;
    form.height = std::max(form.height, smallestHeight);
    Frame1.top = form.height - frame1AboveBottom;
    filelist.control.height = form.height - filelistBelowTop;
    showDialogState(false);
}

bool Form_Unload() {
    if (commands::activeFormId != formId) return true;
    anuleerbutton_Click();
    return false;
}

void Form_Terminate() {
    loaded = false;
    form.visible = false;
    commands::setMainWindowEnabled(true);
}

void Form_KeyDown(int16_t keyCode) {
    // Only the letter keys filter: numeric-pad and function keys, whose codes lie where the
    // lower-case letters' do, count as other keys.
    const bool letter = keyCode >= 'A' && keyCode <= 'Z';
    const int16_t code = commands::lowerCaseCode(keyCode);
    if (code == keyEnter) {
        okbutton_Click();
    } else if (code == keyEsc) {
        if (filelist.pattern != drawingPattern)
            setPattern(drawingPattern);
        else
            anuleerbutton_Click();
    } else if (letter) {
        if (!typeAheadActive) return;
        setPattern(std::string(1, static_cast<char>(code)) + drawingPattern);
        refreshThumbnail();
        startup::hideInfoWindow();
    } else if (typeAheadActive) {
        setPattern(drawingPattern);
    }
}

void maxbutton_Click() {
    form.height = commands::mainWindowHeight - tallBelowMainWindow;
    Form_Resize();
}

void Drivelist_Change() {
    driveChange();
}

void oldscecheck_Click() {
    Frame33.caption = oldscecheck ? "FileManager" : "ClientManager";
    Label5.enabled = oldscecheck;
    driveChange();
    startup::hideInfoWindow();
}

void filemanager_Click() {
    try {
        const std::string drive = driveOfEntry(Drivelist.listIndex);
        const int32_t i = filemanager.listIndex;
        if (i < 0 || static_cast<size_t>(i) >= filemanager.items.size()) platform::raiseError(platform::errSubscript);
        const std::string& client = filemanager.items[static_cast<size_t>(i)];
        std::string folder;
        if (i == 0)
            folder = drive + baseFolder;
        else if (isFloppyLetter(letterOf(drive)))
            folder = drive + "\\" + client;
        else if (oldscecheck)
            folder = drive + clientListFolder + "\\" + client;
        else
            folder = drive + clientManagerRoot() + "\\" + client;
        setFileListPath(folder);
        dirlabel.caption = filelist.path;
        showDialogState(true);
        setPattern(drawingPattern);
        refreshThumbnail();
    } catch (const platform::RuntimeError&) {
        openDialogResetFolder();
        refreshThumbnail();
    }
}

void filelist_Click() {
    if (filelist.listIndex < 0 || static_cast<size_t>(filelist.listIndex) >= filelist.items.size()) return;
    setNameText(filelist.items[static_cast<size_t>(filelist.listIndex)]);
}

void filelist_DblClick() {
    okbutton_Click();
}

void filelist_GotFocus() {
    typeAheadActive = true;
}

void filelist_LostFocus() {
    typeAheadActive = false;
}

void filenaam_Change() {
    try {
        const std::string path = chosenPath();
        if (path.find('*') != std::string::npos) {
            closePreviewFile();
            lengthlabel.caption.clear();
            return;
        }
        if (!platform::fileExists(path)) {
            lengthlabel.caption.clear();
            return;
        }
        lengthlabel.caption = groupedNumber(platform::fileLength(path)) + " bytes";
        showDialogState(false);
        closePreviewFile();
        showNativeFileInfo(path);
        closePreviewFile();
    } catch (const platform::RuntimeError&) {
        openDialogResetFolder();
    }
}

void okbutton_Click() {
    selectedFilePath = chosenPath();
    hideDialog();
    showMainWindow();
    if (selectedFilePath.find('*') != std::string::npos) {
        selectedFilePath.clear();
        setPattern(drawingPattern);
    }
    platform::refreshFormWindow(commands::mainFormId);
    commands::callRunCommand(openChosenFile);
    setPattern(drawingPattern);
    commands::setMainWindowEnabled(true);
}

void anuleerbutton_Click() {
    selectedFilePath.clear();
    hideDialog();
    commands::setMainWindowEnabled(true);
    setPattern(drawingPattern);
    showMainWindow();
    commands::callRunCommand(nothing);
}

void wisbutton_Click() {
    const std::string path = chosenPath();
    selectedFilePath = path;
    if (path.empty() || path.find('*') != std::string::npos) return;
    std::string button1, button2;
    if (startup::showUserMessage(
            startup::languageText(textDeleteQuestion) + startup::crlf + platform::shownPath(path),
            startup::messageYesNo, "", button1, button2, 1) != startup::answerFirstButton)
        return;
    Picture1.clear();
    refreshThumbnail();
    const int32_t chosen = filelist.listIndex;
    setPattern(drawingPattern);
    try {
        platform::deleteFile(path);
    } catch (const platform::RuntimeError& e) {
        reportDeleteFailure(e, path);
    }
    readFolder();
    setFileListIndex(chosen - 1);
    showDialogState(false);
}

void importqlobutton_Click() {
    form.visible = false;
    showDialogState(false);
    commands::callShowImportDialog(0);
}

} // namespace files::filehaalform

namespace files {

void openDialogResetFolder() {
    using namespace filehaalform;
    setPattern(drawingPattern);
    baseFolder = drawingsFolder();
    driveChange();
}

} // namespace files
