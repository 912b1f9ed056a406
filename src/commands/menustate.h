// The menus' checks, captions and enabled states. For now a refresh is only counted; the menus
// come with the command system.
#pragma once

namespace commands {

extern int refreshMenuStateCount; // refreshes asked since the last reset

void resetMenuState();

void refreshMenuState();

} // namespace commands
