// The vectorise dialog scanform, as far as the command that opens it uses it: shown modeless
// while the main window is disabled, it enables the window again when it is left. Stand-in
// until the dialog is built: once shown it is left again as soon as no command runs.
#pragma once

#include <cstdint>

namespace trace {

// Set to 0 before the dialog opens; the dialog's abort sets it.
extern int16_t vectoriseAbort;

namespace scanform {

extern bool visible;
extern int32_t shownCount;

void resetScanform();

void show();
// Leaving the dialog: it hides and enables the main window.
void Form_Unload();

} // namespace scanform

} // namespace trace
