// The cut-path filter between the move sink and the knife compensation, and the point state it
// shares with the point capture (a capture never runs while a plot runs).
#pragma once

#include "plot/plotmoves.h"

#include <vector>

namespace plot {

// The last point passed on (the capture: the last point stored), the previous input point that
// directions are measured from, and the direction of the last passed move (radians).
extern float lastPlotX, lastPlotY;
extern float prevMoveX, prevMoveY;
extern float lastSegmentAngle;

// Until the plot engine's filter stands here, the moves that reach it are recorded in order.
struct PlotterMove {
    PlotCommand word;
    double x, y;
};
extern std::vector<PlotterMove> recordedPlotterMoves;

void resetCutPathFilter();

// (x, y) in drawing units, y upward.
void filterPlotterMove(PlotCommand& word, double x, double y);

} // namespace plot
