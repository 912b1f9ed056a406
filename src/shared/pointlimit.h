// The row-capacity warning every part of the program gives when the drawing or the overlay
// reaches or nears its row capacity: the warning goes into the Info window with a beep every
// time, and at most once in five seconds a modal message chosen by the caller's context stops
// the user.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace startup {

struct PointLimitWarning {
    int16_t kind;    // 1 and 11 the drawing, 2 and 12 the overlay; 10 and up: no pause first
    int16_t context; // which modal message follows (0 none)
    int32_t count;   // the row count reported to the user
};

// The warnings given since the last reset, oldest first.
extern std::vector<PointLimitWarning> pointLimitWarnings;
// The monotonic clock (seconds) when the last modal message was shown; none yet at start.
extern std::optional<double> lastPointWarningTime;
// The pause before the modal message of kinds below 10, in tenths of a second: 20. Tests make
// it shorter; the reset leaves it as they set it.
extern float pointLimitPauseTenths;

void resetPointLimit();

// Warns about the row capacity; changes no rows, and the caller carries on.
void reportPointLimit(int16_t kind, int16_t context, int32_t count);

} // namespace startup
