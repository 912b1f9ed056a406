#include "shared/plottervalues.h"
// The test figure a user places on the plate before a job is cut (a 10 mm square with a circle
// inside): its place, whether the canvas is placing it, and its outline on the canvas.
#pragma once

#include <cstdint>

namespace plot {

// 1 while the test-plot dialog is open and left drags on the canvas place the figure.
extern int16_t testPlotPlacing;
// The figure's lower-left corner, drawing units.
extern int16_t testPlotX, testPlotY;
// Times the test-plot dialog was given the focus back.
extern int32_t testplotformFocusCalls;
// True once the test-plot dialog was loaded; it is loaded again after it was closed.
extern bool testplotformLoaded;
// The window, when there is one: copies the state to its controls, shows or hides itself and
// takes the focus when asked.
extern void (*testplotShowState)();
extern void (*testplotTakeFocus)();
void showTestplotState();

void resetTestPlot();

// Mode 20 asks (text 257, "PLOTTEST", Yes and No) and on Yes cuts the figure multiplot times
// straight into the output channel (pen-up and pen-down moves of the set-up, no end sequence),
// closes the channel and then draws the outline in grey (line kind 20). Esc during the cut stops
// it at the next move; the channel is closed all the same.
// Any other mode draws the figure's outline (square, circle, cross) in line kind mode with the
// canvas's current draw mode; under the XOR pen a second call at the same place removes it.
// Nothing for outputs other than the spooler and the direct ports (DISKPLOT 0, 25, 26).
void plotTestPlot(int16_t mode);
// Gives the test-plot dialog the focus.
void testplotform_SetFocus();

// The test-plot dialog testplotform ("TestPlot"): its knife-pressure row is
// testplotformPressure (plotdialog.h), its place and shown state testplotform.
// Shows it (loading it first when needed) and activates it.
void showTestplotform();
void testplot_Form_Load();
void testplot_Form_Activate();
void testplot_Form_KeyPress(int16_t keyAscii);
// The close box: the dialog cancels and is unloaded (nothing while the program is closing).
void testplot_Form_Unload();
// Cuts the figure and puts the placing instruction back into the command label.
void doetestplotje_Click();
// Cancel: refreshes and shows the plot dialog, hides this one, disables the main window, blanks
// the command label and ends the placing.
void testplot_annuleerbutton_Click();

} // namespace plot
