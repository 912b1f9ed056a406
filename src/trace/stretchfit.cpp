#include "trace/stretchfit.h"

#include "trace/scanform.h"

namespace trace {

std::vector<HandedStretch> handedStretches;
int32_t stopAfterStretches = 0;

void resetStretchFit() {
    handedStretches.clear();
    stopAfterStretches = 0;
}

void fitSegments(int32_t stretch) {
    HandedStretch h;
    h.stretch = stretch;
    h.firstCorner = contourCorners.at(static_cast<size_t>(stretch));
    h.lastCorner = contourCorners.at(static_cast<size_t>(stretch) + 1);
    for (int32_t k = h.firstCorner; k <= h.lastCorner; ++k)
        h.points.push_back(contourPoints.at(static_cast<size_t>(k)));
    handedStretches.push_back(std::move(h));
    if (stopAfterStretches != 0 && static_cast<int32_t>(handedStretches.size()) >= stopAfterStretches)
        vectoriseAbort = 1;
}

} // namespace trace
