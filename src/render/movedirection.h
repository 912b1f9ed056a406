// The direction of a straight move, as a bearing from the +y axis toward +x: the plot engine
// compares successive moves by it, and the figure paths and text code measure edges with it.
#pragma once

namespace plot {

// From (x1, y1) to (x2, y2): -pi/2 (exclusive) up to 3pi/2; a move of length 0 gives 0.
void directionAngle(float x1, float y1, float x2, float y2, float& angle);
// The same bearing folded into -pi up to pi; a move of length 0 gives 0.
void directionAngleSigned(float x1, float y1, float x2, float y2, float& angle);

} // namespace plot
