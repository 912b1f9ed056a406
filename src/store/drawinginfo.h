// The drawing's own values beside its rows: its comment, the centimetres per
// drawing unit and the size of its work area (the plate).
#pragma once

#include <array>
#include <string>

namespace store {

extern std::array<std::string, 2> drawingComment; // first and second part
extern float unitCm;                              // centimetres per drawing unit
extern float workAreaLength;                      // plate along x, drawing units
extern float workAreaWidth;                       // plate along y, drawing units

// The values of a new drawing on the standard plate.
void resetDrawingInfo();

} // namespace store
