// The main window's refresh calls that the drawing store and the view make after they change
// state: menu checks and enabled states, the tool display, the status labels and the canvas pen
// of the view mode. For now they count their calls and applyViewMode sets the pen; the menus,
// the tool buttons and the labels follow with the menu-state and status-bar units.
#pragma once

#include <cstdint>

namespace commands {

extern int32_t menuStateRefreshes;   // calls of refreshMenuState
extern int32_t editModeRefreshes;    // calls of updatebewerkmode
extern int32_t statusBarRefreshes;   // calls of updateStatusBar
extern int32_t viewModeApplications; // calls of applyViewMode

void resetWindowRefresh();

void refreshMenuState();
void updatebewerkmode();
void updateStatusBar();
// The canvas pen of the view mode: copy pen for views 0 and 10, XOR pen for view 1, unchanged
// for any other; then the status labels. The argument is not read.
void applyViewMode(int16_t unused);

} // namespace commands
