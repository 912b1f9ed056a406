// The curve lists of the fitting (stretchfit.h): fittedPoints entries 1 to n, the first and the
// last a position (tenths of a scan-bitmap pixel), between them knots (contour point index,
// tenths: 5 between the point and the next one, 0 on the point). The knots are placed on the
// contour, the points pulled towards a smooth line in four passes and thinned after the second
// and the third. All of it in place in fittedPoints; an open list's end points never move.
#pragma once

#include <cstdint>

namespace trace {

// Entry i of the curve list (1 based); the list grows as entries are put past its end, so a
// long stretch never runs over it.
void putFitted(int32_t i, float x, float y);
// Entry i, which the list holds.
struct FittedPoint;
FittedPoint& fittedAt(int32_t i);

// The turn at c between the previous point pv and the next point nx, in 1/573 radian: the
// difference of the two slopes' angles (a difference of 0 in x counting as 0.0001), brought
// into -1500..1500 by half turns.
int32_t turnAngle(const FittedPoint& pv, const FittedPoint& c, const FittedPoint& nx);

// Knots 2 to n - 1 become positions on the contour, moved towards the middle between their
// neighbour knots; entry n - 1 lands exactly on its contour point. Fewer than 3 entries: nothing.
void fitSegmentConstants(int32_t n);
// The four smoothing passes with the two thinnings between them; n shrinks by the entries
// dropped. A closed list (first and last entry equal) has its closing point averaged after the
// third pass.
void fitSegmentCurve(int32_t& n);
// Drops points that lie close to the next one where the curve hardly turns (never two
// neighbours, never entries 1, 2, n - 2 to n); lists of fewer than 5 entries stay.
void fitSegmentStep(int32_t& n);

} // namespace trace
