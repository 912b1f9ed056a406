#include "store/workarea.h"

namespace store {

int32_t recomputeWorkAreaSizeCalls = 0;

void resetWorkArea() { recomputeWorkAreaSizeCalls = 0; }

void recomputeWorkAreaSize() { ++recomputeWorkAreaSizeCalls; }

} // namespace store
