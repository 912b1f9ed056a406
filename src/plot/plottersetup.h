// The active plotter set-up, as far as the drawing reads it: the plotter's resolution and
// usable width, which size the plate of a new drawing.
#pragma once

#include <cstdint>

namespace plot {

extern int16_t plotterResolution; // plotter steps per centimetre; 400 without a set-up
extern float panelSizeY;          // usable width of the plotter in plotter steps; 40000 without a set-up

void resetPlotterSetup();

} // namespace plot
