// The row-capacity warning every part of the program gives when the drawing or the overlay
// nears its row capacity. For now it keeps the warnings given; the Info window, the beep and
// the modal message follow with the start-up dialogs.
#pragma once

#include <cstdint>
#include <vector>

namespace startup {

struct PointLimitWarning {
    int16_t kind;    // 1 and 11 the drawing, 2 and 12 the overlay; 10 and up: no pause first
    int16_t context; // which modal message follows (0 none)
    int32_t count;   // the row count reported to the user
};

// The warnings given since the last reset, oldest first.
extern std::vector<PointLimitWarning> pointLimitWarnings;

void resetPointLimit();

// Warns about the row capacity; changes no rows, and the caller carries on.
void reportPointLimit(int16_t kind, int16_t context, int32_t count);

} // namespace startup
