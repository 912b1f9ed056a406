#include "plot/cutpathfilter.h"

namespace plot {

float lastPlotX = 0.0f;
float lastPlotY = 0.0f;
float prevMoveX = 0.0f;
float prevMoveY = 0.0f;
float lastSegmentAngle = 0.0f;
std::vector<PlotterMove> recordedPlotterMoves;

void resetCutPathFilter() {
    lastPlotX = 0.0f;
    lastPlotY = 0.0f;
    prevMoveX = 0.0f;
    prevMoveY = 0.0f;
    lastSegmentAngle = 0.0f;
    recordedPlotterMoves.clear();
}

void filterPlotterMove(PlotCommand& word, double x, double y) {
    recordedPlotterMoves.push_back({word, x, y});
}

} // namespace plot
