// The main window's status labels: view mode, zoom, point count, capacity, the line or
// selection description with the selection's fill colour, file name and plate size, and the
// current drawing tool's prompt and canvas pointer.
#pragma once

#include <cstdint>

namespace commands {

// Rewrites every status label from the state and ends by putting the current tool's prompt
// into the command label (replacing whatever message was there).
void updateStatusBar();
// Calls of updateStatusBar since the last reset.
extern int32_t statusBarRefreshes;
void resetStatusBar();

// Describes the segment in the segment buffer in linename: its type in the type's colour, its
// point count and the current point's number.
void showLineInfo();

} // namespace commands
