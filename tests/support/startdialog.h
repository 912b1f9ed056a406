// For probes that start the program's start dialog as a new user meets it: the state the
// program's main leaves before the dialog loads, and the clicks and failures of probes that go
// through it on a real X server.
#pragma once

#include "platform/dialogs.h"
#include "platform/userfolders.h"
#include "startup/menustart.h"
#include "startup/plotterpanel.h"
#include "support/userinput.h"

#include <QWidget>

#include <cstdio>
#include <string>

namespace qmtest {

// As the program's main does before the start dialog loads: the shipped files where the program
// finds them, the start dialog and the plotter panel at their starting values, no command line;
// only message boxes answer by themselves.
inline void prepareStartDialog() {
    platform::shippedDataFolder = std::string(QM_SOURCE_ROOT) + "/data";
    platform::headlessDialogs = true;
    startup::resetMenustart();
    plot::resetPlotterPanel();
    startup::setCommandLine({});
}

// Clicks the middle of the widget; false where there is none or the click was not made.
inline bool clickWidget(QWidget* w) {
    return w != nullptr && userInputDone(clickThen(w, {}));
}

// Says on standard error what went wrong and returns the probe's exit code for it.
inline int fail(int code, const char* what) {
    std::fprintf(stderr, "%s\n", what);
    return code;
}

} // namespace qmtest
