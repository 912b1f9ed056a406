// The import dialog importform: the user picks one of the sixteen import types, a drive, a folder
// and a file, sees the file's length and its preview, and hands path and type to the import
// command (command 1002) with OK. The dialog remembers per file pattern the drive and folder used
// last (importfolders.h, kept in startup.ini) and can delete the chosen file after a question. It
// is modeless: commands 3 and 55 and the open dialog's Import button show it and return, and its
// OK or Cancel finishes the request with command 1002 or 0; while it shows, the main window is
// disabled. It is loaded once per run and afterwards only hidden and shown again. Its controls
// are plain state here with their handlers; the window (importformwindow.h) copies them and calls
// the handlers. Without a window the same handlers run. Paths are the program's own (drive letter
// and backslashes), mapped by the platform's drives.
#pragma once

#include "files/opendialog.h"
#include "platform/canvas.h"
#include "shared/mainwindowstate.h"
#include "shared/usermessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cad::importform {

using startup::DialogControl;
using files::filehaalform::DropDownList;
using files::filehaalform::FileList;

// The dialog's number in activeFormId and the window registry.
constexpr int16_t formId = 4;
// The dialog's width whenever it shows, twips.
constexpr float activeWidth = 6840;
// The lowest the dialog can be made: its folder list keeps one row.
constexpr float smallestHeight = 2350 + 255;

// The folder list: its folder ("c:\Quillomark\Drawings", a drive's root as "c:\") and the
// folder's subfolders in name order; listIndex -1 is the folder itself, k a subfolder.
struct FolderList {
    DialogControl control;
    std::string path;
    std::vector<std::string> items;
    int32_t listIndex = -1;
};

extern DialogControl form;
extern DialogControl Label1, filenaam, lengthlabel, wisbutton, Label4, dirlabel, dirlistlabel, overlaylabel,
    OKbutton, Anuleerbutton, maxbutton;
// The preview's places: the drawn preview Picture1 (its canvas below), the picture preview
// Imagebox and the frame Shape1 around them.
extern DialogControl Picture1Box, Imagebox, Shape1;
extern platform::Canvas Picture1;
// The picture Imagebox shows, already stretched to Imagebox's size; none while
// ImageboxHasPicture is false.
extern platform::Canvas ImageboxPicture;
extern bool ImageboxHasPicture;
// The lower group and what it holds (places inside the group).
extern DialogControl Frame1, Label3, Label2, waarschlabel;
// The dialog's mouse pointer (the PostScript preview shows the west-east arrow and the hourglass
// while it searches).
extern commands::CanvasPointer formPointer;
extern FileList filelist;
extern FolderList dirlistbox;
extern DropDownList typelistbox, Drivelist;

// The dialog's own state, kept between showings.
extern std::string importDialogPattern; // the type row's pattern, "*.DXF"
extern std::string importDialogDrive;   // the drive shown, "c:"
extern std::string importDialogFolder;  // the folder shown without drive, "\" at the root
extern int32_t importDialogDriveIndex;  // the drive list entry read last without failure
extern bool importDialogTypeAhead;      // the file list has the focus: letters narrow it
extern bool loaded;

// The window, when there is one: shows the state on its controls (repaintNow: at once, for work
// that pumps no events), shows or hides itself by form.visible, gives the name box the focus, and
// activates itself (the keyboard focus back after a preview).
struct WindowHooks {
    void (*showState)(bool repaintNow) = nullptr;
    void (*focusNameBox)() = nullptr;
    void (*activate)() = nullptr;
};
extern WindowHooks windowHooks;

void resetImportform();

// Shows the dialog modeless (loading it first when it is not loaded) and activates it.
void show();

// Setting a control as a user or the program does, with the events that follow.
// Chooses a row of the type list (loading the dialog first), which runs the type selection.
void setTypelistboxIndex(int16_t row);
// Chooses a drive; another entry than the chosen one runs the drive change.
void setDriveListIndex(int32_t index);
// The folder list's folder (a path with drive); raises 71 when the drive is not ready and 76
// when the folder is missing or leads elsewhere by "." or ".."; a change runs the folder change.
void setFolderPath(const std::string& path);
// Chooses entry index of the folder list without opening it (-1 the folder itself), which runs
// its click.
void setFolderListIndex(int32_t index);
// Opens entry index of the folder list (-1 stays, -2 the folder above), as a double click does.
void openFolderListEntry(int32_t index);
// The file list's folder; raises 71 or 76 as setFolderPath and then keeps the folder it had.
void setFileListPath(const std::string& path);
// The file list's pattern; a changed pattern reads the folder again and chooses no file.
void setPattern(const std::string& pattern);
// Chooses entry index of the file list (-1 none); an entry runs the list's click.
void setFileListIndex(int32_t index);
// The name box's text; a change runs the name change.
void setNameText(const std::string& text);

// The file the name box names in the file list's folder, without a doubled "\" at a root.
std::string fullPath();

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
void typelistbox_Click();
void Drivelist_Change();
void dirlistbox_Change();
void dirlistbox_Click();
void filelist_Click();
void filelist_DblClick();
void filelist_GotFocus();
void filelist_LostFocus();
void filelist_PathChange();
void filenaam_Change();
void OKbutton_Click();
void Anuleerbutton_Click();
void wisbutton_Click();
void maxbutton_Click();

// Sets commands::showImportDialogHook (shared/commandhooks.h) to show this dialog on a type row,
// for the open dialog's Import button.
void installImportDialogHook();

} // namespace cad::importform
