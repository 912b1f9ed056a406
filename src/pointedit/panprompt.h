// Two small services of the interactive tools: the question whether to pan to a point that lies
// off the canvas, and the width and height of a drag in the selection labels.
#pragma once

#include <cstdint>

namespace pointedit {

// Answers for a new current point (x, y) in canvas pixels; direction comes in 1 after a step
// forward, anything else after a step back. Out: 0 on the canvas (edges included, nothing is
// asked); else the answer to the question: 101 the "+" key, 99 the "-" key, 100 the first
// button (named after the direction just stepped), 1 the second button or Esc.
void panPrompt(float x, float y, int16_t& direction);

// The drag from (x1, y1) to (x2, y2) in canvas pixels as width x2 - x1 and height y1 - y2
// (upward positive) in the display unit, in selXlabel and selYlabel.
void showDeltaLabels(float x1, float x2, float y1, float y2);

} // namespace pointedit
