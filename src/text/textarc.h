// The circle on which a one-line text with an arc angle (round) is bent: its centre, radius,
// start angle and sweep for the line being laid out, and the radius that belongs to a round.
#pragma once

#include <cstdint>

namespace text {

// Set for the line being laid out when its round is not 0; read while its glyphs are placed.
extern float textArcLength;      // width of the straight line, at least 0.001
extern double textArcStartAngle; // radians
extern double textArcSweep;      // radians, negative for a text on the inside of its circle
extern double textArcRadius, textArcCentreX, textArcCentreY; // drawing units
// The arc's middle, from which the glyphs are placed: the angle halfway between its start and end,
// the circle's point there (near the text, however far away a flat arc's centre lies), and the
// start angle less the middle angle. Each is worked out on its own, so that a circle of any size
// places its glyphs as exactly as a small one.
extern double textArcMiddleAngle, textArcMiddleX, textArcMiddleY, textArcStartFromMiddle;

void resetTextArc();

// The circle for currentTextLine between its baseStart and baseEnd, with the middle point
// pushed off the chord by the round along (-rotationSin, rotationCos). Nothing when round is 0.
// Uses segmentBuf, curType and curCount.
void computeArcGeometry();

// The radius in drawing units of the arc of the given round: source 1 takes the baseline of
// record index of textLines, any other source the round and baseline of currentTextLine (index
// and round are then not read). A round of 0 gives 0. Uses segmentBuf, curType and curCount.
void radiusFromRound(int16_t source, int32_t index, float round, float& radius);
// The round whose arc over currentTextLine's baseline (baseStart to baseEnd) has the radius
// given in display units; a radius of 0 gives 0.
void roundFromRadius(float radius, float& round);

} // namespace text
