/*
 * Holds the menu tables' storage; zeroed at start, so no slot has a command until the tables are
 * filled.
 */
#include "shared/menutables.h"

namespace commands {

std::array<int16_t, lastMenuSlot + 1> menuSlotCommands{};
std::array<std::array<std::string, 2>, lastNamedCommand + 1> commandNames{};
std::array<std::array<int16_t, 2>, lastShortcutRow + 1> shortcutKeys{};
int16_t shortcutCount = 0;
std::string undoWord, redoWord;

} // namespace commands
