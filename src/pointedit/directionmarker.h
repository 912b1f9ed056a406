// The arrow beside the point editor's current point: which way the line runs there, a small
// circle when the point is a line end, and the point's distance from a reference point in the
// selection labels.
#pragma once

#include <cstdint>

namespace pointedit {

// The end circle's flag: markerX carries this much extra when the current point is the first or
// the last point of its line.
constexpr int16_t lineEndMarkerFlag = 5000;

// For point curPoint of segmentBuf: the marker 40 pixels right of and above the point (left of
// it near the right edge, below it near the top), and the arrow along the step into the point
// (out of it at point 0), 16 pixels straight or 12 by 12 diagonal. The labels show the point
// minus (refX, refY) in the display unit, upward positive; a zero step gives no arrow and empty
// labels.
void computeDirectionMarker(float refX, float refY, int16_t& markerX, int16_t& markerY, int16_t& dirX,
                            int16_t& dirY);

// Draws the marker in the canvas's present draw mode (XOR while the editor runs, so drawing it
// twice takes it away).
void drawDirectionMarker(int16_t markerX, int16_t markerY, int16_t dirX, int16_t dirY);

} // namespace pointedit
