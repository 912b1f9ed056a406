#include "commands/palette.h"

namespace commands {

int32_t currentColour = noColour;
int32_t ownColour = noColour;
ControlState pipetkleurbox = [] {
    ControlState c;
    c.visible = false;
    return c;
}();

void resetPalette() {
    currentColour = noColour;
    ownColour = noColour;
    pipetkleurbox = ControlState{};
    pipetkleurbox.visible = false;
}

} // namespace commands
