// The plot engine's output mode: where a plot job's moves end up, which also tells the Bezier
// tracer to hand over control points instead of flattened moves for the EPS/AI export.
#pragma once

#include <cstdint>
#include <string>

namespace plot {

// 0 spooler, 1 plot file, 3 EPS/AI export, 4 HPGL export, 7 Pacer export, 25 parallel port,
// 26 serial port.
extern int16_t DISKPLOT;

constexpr int16_t diskPlotEpsExport = 3;

// The device of the chosen output: "LPT1:", the whole serial port text
// ("COM1:9600,N,8,1,XonXoff"), or the output entry's text until the plot dialog reduces it.
extern std::string THISPLOTDEVICE;
// The port or file the output goes to, for messages ("LPT1:", "COM2:", a file's path).
extern std::string outputDeviceName;

void resetPlotOutput();

} // namespace plot
