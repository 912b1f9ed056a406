// The extents accumulator: the box that measuring passes grow around what they measure, the
// capture buffer that walked curve points collect in before they are folded into it, and the
// measuring passes over the drawing, the overlay and the bitmap overlay.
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
// and captureCount to 0. A count past the buffer raises error 9 before anything is folded.
void addCapturedExtents();

// True while the accumulator holds its empty values (nothing measured).
bool extentsEmpty();

// Measures drawingRows rows fromRow..toRow into the emptied accumulator: polylines and text
// blocks by their stored points (a text block by its four corners), curves by the points the
// path walker traces under the identity view (arcs and Beziers also by their stored points),
// figure box records not at all. A marker counting fewer than 2 or more than 301 points is
// skipped with a beep. A run from row 99 or below shows its progress in the command label.
void measureExtents(int32_t fromRow, int32_t toRow);

// Adds overlayRows rows 1..overlayEnd to the accumulator by the same rules, without emptying it.
void measureOverlayExtents();

// The extents of the drawing from row 7, of the bitmap overlay (through a frame segment that is
// appended for the pass and removed again) and of the overlay.
void measureAllExtents();

} // namespace store
