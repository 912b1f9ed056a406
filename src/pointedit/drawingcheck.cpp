/*
 * Counts calls to checkDrawing, which leaves its argument and the drawing untouched.
 */
#include "pointedit/drawingcheck.h"

namespace pointedit {

int32_t checkDrawingCalls = 0;

void resetDrawingCheck() {
    checkDrawingCalls = 0;
}

void checkDrawing(int32_t& /*lastReportedRow*/) {
    ++checkDrawingCalls;
}

} // namespace pointedit
