// The EPS and AI export's path writer. For now it records the moves it is handed (in points);
// the PostScript it writes comes with the EPS/AI export.
#pragma once

#include <string>
#include <vector>

namespace plot {

struct EpsPathCall {
    std::string word;
    double x, y;
};
extern std::vector<EpsPathCall> epsPathCalls;

void resetEpsOutput();

// word: the pen-up or pen-down mnemonic or "cc1" .. "cc3"; (x, y) in points.
void writeEpsPath(const std::string& word, double x, double y);

} // namespace plot
