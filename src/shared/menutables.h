// The command tables read from the menu file "qlomnu1.ini" (commands/menufile.h): the command
// behind every main-menu slot, the names of the commands (undo captions) and the one-key
// short-cuts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace commands {

constexpr int lastMenuSlot = 200;
constexpr int lastNamedCommand = 280;
constexpr int lastShortcutRow = 100;

// Command number of each main-menu item: slot = menu base + item position; 0 = no command.
extern std::array<int16_t, lastMenuSlot + 1> menuSlotCommands;
// Per command: [0] its name (caption without its short-cut column, one blank at the end),
// [1] the number as number text (" 58").
extern std::array<std::array<std::string, 2>, lastNamedCommand + 1> commandNames;
// Rows 1..shortcutCount: [0] character code of the key (0 matches no key), [1] the command.
extern std::array<std::array<int16_t, 2>, lastShortcutRow + 1> shortcutKeys;
extern int16_t shortcutCount;
// The bare captions of the undo and redo items, each followed by two blanks.
extern std::string undoWord, redoWord;

// Menu slot bases.
constexpr int slotBaseFile = 0, slotBaseTekening = 20, slotBaseScherm = 40, slotBaseEditPunten = 60,
              slotBaseEditLijnen = 80, slotBaseEditSelectie = 100, slotBaseComplex = 120, slotBaseExtra = 140,
              slotBaseText = 160;

} // namespace commands
