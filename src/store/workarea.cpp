/*
 * Holds the plate's size and margin as shared globals and draws its outline into the drawing
 * table. writeOutlineRows works from its arguments and leaves those globals alone.
 */
#include "store/workarea.h"

#include "store/drawingrows.h"

#include <vector>

namespace store {

float workAreaLength = 786.0f;
float workAreaWidth = 563.0f;
float workAreaMargin = 0.2f;
int32_t recomputeWorkAreaSizeCalls = 0;
std::vector<WorkAreaFitCall> workAreaFitCalls;

void resetWorkArea() {
    workAreaFitCalls.clear();
    workAreaLength = 786.0f;
    workAreaWidth = 563.0f;
    workAreaMargin = 0.2f;
    recomputeWorkAreaSizeCalls = 0;
}

namespace {

constexpr float plateCorner = 0.1f; // the outline's lower-left corner, in x and in y

} // namespace

// Row 1 is the marker with its count of 5 points; row 6 repeats row 2 to close the rectangle.
// Length 786 with extra 0.1 puts the right edge at 786.1.
void writeOutlineRows(float length, float width, float extra) {
    checkRowRange(1, 6);
    drawingRows[1] = Row{-2.0f, 5.0f};
    drawingRows[2] = Row{plateCorner, plateCorner};
    drawingRows[3] = Row{length + extra, plateCorner};
    drawingRows[4] = Row{length + extra, width + extra};
    drawingRows[5] = Row{plateCorner, width + extra};
    drawingRows[6] = Row{plateCorner, plateCorner};
}

} // namespace store
