// The second step of the vectoriser, once per traced contour (contourtrace.h): the change of
// direction at every point, half-pixel shifts at sharp turns, the repair and refinement of the
// turns so that pixel staircases do not count as corners, a good start for a closed contour, the
// corner list, and then, stretch by stretch (corner to corner), the smoothing of the points
// between two corners and their fitting.
#pragma once

#include <cstdint>

namespace trace {

// The fitting each stretch is handed to: fitSegments (stretchfit.h) unless a test or a benchmark
// puts another in its place; the reset puts fitSegments back.
using StretchFitter = void (*)(int32_t stretch);
extern StretchFitter stretchFitter;

void resetContourCorners();

// Turns, corners, smoothing and fitting of the contour in contourPoints (points 1 to
// contourPointCount); stops after a stretch that set vectoriseAbort.
void processContour();

// On entry count is the contour's last index; on return count is the index of its last point
// (past the old end when a closed contour got a new start), startIndex that of its first point
// and cornerCount the number of entries of contourCorners (1 to cornerCount). The corners are
// the first and the last point and every point whose refined turn is 2 or more either way.
void computeTurnsAndCorners(int32_t& count, int32_t& cornerCount, int32_t& startIndex);

// The half-pixel shift of a point at a sharp turn (its turn below -1 or above 1), towards the
// inside of the turn, by its code.
struct ContourPoint;
void shiftAtSharpTurn(ContourPoint& p);

// Two positive turns in a row around a diagonal move become one turn of 2 by moving one of the
// two points half a pixel (last: the contour's last index).
void repairDiagonalPair(int32_t i, int32_t last);

// The diagonal pair repair and the staircase refinement of the turns on points first + 1 to
// last - 1.
void refineCorners(int32_t first, int32_t last);

// Moves the inner points of stretch i (corner i to corner i + 1) part of the way towards the
// midpoint of their neighbours, smoothPasses times; the corners stay.
void smoothContour(int32_t stretch);

} // namespace trace
