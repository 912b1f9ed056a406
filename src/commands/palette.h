// The colours the palette gives: the colour the selection is painted with and the own colour
// picked up with the pipette, shown in the own-colour box. For now the state alone; the palette
// boxes come with the main window.
#pragma once

#include "commands/mainwindowstate.h"

#include <cstdint>

namespace commands {

constexpr int32_t noColour = -1;
// red + 256 * green + 65536 * blue, or noColour.
extern int32_t currentColour;
extern int32_t ownColour;
// The own-colour box: its background is the own colour; hidden while there is none.
extern ControlState pipetkleurbox;

void resetPalette();

} // namespace commands
