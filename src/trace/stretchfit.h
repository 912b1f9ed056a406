// The fitting of one stretch of a contour (corner k to corner k + 1 of contourCorners, the points
// between them smoothed, their turns refined) into the drawing: where the pixel staircase is
// regular (its steps all one way, its runs within a factor of two of each other) and longer than
// straightThreshold points, a straight line; everything else as knots of a curve list
// (curvelist.h), knotSpacing points apart on curved parts. A curve meets the line after it on
// the line's first point and the line before it on its last point, which are laid onto the line.
// The stretch's turns are rewritten (steps marked +10 and -10) while it is fitted.
#pragma once

#include <cstdint>

namespace trace {

// Where the fitting has the knots of a curve list placed on the contour: fitSegmentConstants
// (curvelist.h) unless a test puts a recorder of the lists in its place; the reset puts it back.
using KnotPlacer = void (*)(int32_t n);
extern KnotPlacer knotPlacer;

void resetStretchFit();

// Fits stretch k; the output may set vectoriseAbort (a full drawing), which ends the stretch.
void fitSegments(int32_t stretch);

// Lays two points onto a straight run of b points. Mode 1, the end of a curve running into a line
// from point i toward point q: A = (2 P[i - 3] + P[i - 2]) / 3, D = (P[q] - A) / b, P[i] = A + 3 D,
// P[i - 1] = A + 2.2 D. Mode 2, the start of a curve after a line ending at i that came from q:
// A = (2 P[i + 2] + P[i + 3]) / 3, D = (P[q] - A) / b, P[i] = A + 3 D, P[i + 1] = A + 1.4 D. Each
// to the nearest whole tenth.
void adjustSegmentEnd(int16_t mode, int32_t i, int32_t q, int32_t b);

} // namespace trace
