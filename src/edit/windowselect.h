// Selecting the figures that lie inside a window.
#pragma once

#include <cstdint>

namespace edit {

// Selects every figure whose first point lies inside commands::windowRect (edges included) and
// whose raw rows lie strictly inside it; a figure already selected is taken out of the
// selection instead. Mode 0 first turns windowRect from canvas pixels into drawing units
// (x1, y1 the lower-left corner). At 32000 entries the message dialog says so and the scan
// stops. selectionBox is kept; selRowTotal and aantalfiguren count the change.
void selectFiguresInWindow(int16_t mode);

} // namespace edit
