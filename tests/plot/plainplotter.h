// The plain plotter the plot tests drive: "IN;" as initialisation, "PU" and "PD", "," and ";",
// no end command, 400 steps per cm.
#pragma once

#include "plot/plottersetup.h"
#include "shared/plottervalues.h"

namespace qmtest {

inline void usePlainPlotter() {
    plot::penUpCommand = "PU";
    plot::penDownCommand = "PD";
    plot::coordSeparator = ",";
    plot::commandTerminator = ";";
    plot::plotterInitBlock = "IN;";
    plot::endCommand.clear();
    plot::plotterResolution = 400;
}

} // namespace qmtest
