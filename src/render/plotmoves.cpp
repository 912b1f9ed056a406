#include "render/plotmoves.h"

#include "platform/runtimeerror.h"
#include "render/capture.h"
#include "plot/cutpathfilter.h"

#include <cmath>

namespace plot {

int16_t plottingActive = 0;
int16_t captureMode = 0;
PlotSink plotSink = &filterPlotterMove;

void resetPlotMoves() {
    plottingActive = 0;
    captureMode = 0;
    plotSink = &filterPlotterMove;
}

void emitMove(PlotCommand& word, double x, double y) {
    // A point that is not a finite number (from a damaged file, or a curve whose arithmetic
    // overflowed) would reach the plotter or the captured rows as garbage.
    if (!std::isfinite(x) || !std::isfinite(y)) platform::raiseError(platform::errOverflow);
    if (captureMode <= 0)
        plotSink(word, x, y);
    else
        capturePoint(word, x, y);
}

} // namespace plot
