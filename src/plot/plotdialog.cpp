#include "plot/plotdialog.h"

#include "plot/plotoutput.h"
#include "plot/plottersetup.h"

namespace plot {

PlotformState plotform;
int32_t refreshPlotDialogCalls = 0;

void resetPlotDialog() {
    plotform = {};
    refreshPlotDialogCalls = 0;
}

void refreshPlotDialog() {
    ++refreshPlotDialogCalls;
    if (outport.listIndex >= 0) THISPLOTDEVICE = selectedEntry(outport);
}

} // namespace plot
