// The drawing's own values beside its rows: its comment.
#pragma once

#include <array>
#include <string>

namespace store {

extern std::array<std::string, 2> drawingComment; // first and second part

// The values of a new drawing on the standard plate.
void resetDrawingInfo();

} // namespace store
