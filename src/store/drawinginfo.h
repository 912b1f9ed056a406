// The drawing's own values beside its rows: the centimetres per drawing unit and the size of
// its work area (the plate).
#pragma once

namespace store {

extern float unitCm;         // centimetres per drawing unit
extern float workAreaLength; // plate along x, drawing units
extern float workAreaWidth;  // plate along y, drawing units

// The values of a new drawing on the standard plate.
void resetDrawingInfo();

} // namespace store
