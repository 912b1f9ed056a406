// Reordering the figures so the plotter's pen-up travel gets shorter. For now a call is only
// counted; the reordering follows with the plot order.
#pragma once

#include <cstdint>

namespace plot {

extern int32_t plotOrderRuns; // calls since the last reset

void resetPlotOrder();

void optimisePlotOrder();

} // namespace plot
