// The colour chooser kleurform, as far as the main window reads it: whether it is shown and its
// colour model list Combo1 ("RGB" entry 0, "CMY" entry 1, entry 0 chosen when the form loads).
// Stand-in until the colour chooser itself is built.
#pragma once

#include "commands/mainwindowstate.h"

namespace startup::kleurform {

extern bool visible;
extern commands::ListControl Combo1;

void resetKleurform();

} // namespace startup::kleurform
