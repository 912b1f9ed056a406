// The work area (the plate) around the drawing: its size, as the outline in rows 1 to 6 draws
// it, and the margin kept around the figures when it is fitted to them. The tight fit for now
// only counts its calls; the extents code completes it.
#pragma once

#include <cstdint>

namespace store {

extern float workAreaLength; // L, along x, drawing units
extern float workAreaWidth;  // W, along y, drawing units
extern float workAreaMargin; // centimetres
extern int32_t recomputeWorkAreaSizeCalls;

void resetWorkArea();

// The tight fit: plate = the drawing's extents plus the margin, drawing moved to the margin.
void recomputeWorkAreaSize();

} // namespace store
