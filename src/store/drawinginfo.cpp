#include "store/drawinginfo.h"

namespace store {

std::array<std::string, 2> drawingComment;
float unitCm = 0.1f;
float workAreaLength = 786.0f;
float workAreaWidth = 563.0f;

void resetDrawingInfo() {
    drawingComment = {};
    unitCm = 0.1f;
    workAreaLength = 786.0f;
    workAreaWidth = 563.0f;
}

} // namespace store
