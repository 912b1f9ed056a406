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
extern int32_t refreshPlotDialogCalls;

void resetPlotDialog();

// Sets the dialog from the plot settings: THISPLOTDEVICE follows the chosen output entry.
void refreshPlotDialog();

} // namespace plot
