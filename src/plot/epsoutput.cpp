#include "plot/epsoutput.h"

namespace plot {

std::vector<EpsPathCall> epsPathCalls;
std::string epsPaintOperator = "s";
int32_t epsLongestPath = 0, epsPathSegments = 0;

void resetEpsOutput() {
    epsPathCalls.clear();
    epsPaintOperator = "s";
    epsLongestPath = 0;
    epsPathSegments = 0;
}

void writeEpsPath(const std::string& word, double x, double y) { epsPathCalls.push_back({word, x, y}); }

} // namespace plot
