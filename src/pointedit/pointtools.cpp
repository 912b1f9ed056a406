/*
 * Logs each measuring call and answers it from a preset report.
 */
#include "pointedit/pointtools.h"

namespace pointedit {

std::vector<std::string> pointToolCalls;
int16_t measureDistanceReport = 0;

void resetPointTools() {
    pointToolCalls.clear();
    measureDistanceReport = 0;
}

void measureDistance(int16_t& result) {
    pointToolCalls.push_back("measureDistance()");
    // Callers must initialise result themselves, since a zero report writes nothing.
    if (measureDistanceReport != 0) result = measureDistanceReport;
}

} // namespace pointedit
