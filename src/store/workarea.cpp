#include "store/workarea.h"

namespace store {

float workAreaLength = 0.0f;
float workAreaWidth = 0.0f;
float workAreaMargin = 0.2f;

void resetWorkArea() {
    workAreaLength = workAreaWidth = 0.0f;
    workAreaMargin = 0.2f;
}

} // namespace store
