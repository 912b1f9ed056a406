#include "plot/epsoutput.h"

namespace plot {

std::vector<EpsPathCall> epsPathCalls;

void resetEpsOutput() { epsPathCalls.clear(); }

void writeEpsPath(const std::string& word, double x, double y) { epsPathCalls.push_back({word, x, y}); }

} // namespace plot
