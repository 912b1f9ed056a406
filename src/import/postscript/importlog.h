// The import log window impcommentform: a small modeless window beside the main window in which
// the PostScript import writes its remarks (steps reached, questions answered, skipped parts,
// fonts used, errors), with the imported file's name, a row of progress marks and the running
// size of the drawing. It hands the keys typed into it to the running import, and stays open
// after the import so that the user can read the log. Its controls are plain state here; the
// window (impcommentform.h), made by the main window's load, shows them.
#pragma once

#include "platform/events.h"
#include "shared/mainwindowstate.h"

#include <cstdint>
#include <string>

namespace postscript {

constexpr int16_t impcommentFormId = 3;

// A control at its design place.
inline commands::ControlState placedControl(int32_t left, int32_t top, int32_t width, int32_t height) {
    commands::ControlState c;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

// The form and its controls; places and sizes in twips (the form's own on the screen, as its
// outer edge, placed by the import; the controls' within it).
struct ImpcommentControls {
    commands::ControlState form = placedControl(0, 0, 4680, 6225);
    commands::ControlState Label1 = placedControl(120, 0, 4455, 255);   // "importing " and the path
    commands::ControlState Label2 = placedControl(120, 240, 4455, 255); // progress marks
    commands::ControlState Label3 = placedControl(120, 480, 4455, 255); // "size " and the extents
    // The log: each remark followed by CR LF. A multi-line box with both scroll bars, in which a
    // remark longer than the box goes on on the next line.
    // Inside the window's client area (the form's size less 90 x 375 of borders and title bar),
    // so that both scroll bars show.
    commands::ControlState Text1 = placedControl(60, 840, 4470, 4950);
};
extern ImpcommentControls impcommentform;
extern bool impcommentLoaded;
// Shown (the window's close box hides it; so does the import command before every import).
extern bool impcommentVisible;
// Times given the keyboard focus, and remarks appended with a repaint, since the last reset.
extern int32_t impcommentFocusRequests;
extern int32_t impcommentRepaints;

void resetImportLog();

// The main window's load: the window is made, hidden.
void loadImportLog();
void showImportLog();
void hideImportLog();
// Gives the window the keyboard focus.
void focusImportLog();
// Brings the window up to the state after its labels changed (it paints at the next pump).
void refreshImportLog();
// The progress marks changed: the window takes them with the next event pump of
// pumpImportEvents, or with the next remark or refresh before it. The pre-scans and the line
// loop change them every few lines and only a pump paints them.
void noteImportProgress();

// Places the window for an import of path: its top at the main window's canvas, its right edge
// 150 twips beyond the main window's; the log, the progress marks and the size emptied, Label1
// "importing " and the path, the caption "EPS PostScript level 3 filter ".
void prepareImportLog(const std::string& path);

// Appends the remark and CR LF to the log and paints the window at once, so that the remark
// shows while a long pass runs; remarks that follow within a frame of the screen of that paint
// show with the next event pump or pause.
void appendImportComment(const std::string& text);
// The same without the repaint.
void impPrint(const std::string& text);

// Pumps the program's events (pollInput mode 0) for a pass that reads the file: at most once
// in pumpInterval seconds, a frame of the screen (more often would paint pictures no screen
// shows), or at once when scripted input waits; progress noted since the window was last
// brought up to date goes into it first. A pass that reads thousands of lines a second so still
// takes the user's keys at once, without handling every window's paints after every few lines.
constexpr double pumpInterval = platform::screenFrameSeconds;
void pumpImportEvents();

// The form's events: activation makes it the active form; every key character typed while it is
// active is left for the running import as the last key.
void impcommentform_Activate();
void impcommentform_KeyPress(int16_t keyAscii);
void impcommentform_Closed();

} // namespace postscript
