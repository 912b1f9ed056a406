// Helpers for tests that put a segment straight into the segment buffer and read the moves the
// path walker sent to the plotter filter.
#pragma once

#include "plot/cutpathfilter.h"
#include "store/segmentbuffer.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace qmtest {

// Slots 0..n of segmentBuf as given, curType and curCount to match.
inline void loadSegment(int16_t type, const std::vector<store::Row>& points) {
    for (size_t i = 0; i < points.size(); ++i)
        store::segmentBuf.at(static_cast<int>(i)) = points[i];
    store::curType = type;
    store::curCount = static_cast<int16_t>(points.size()) - 1;
}

struct ExpectedMove {
    std::string word;
    double x, y;
};

inline std::vector<ExpectedMove> recordedMoves() {
    std::vector<ExpectedMove> out;
    for (const plot::PlotterMove& m : plot::recordedPlotterMoves)
        out.push_back({m.word, m.x, m.y});
    return out;
}

inline bool operator==(const ExpectedMove& a, const ExpectedMove& b) {
    return a.word == b.word && a.x == b.x && a.y == b.y;
}

inline std::ostream& operator<<(std::ostream& os, const ExpectedMove& m) {
    return os << m.word << "(" << m.x << ", " << m.y << ")";
}

} // namespace qmtest
