// The work area (the plate) around the drawing: its size, as the outline in rows 1 to 6 draws
// it, and the margin kept around the figures. Growing and shifting it after an edit, the tight
// fit and the shift of the whole drawing are render/workareafit.h.
#pragma once

#include <cstdint>
#include <vector>

namespace store {

extern float workAreaLength;               // L, along x, drawing units
extern float workAreaWidth;                // W, along y, drawing units
extern float workAreaMargin;               // centimetres
extern int32_t recomputeWorkAreaSizeCalls; // tight fits since the last reset

void resetWorkArea();

// The outline in rows 1..6: the plate from (0.1, 0.1) to (length + extra, width + extra). A new
// drawing and the growth step lay it with extra 0, the shift and the tight fit with extra 0.1.
void writeOutlineRows(float length, float width, float extra);

// Each fit (render/workareafit.h) as it was asked for, oldest first (for the debug window and tests).
struct WorkAreaFitCall {
    int32_t fromRow;
    int32_t toRow;
    int16_t redrawFlag;
};
extern std::vector<WorkAreaFitCall> workAreaFitCalls;

} // namespace store
