// The EPS and AI export's path writer. For now it records the moves it is handed (in points);
// the PostScript it writes comes with the EPS/AI export.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plot {

struct EpsPathCall {
    std::string word;
    double x, y;
};
extern std::vector<EpsPathCall> epsPathCalls;

// How the paths are painted: "s" stroked, "f" filled; and the longest path and the segment count
// of the path being written, both counted from 0 by each export.
extern std::string epsPaintOperator;
extern int32_t epsLongestPath, epsPathSegments;

void resetEpsOutput();

// word: the pen-up or pen-down mnemonic or "cc1" .. "cc3"; (x, y) in points.
void writeEpsPath(const std::string& word, double x, double y);

} // namespace plot
