#include "plot/plotorder.h"

namespace plot {

int32_t plotOrderRuns = 0;

void resetPlotOrder() {
    plotOrderRuns = 0;
}

void optimisePlotOrder() {
    ++plotOrderRuns;
}

} // namespace plot
