// The output file dialog outfileform: the user names the file a drawing is saved, exported or
// plotted into. One dialog for four purposes (outfilemode): 0 save, 77 save and then leave the
// program, 10 export in any export type with its options, 44 the plot file of a plot to a
// file. A name box, a drive, folder and file list, the export types and options, and for
// drawings inside the client folders a frame that makes a new client folder. The folder chosen
// last is remembered per extension. It is modeless while the main window is disabled; its OK
// builds the path, asks before overwriting and runs the purpose's action, its cancel gives the
// drawing back. Its controls are plain state here with their handlers; the window
// (outfileform.h) copies them and calls the handlers. Paths are the program's own (drive letter
// and backslashes), mapped by the platform's drives.
#pragma once

#include "shared/usermessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace files {

// The purpose the dialog was opened for.
enum OutfileMode : int16_t { outfileSave = 0, outfileExport = 10, outfilePlotFile = 44, outfileSaveAndExit = 77 };
extern int16_t outfilemode;
// The type list's row chosen last; preselected when the dialog opens for an export.
extern int16_t lastExportType;

} // namespace files

namespace files::outfileform {

using startup::DialogControl;

// The dialog's number in activeFormId and the window registry.
constexpr int16_t formId = 7;

// The drive list: entries name their drive by their first two characters ("c: [/home/anna]").
struct DriveList {
    DialogControl control;
    std::vector<std::string> items;
    int32_t listIndex = -1;
};
// The folder list: its folder ("c:\Quillomark\Exported", a root as "c:\") and its subfolders.
struct FolderList {
    DialogControl control;
    std::string path;
    std::vector<std::string> items;
};
// The file list: the files of its folder that match its pattern.
struct FileList {
    DialogControl control;
    std::string path;
    std::string pattern;
    std::vector<std::string> items;
    int32_t listIndex = -1;
};

extern DialogControl form;
// The form's sizes count its border and title bar, which the window system adds (twips).
constexpr float nonClientWidth = 90, nonClientHeight = 375;
// The dialog's height when it was loaded, twips; every type's height is a part of it, which
// chooses the option rows the type shows (those that start above its bottom edge). The frame
// then ends just below the last of them and the dialog just below the frame.
extern float fullHeight;
extern DialogControl Label1, Label2, Label3, outnaambox, okbutton, annuleerbutton;
extern DriveList Drive1;
extern FolderList Dir1;
extern FileList File1;
// The export options (places inside the frame); the lists themselves are outfilelists.h's.
extern DialogControl exportoptionsframe, outtypelabel, outformaatControl, outresolulabel, outresoluboxControl,
    outcompatlabel, outcompatboxControl, outkadercheckControl, outlangstfiguurlabel, outlangstfiguurbox;
// The new client frame.
extern DialogControl nieuweklantframe, clientnametext, nieuweklantbutton;
extern bool loaded;

// The window, when there is one: shows the state on its controls, shows or hides itself by
// form.visible and takes the focus.
struct WindowHooks {
    void (*showState)() = nullptr;
};
extern WindowHooks windowHooks;

void resetOutfileform();

// A file or folder name as the user typed or picked it, less only what no name may hold or what
// would take it out of its folder: "/", "\", "*", "?", control characters and the dots it
// starts with. Letters and digits of any script, blanks and every other mark stay, so the file
// written is the file named.
void checkdosname(std::string& name);

// The extension a row of the type list carries, in lower case: from two characters after its
// first "*" up to the next blank, the part after a "." still in it; "" without a "*".
std::string rowExtension(const std::string& row);

// Shows the dialog modeless, loading it first, and activates it; the caller has set
// outfilemode, outFilePath and outFileExt and disabled the main window. Placed 2000 twips right
// of and 1000 twips below the main window's top left corner.
void show();
void hide();

// Setting a control as a user or the program does, with the events that follow.
void setNameText(const std::string& text);
void setDriveIndex(int32_t index);
// The folder list's folder; raises 71 when the drive is not ready and 76 when it is missing.
void setFolder(const std::string& path);
void setFileIndex(int32_t index);
void setTypeRow(int16_t row);
void setLongestFigureText(const std::string& text);
void setBoxChecked(bool checked);
void setClientNameText(const std::string& text);

// The folder memory per extension.
void rememberExportFolder();
void restoreExportFolder();

// The form's events.
void Form_Load();
void Form_Activate();
// The close box: false when the close is refused (the dialog acts as cancel and stays loaded).
bool Form_Unload();
void Form_KeyDown(int16_t keyCode);
void Form_Click();
void Drive1_Change();
void Dir1_Change();
void File1_Click();
void outformaat_Click();
void outnaambox_Change();
void outnaambox_LostFocus();
void outnaambox_KeyPress(int16_t keyAscii);
void outlangstfiguurbox_Change();
void outlangstfiguurbox_LostFocus();
void outkadercheck_Click();
void clientnametext_Change();
void nieuweklantbutton_Click();
void okbutton_Click();
void annuleerbutton_Click();

// The report of a file that could not be written: a beep, and the Info window titled "ERROR"
// with the path and language text 175 for a second.
void reportOutputFailure(const std::string& path);

} // namespace files::outfileform
