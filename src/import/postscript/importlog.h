// The import log window impcommentform, where the PostScript import lists what it read. For now
// its visibility and the focus given to it are plain state; the window comes with the import.
#pragma once

#include <cstdint>

namespace postscript {

extern bool impcommentVisible;
extern int32_t impcommentFocusRequests; // times given the keyboard focus since the last reset

void resetImportLog();

// Gives the window the keyboard focus.
void focusImportLog();

} // namespace postscript
