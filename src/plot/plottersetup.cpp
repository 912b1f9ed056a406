#include "plot/plottersetup.h"

namespace plot {

int16_t plotterResolution = 400;
float panelSizeY = 40000.0f;

void resetPlotterSetup() {
    plotterResolution = 400;
    panelSizeY = 40000.0f;
}

} // namespace plot
