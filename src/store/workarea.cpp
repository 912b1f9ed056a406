#include "store/workarea.h"

namespace store {

float workAreaLength = 786.0f;
float workAreaWidth = 563.0f;
float workAreaMargin = 0.2f;
int32_t recomputeWorkAreaSizeCalls = 0;

void resetWorkArea() {
    workAreaLength = 786.0f;
    workAreaWidth = 563.0f;
    workAreaMargin = 0.2f;
    recomputeWorkAreaSizeCalls = 0;
}

void recomputeWorkAreaSize() { ++recomputeWorkAreaSizeCalls; }

} // namespace store
