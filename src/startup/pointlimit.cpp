/*
 * Appends each reported row-capacity warning to one list in memory, which resetPointLimit empties.
 */
#include "startup/pointlimit.h"

namespace startup {

std::vector<PointLimitWarning> pointLimitWarnings;

void resetPointLimit() { pointLimitWarnings.clear(); }

void reportPointLimit(int16_t kind, int16_t context, int32_t count) {
    pointLimitWarnings.push_back({kind, context, count});
}

} // namespace startup
