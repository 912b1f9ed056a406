// Where the path walker's moves go: the plot flag and the capture mode that route every move
// to the plotter or to the point capture. For now only the two flags; the sink follows with
// the path walker.
#pragma once

#include <cstdint>

namespace plot {

extern int16_t plottingActive; // 1 while the walker hands its moves to the sink instead of drawing
extern int16_t captureMode;    // 0 or less: to the plotter filter; above 0: to the point capture

void resetMoveSink();

} // namespace plot
