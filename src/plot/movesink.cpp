/*
 * Keeps the two move-routing flags, whose reset restores their start-up zeros.
 */
#include "plot/movesink.h"

namespace plot {

int16_t plottingActive = 0;
int16_t captureMode = 0;

void resetMoveSink() {
    plottingActive = 0;
    captureMode = 0;
}

} // namespace plot
