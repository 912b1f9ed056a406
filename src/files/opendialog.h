// The open dialog filehaalform: the user picks a drawing from the drawings folder of the data
// folder, from a client's folder (ClientManager: the folders under "Drawings\Clients";
// FileManager: the names of a client list file) or from any drive; the chosen file is previewed
// while the dialog stays usable; files can be deleted; the import dialog is one click away. It is
// modeless: the open commands show it and return, and its OK or Cancel finishes the request with
// command 1001 or 0. Its controls are plain state here with their handlers; the window
// (filehaalform.h) copies them and calls the handlers. Without a window the same handlers run.
// Paths are the program's own (drive letter and backslashes), mapped by the platform's drives:
// C: the home folder, and a letter for each mounted volume (a volume without the program's
// folders opens at its root). A path typed into the name box (absolute, or from "~/") names
// that file wherever it lies.
#pragma once

#include "platform/canvas.h"
#include "shared/usermessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace files::filehaalform {

using startup::DialogControl;

// The dialog's number in activeFormId and the window registry.
constexpr int16_t formId = 2;
// The pattern of the program's drawings.
inline const std::string drawingPattern = "*.qlo";

// The file list: the files of its folder (path) that match its pattern; places in twips.
struct FileList {
    DialogControl control;
    std::string path;    // "c:\Quillomark\Drawings", a drive's root as "c:\"; "" none
    std::string pattern; // "*.qlo", "m*.qlo"
    std::vector<std::string> items;
    int32_t listIndex = -1; // the chosen file, -1 none
};

// A drop-down list (the drive list, the client list).
struct DropDownList {
    DialogControl control;
    std::vector<std::string> items;
    int32_t listIndex = -1;
};

// The form: its caption, place and outer size in twips on the screen, and whether it shows.
extern DialogControl form;
// The form's least height (and its height at load): the bottom strip with the file type, which
// stands as far above the form's bottom edge at every height, then lies below the client frame.
constexpr float smallestHeight = 4410;
extern DialogControl Label1, filenaam, lengthlabel, wisbutton, Label4, dirlabel, importqlobutton, dirlistlabel,
    okbutton, anuleerbutton, maxbutton;
// The thumbnail's place on the form; its picture is the canvas Picture1, inside a 2-pixel border.
extern DialogControl Picture1Box;
extern platform::Canvas Picture1;
// Gives the thumbnail its design size, 2175 x 1695 twips with its border.
void sizeThumbnail();
extern FileList filelist;
extern DropDownList Drivelist;
// The client frame and what it holds (places inside the frame).
extern DialogControl Frame33, Label5;
extern DropDownList filemanager;
extern DialogControl oldscecheckBox;
extern bool oldscecheck; // ticked: FileManager mode, clear: ClientManager
// The bottom strip and its labels.
extern DialogControl Frame1, Label3, Label2;

// The folder without drive that the drive change opens: "\Quillomark\Drawings" normally, "\"
// on drives A and B, a mode's client root while the drive search tries it.
extern std::string baseFolder;
// True while the file list has the focus: letters then filter the list.
extern bool typeAheadActive;
// Loaded by the main window's load; unloaded only when the program exits.
extern bool loaded;
// The wait after the client list is built, so the user can read that it is ready (tenths of
// a second; tests set 0).
extern float clientListPauseTenths;

// The window, when there is one: shows the state on its controls (repaintNow: at once, for
// work that pumps no events), shows or hides itself by form.visible, and takes the focus back.
struct WindowHooks {
    void (*showState)(bool repaintNow) = nullptr;
    void (*activate)() = nullptr;
};
extern WindowHooks windowHooks;

void resetFilehaalform();

// Shows the dialog modeless (loading it first when it is not loaded) and activates it; on a
// screen its window comes up.
void show();

// Setting a control as a user or the program does, with the events that follow.
// The file list's folder (a path with drive); raises 71 when the drive is not ready and 76
// when the folder is missing, and then keeps the folder it had.
void setFileListPath(const std::string& path);
// The file list's pattern; the name box takes it. A changed pattern reads the folder again and
// chooses no file.
void setPattern(const std::string& pattern);
// Chooses entry index of the file list (-1 none); an entry runs the list's click.
void setFileListIndex(int32_t index);
// The name box's text; a change runs the name change.
void setNameText(const std::string& text);
// Chooses a drive; another drive than the one chosen runs the drive change.
void setDriveListIndex(int32_t index);
// Chooses a client entry, which runs the client selection.
void setClientListIndex(int32_t index);
// Ticks or clears the mode box; a change runs its click.
void setModeChecked(bool checked);

// The form's events.
void Form_Load();
void Form_Activate();
void Form_GotFocus();
void Form_Resize();
// The close box: false when the close is refused (the dialog then acts as cancel and stays
// loaded); true when the program exits and the unload goes ahead.
bool Form_Unload();
void Form_Terminate();
void Form_KeyDown(int16_t keyCode);
void maxbutton_Click();
void Drivelist_Change();
void oldscecheck_Click();
void filemanager_Click();
void filelist_Click();
void filelist_DblClick();
void filelist_GotFocus();
void filelist_LostFocus();
void filenaam_Change();
void okbutton_Click();
void anuleerbutton_Click();
void wisbutton_Click();
void importqlobutton_Click();

} // namespace files::filehaalform

namespace files {

// The drawings folder of the current drive again, with the client list rebuilt: what a failed
// client selection or name change falls back on.
void openDialogResetFolder();

} // namespace files
