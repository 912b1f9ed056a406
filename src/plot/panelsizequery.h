#include "shared/plottervalues.h"
// Asking a cutter on a serial port for the size of the material it has loaded: the plot
// dialog's "read panel sizes" button runs the exchange and takes a plausible answer as the
// panel sizes, while the Info window shows each step.
#pragma once

namespace plot {

// Opens the serial port of THISPLOTDEVICE, sends the set-up's size query and reads the reply
// "a,b,x,y" CR in plotter steps; x and y become panelSizeX and panelSizeY when both are at
// least 5 cm, finite and capped at 2500 cm as typed sizes are. A port that cannot be opened
// or fails ends the query with a message in the Info window; nothing escapes.
void leespanelmatensub();

} // namespace plot
