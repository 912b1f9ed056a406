// Whether the overlay drawing is shown on the canvas.
#pragma once

#include <cstdint>

namespace store {

extern int16_t overlayVisible; // 1 when the overlay is drawn

void resetOverlayState();

} // namespace store
