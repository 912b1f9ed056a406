// The rubber-band rectangle that the corner drags and window drags leave for the tools that
// called them; the work-area shift also carries its amounts in it.
#pragma once

namespace commands {

// Canvas pixels, x right, y down, as the drags leave it; the work-area shift puts its amounts
// in drawing units into x1 and y1.
struct WindowRect {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};
extern WindowRect windowRect;

void resetRubberBand();

} // namespace commands
