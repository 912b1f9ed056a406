#include "plot/plotdialog.h"

#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "startup/languagetexts.h"

#include <string>

namespace plot {

PlotformState plotform;
PlotformState panelplotform;
int32_t refreshPlotDialogCalls = 0;

void resetPlotDialog() {
    plotform = {};
    panelplotform = {};
    refreshPlotDialogCalls = 0;
}

void refreshPlotDialog() {
    ++refreshPlotDialogCalls;
    if (outport.listIndex >= 0) THISPLOTDEVICE = selectedEntry(outport);
}

void outport_Click() {
    refreshPlotDialog();
    const std::string device = startup::upperCaseText(THISPLOTDEVICE);
    if (outport.listIndex == 0) DISKPLOT = 0;
    if (outport.listIndex == 1) DISKPLOT = device.find("LPT") != std::string::npos ? 25 : 26;
    if (outport.listIndex == 2) DISKPLOT = 1;
}

} // namespace plot
