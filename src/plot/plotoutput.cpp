#include "plot/plotoutput.h"

namespace plot {

int16_t DISKPLOT = 0;

void resetPlotOutput() {
    DISKPLOT = 0;
}

} // namespace plot
