// The plot dialog plotform as far as the file commands need it: where it stands, whether it
// shows, and its refresh from the plot settings. Its controls and rules follow with the plot
// dialog.
#pragma once

#include <cstdint>

namespace plot {

struct PlotformState {
    bool visible = false;
    float left = 0, top = 0; // twips on the screen
};
extern PlotformState plotform;
// The panel choice dialog panelplotform: where it stands and whether it shows (its rows and
// buttons come with the panel dialog).
extern PlotformState panelplotform;
extern int32_t refreshPlotDialogCalls;

void resetPlotDialog();

// Sets the dialog from the plot settings: THISPLOTDEVICE follows the chosen output entry.
void refreshPlotDialog();
// The output list's handler: the dialog is refreshed and the output mode follows the chosen row
// (0 spooler, 1 the direct port: 25 for a parallel port, 26 otherwise, 2 a plot file).
void outport_Click();
// Fills the plotter-number list from the numbered set-ups in the program folder and the output
// list with its three entries, reads the active set-up (without one: " NO PLOTTER selected!!"
// at 400 steps per cm), one copy, and refreshes the dialog. An active set-up that cannot be read
// is reported in a message box (unless the start dialog has told it already) and the program
// goes on with what was read of it.
void listPlotterSetups();

} // namespace plot
