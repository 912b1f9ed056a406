// The work area (the plate) around the drawing: its size, as the outline in rows 1 to 6 draws
// it, and the margin kept around the figures when it is fitted to them.
#pragma once

namespace store {

extern float workAreaLength; // L, along x, drawing units
extern float workAreaWidth;  // W, along y, drawing units
extern float workAreaMargin; // centimetres

void resetWorkArea();

} // namespace store
