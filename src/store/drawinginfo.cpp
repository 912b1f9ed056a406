#include "store/drawinginfo.h"

namespace store {

float unitCm = 0.1f;
float workAreaLength = 786.0f;
float workAreaWidth = 563.0f;

void resetDrawingInfo() {
    unitCm = 0.1f;
    workAreaLength = 786.0f;
    workAreaWidth = 563.0f;
}

} // namespace store
