#include "pointedit/pointtools.h"

#include "commands/inputstate.h"

namespace pointedit {

std::vector<std::string> pointToolCalls;
int16_t measureDistanceReport = 0;

void resetPointTools() {
    pointToolCalls.clear();
    measureDistanceReport = 0;
}

void pointEditor() {
    pointToolCalls.push_back("pointEditor(" + std::to_string(commands::lastKeyCode) + ")");
}

void measureDistance(int16_t& result) {
    pointToolCalls.push_back("measureDistance()");
    if (measureDistanceReport != 0) result = measureDistanceReport;
}

} // namespace pointedit
