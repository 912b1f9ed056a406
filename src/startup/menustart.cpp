#include "startup/menustart.h"

#include "plot/plotterpanel.h"
#include "startup/infowindow.h"

namespace startup {

bool menustartVisible = false;
float menustartLeft = 2000.0f, menustartWidth = 6690.0f;
commands::ControlState infobox, startbutton, setupframe, plotterbutton;

void resetMenustart() {
    menustartVisible = false;
    menustartLeft = 2000.0f;
    menustartWidth = 6690.0f;
    infobox = commands::ControlState();
    infobox.visible = false;
    startbutton = setupframe = plotterbutton = commands::ControlState();
}

void cancelbutton_Click() {
    hideInfoWindow();
    plot::preselectCurrentPlotter();
    plot::Plotterframe.visible = false;
    infobox.visible = false;
    startbutton.enabled = true;
    plotterbutton.enabled = true;
}

} // namespace startup
