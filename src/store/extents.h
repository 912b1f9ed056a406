// The extents accumulator: the box that measuring passes grow around what they measure, the
// capture buffer that walked curve points collect in before they are folded into it. The
// measuring passes that fill it are render/extentsmeasure.h.
#pragma once

#include "store/drawingrows.h"

#include <array>
#include <cstdint>

namespace store {

// Drawing units; empty: minima 8000, maxima -5000.
extern float extMinX, extMinY, extMaxX, extMaxY;

// Slots 0..350 in drawing units; captureCount is the number of points held (in the window-cut
// capture: the next drawingRows row to write).
constexpr int32_t captureBufLast = 350;
extern std::array<Row, captureBufLast + 1> captureBuf;
extern int32_t captureCount;

// Empties the accumulator and the capture buffer.
void resetExtents();

// Widens the accumulator by captureBuf slots 0..captureCount - 1, sets those slots to (0, 0)
// and captureCount to 0; into an empty accumulator the first point sets all four values. A
// count past the buffer raises error 9 before anything is folded.
void addCapturedExtents();

// True while the accumulator holds its empty values (nothing measured).
bool extentsEmpty();

} // namespace store
