// The plotter values that the drawing and its view read: the output mode, the plotter's
// resolution and its usable width. The plot layer sets them (plot/plotoutput.h,
// plot/plottersetup.h, whose resets give them their start values).
#pragma once

#include <cstdint>

namespace plot {

// 0 spooler, 1 plot file, 3 EPS/AI export, 4 HPGL export, 7 Pacer export, 25 parallel port,
// 26 serial port.
extern int16_t DISKPLOT;

constexpr int16_t diskPlotEpsExport = 3;

extern int16_t plotterResolution; // plotter steps per centimetre; 400 without a set-up
extern float panelSizeY;          // usable width of the plotter in plotter steps; 40000 without a set-up

} // namespace plot
