// The seed points from which the colour view fills glyphs and figures: one seed laid inside
// each corner of an outline, in canvas pixels, and the edge directions the corner seeds are
// laid between (shared with the figure fill and the turning sum of a figure).
#pragma once

#include "store/drawingrows.h"

#include <array>
#include <cstdint>

namespace text {

struct SeedPoint {
    float x = 0.0f; // canvas pixels
    float y = 0.0f;
};

constexpr int32_t glyphOffsetLast = 500;
extern std::array<SeedPoint, glyphOffsetLast + 1> glyphOffsetPoints;
extern int16_t glyphOffsetCount; // seeds in use, at most 500

// Bearings of the last edge seen and of the first edge of an outline (radians from +y toward
// +x, as plot::directionAngleSigned gives them). 999: no edge yet; 990: the last edge was too
// short to have a direction; any value of 900 or more: no direction.
constexpr float noEdgeYet = 999.0f;
constexpr float edgeTooShort = 990.0f;
constexpr float noDirection = 900.0f;
extern float previousEdgeAngle;
extern float firstEdgeAngle;

void resetGlyphOffsets();

// Appends a seed; one laid while 500 are held is dropped.
void addSeedPoint(float x, float y);

// Seeds along the edge p -> q of the given length (pixels, |dx| + |dy|), one every 20 pixels or
// so (none for an edge shorter than 30), each moved size pixels (at most one in x and in y) to
// the left of direction angle as seen. They take the last places when fewer are free.
void addEdgeSeeds(const store::Row& p, const store::Row& q, double length, float angle, float size);

// Seeds along the edges of the arc or Bezier in segmentBuf that meet at point index: the first
// (point 0 to index, direction previousEdgeAngle), then the second (index to the last point,
// direction angle) when it is at least 50 pixels long.
void addEdgeOffsetPoints(int16_t index, float angle, float size);

// Lays the seed of the corner at point index of segmentBuf (canvas pixels) between the previous
// edge (direction previousEdgeAngle) and the next edge (direction angle, length pixels measured
// as |dx| + |dy|): size pixels (at most one in x and in y) from the corner along the bisector,
// on the left of the direction of travel as seen. Sharp turns to the left get no seed. An arc
// of three or four points or a Bezier (code -3) turning left at its point 2 into an edge longer
// than 50 pixels gets seeds along its edges first (addEdgeOffsetPoints).
void addSegmentOffsetPoints(int32_t length, int16_t index, float angle, float size);

} // namespace text
