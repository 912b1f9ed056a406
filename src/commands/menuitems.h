// Where the running command came from, as the menu and key handlers record it: the caption of
// the menu item clicked, or "ShortCut command " and the key when a one-key short-cut started it.
#pragma once

#include <string>

namespace commands {

extern std::string lastMenuCaption;

void resetMenuItems();

} // namespace commands
