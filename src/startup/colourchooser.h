// Showing the colour chooser kleurform (startup/kleurform.h) modeless. Stand-in until the
// colour chooser is built: once shown it answers as its Cancel does as soon as no command
// runs (hides and runs command 0).
#pragma once

#include <cstdint>

namespace startup {

extern int32_t colourChooserShown; // times shown since the last reset

void resetColourChooser();

void showColourChooser();

} // namespace startup
