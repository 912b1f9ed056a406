#include "pointedit/pointtools.h"

#include "commands/inputstate.h"
#include "platform/dialogs.h"
#include "store/segmentbuffer.h"

namespace pointedit {

std::vector<std::string> pointToolCalls;
NearestPointAnswer nearestPointAnswer;
int16_t measureDistanceReport = 0;

void resetPointTools() {
    pointToolCalls.clear();
    nearestPointAnswer = NearestPointAnswer{};
    measureDistanceReport = 0;
}

void pointEditor() {
    pointToolCalls.push_back("pointEditor(" + std::to_string(commands::lastKeyCode) + ")");
}

void newLineTool(int16_t mode) {
    pointToolCalls.push_back("newLineTool(" + std::to_string(mode) + ")");
}

void pickNearestPoint(int16_t mode) {
    pointToolCalls.push_back("pickNearestPoint(" + std::to_string(mode) + ")");
    constexpr int16_t nothingCurrent = 27;
    if (!nearestPointAnswer.found) {
        store::curType = nothingCurrent;
        platform::beep();
        return;
    }
    store::curRow = nearestPointAnswer.row;
    store::curPoint = nearestPointAnswer.point;
    store::curType = -2;
}

void measureDistance(int16_t& result) {
    pointToolCalls.push_back("measureDistance()");
    if (measureDistanceReport != 0) result = measureDistanceReport;
}

} // namespace pointedit
