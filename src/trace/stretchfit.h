// The fitting of one stretch of a contour (corner i to corner i + 1 of contourCorners, the points
// between them smoothed, their turns refined) into straight lines and curves in the drawing.
// Stand-in until the fitting is built: it records each stretch it is handed and writes nothing;
// a test can have it stop the run after some stretches, as a full drawing does.
#pragma once

#include "trace/contourtrace.h"

#include <cstdint>
#include <vector>

namespace trace {

struct HandedStretch {
    int32_t stretch = 0;
    int32_t firstCorner = 0, lastCorner = 0; // indices in contourPoints
    std::vector<ContourPoint> points;        // firstCorner to lastCorner
};
extern std::vector<HandedStretch> handedStretches;
// When not 0: vectoriseAbort becomes 1 once this many stretches were handed.
extern int32_t stopAfterStretches;

void resetStretchFit();

void fitSegments(int32_t stretch);

} // namespace trace
