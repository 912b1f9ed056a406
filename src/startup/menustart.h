// The start dialog menustart, the program's first window: its load (program folder, first start
// after the installation, the plotter panel's lists), the start action behind OK (a language
// and a plotter set-up first, then the main window and the drawing the command line names), its
// reset, Esc, and the report of a failure while the program starts. The controls are plain state
// that the dialog's window (menustartform.h) shows; tests drive the handlers without a window.
#pragma once

#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/choicelist.h"

#include <cstdint>
#include <string>
#include <vector>

namespace startup {

// Marker files in the program folder: the sample drawing is copied and opened while copydemo.ini
// is there; lastupdatecheck.ini is written with it and never read.
inline const std::string copyDemoMarker = "copydemo.ini";
inline const std::string lastUpdateCheckFile = "lastupdatecheck.ini";

extern std::string menustartCaption; // "   Quillomark"
extern bool menustartVisible;
// The dialog's place and size in twips on the screen (the details of a plotter open at its
// right).
extern float menustartLeft, menustartTop, menustartWidth, menustartHeight;

// A list box of the dialog: a choice list that can be hidden.
struct ListBox : plot::ChoiceList {
    bool visible = true;
};

// infobox: the multi-line progress box (caption = its text). setupframe holds Taalbutton and
// plotterbutton. talen lists the language codes, with taalinfolabel above it. kleurbox holds the
// colour picture, Picture1 the logo, Label1 the title, Label2 the platform, Label3 the version.
extern commands::ControlState infobox, startbutton, setupframe, Taalbutton, plotterbutton, taalinfolabel, kleurbox,
    Label1, Label2, Label3, Picture1;
extern ListBox talen;
// The control that gets the keyboard focus next ("startbutton", "talen"), for the window; "" none.
extern std::string menustartFocus;

// The program's arguments joined by single blanks.
extern std::string commandLine;
// Failures of the running start action; the third ends the program.
extern int16_t startFailureCount;
// Set once the program is to end (Esc, the dialog closed, a failure it cannot go on after), with
// its exit code.
extern bool programEnded;
extern int programExitCode;
// The pauses that let the user read the progress lines, in tenths of a second.
extern float menustartPauseTenths;

// What the windows do for the start action. Without windows (tests) the main window's load is
// commands::loadMainWindow, showing it only marks it visible, and ending only sets programEnded.
struct MenustartHooks {
    void (*loadMainWindow)() = nullptr; // step 105
    void (*showMainWindow)() = nullptr; // step 106
    void (*showState)() = nullptr;      // copy the dialog's state to its window and paint it at once
    void (*endProgram)(int code) = nullptr;
};
extern MenustartHooks menustartHooks;

void resetMenustart();

// commandLine from the program's arguments: an argument naming an existing file relative to the
// current folder becomes its full path, since the load makes the program folder current.
void setCommandLine(const std::vector<std::string>& arguments);

// The dialog's load: the program folder, the Info window, the version, the first start after the
// installation (FIRST.ini), the plotter panel's lists, the active plotter preselected; with a
// drawing on the command line the start action runs at once. A failure of the program folder
// raises the run-time error.
void menustart_Load();
// The start action (OK). Traps every run-time failure: reported with the step's number and
// tried again, the third ends the program; 480 ends it at once.
void startbutton_Click();
// The dialog's reset, its Cancel (also run by Esc, the language choice and the plotter panel).
void cancelbutton_Click();
// Esc (27) ends the program with nothing open, else closes the language list or the plotter
// panel and resets the dialog; other keys do nothing.
void menustart_KeyPress(int16_t keyAscii);
void menustart_Activate();
void menustart_GotFocus();
// The dialog closed: the program ends at once, writing nothing.
void menustart_Unload();

// Shows the message of a failure while the program starts, in a box with OK and no title.
void reportStartupError(int32_t errorNumber, const std::string& description, int32_t stepNumber);

// Repaints the dialog at once, so progress lines show while work goes on without events.
void repaintMenustart();
// Appends the progress line text (and crlf unless endLine is false) to infobox and repaints.
void announceProgress(const std::string& text, bool endLine = true);
// The colour of a pixel of the colour picture kleurbox as the picture file stores it
// ("pictures/kleurbox.bmp" in the program folder); the box's own colour without the picture.
int32_t kleurboxPixel(int32_t x, int32_t y);
// Ends the program while it starts: programEnded and its exit code, and the dialog's event loop
// stops.
void endProgram(int code);

// The day number of a date "MM-DD-YYYY" that lastupdatecheck.ini holds.
double lastUpdateDayNumber(const std::string& date);

} // namespace startup
