#include "plot/plotdialog.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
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

void listPlotterSetups() {
    outport.click = outport_Click;
    for (const std::string& name : platform::listFolder(platform::currentFolder(), "qlosetu?.ini")) {
        const int16_t n = vb::CInt(vb::val(name.substr(7)));
        if (n > 0) setListEntry(plotnum, static_cast<int16_t>(n - 1), std::to_string(n));
    }
    setListEntry(outport, 0, "spooler LPT1:");
    setListEntry(outport, 1, "direct LPT1:");
    setListEntry(outport, 2, "File");
    const std::string active = setupFileName(-1);
    if (platform::fileExists(active)) {
        try {
            readPlotterSetupFile(-1);
        } catch (const platform::RuntimeError& e) {
            if (!activeSetupFailureTold)
                platform::messageBox("The active plotter set-up " + active + " cannot be read: " + e.description(),
                                     "Quillomark", platform::buttonsOk);
            activeSetupFailureTold = true;
        }
    } else {
        plotterName = " NO PLOTTER selected!!";
        plotterResolution = 400;
    }
    plotCopies = 1;
    refreshPlotDialog();
}

} // namespace plot
