// The desktop's colours for windows and their text, as pictures that follow the system's look
// draw with them (the open dialog's thumbnail). Colours as Longs (red + 256 * green + 65536 * blue).
#pragma once

#include <cstdint>

namespace platform {

// The background of text and list boxes; white without a desktop.
int32_t systemWindowColour();
// The text on that background; black without a desktop.
int32_t systemWindowTextColour();

} // namespace platform
