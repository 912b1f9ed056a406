// The plot engine's output mode: where a plot job's moves end up, which also tells the Bezier
// tracer to hand over control points instead of flattened moves for the EPS/AI export.
#pragma once

#include <cstdint>

namespace plot {

// 0 spooler, 1 plot file, 3 EPS/AI export, 4 HPGL export, 7 Pacer export, 25 parallel port,
// 26 serial port.
extern int16_t DISKPLOT;

constexpr int16_t diskPlotEpsExport = 3;

void resetPlotOutput();

} // namespace plot
