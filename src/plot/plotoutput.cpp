#include "plot/plotoutput.h"

namespace plot {

int16_t DISKPLOT = 0;
std::string THISPLOTDEVICE;
std::string outputDeviceName;

void resetPlotOutput() {
    DISKPLOT = 0;
    THISPLOTDEVICE.clear();
    outputDeviceName.clear();
}

} // namespace plot
