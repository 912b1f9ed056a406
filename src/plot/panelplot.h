// The panel choice dialog panelplotform ("Panelplot"): a drawing wider than the plotter is cut
// one panel row at a time, and here the user picks the row to cut next and whether its top and
// bottom border lines are cut too. Plot cuts that row (asking a plot file's name first for the
// file outputs), Cancel takes the panel division off and goes back to the plot dialog. Its
// controls are plain state; the window (panelplotform.h) copies them and calls the handlers.
#pragma once

#include "shared/mainwindowstate.h"
#include "shared/outfilelists.h"

#include <cstdint>

namespace plot {

// The dialog's number in activeFormId and the window registry.
constexpr int16_t panelplotformId = 8;

namespace panelcontrols {
// The panel numbers from panelCount down to 1, each with a leading blank.
extern files::ListControl List1;
extern commands::ControlState Label1, plotbutton, annuleerbutton;
extern bool Check1; // also cut the panel's top and bottom border lines
extern bool loaded;
} // namespace panelcontrols

void resetPanelplot();

// The window, when there is one: copies the state to its controls and shows or hides itself.
extern void (*panelplotShowState)();
void showPanelplotState();

// Shows the dialog (loading it the first time) at its place and activates it; the main window is
// disabled while it shows.
void showPanelplotform();

// The dialog's events.
void panelplot_Form_Load();
void panelplot_Form_Activate();
void panelplot_Form_KeyPress(int16_t keyAscii);
void panelplot_annuleerbutton_Click();
void panelplot_plotbutton_Click();
// The window went away without a button: it hides and the main window is enabled.
void panelplot_Form_Terminate();

// The plot file proposed for a panel: the drawing's name without its four-character extension,
// "_" and the panel number; a name of four characters or fewer is kept whole.
std::string panelPlotFileName(const std::string& drawingFileName, int16_t panel);

} // namespace plot
