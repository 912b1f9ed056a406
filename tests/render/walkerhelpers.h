// Helpers for tests that put a segment straight into the segment buffer and read the moves the
// path walker sent to the plot sink, where a recorder stands in for the cut-path filter.
#pragma once

#include "render/plotmoves.h"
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

// The moves that reached the plot sink, in order.
struct PlotterMove {
    plot::PlotCommand word;
    double x, y;
};
inline std::vector<PlotterMove> recordedPlotterMoves;

inline void recordPlotterMove(plot::PlotCommand& word, double x, double y) { recordedPlotterMoves.push_back({word, x, y}); }

// Points the plot sink at the recorder, with nothing recorded yet (the module reset puts the
// filter back).
inline void recordPlotterMoves() {
    recordedPlotterMoves.clear();
    plot::plotSink = recordPlotterMove;
}

struct ExpectedMove {
    std::string word;
    double x, y;
};

inline std::vector<ExpectedMove> recordedMoves() {
    std::vector<ExpectedMove> out;
    for (const PlotterMove& m : recordedPlotterMoves)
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
