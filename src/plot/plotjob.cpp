#include "plot/plotjob.h"

namespace plot {

int16_t plotCopies = 1;

void resetPlotJob() { plotCopies = 1; }

} // namespace plot
