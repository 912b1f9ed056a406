/*
 * Hands each plot move to the current sink, or to the capture routine instead while captureMode is
 * above 0.
 */
#include "plot/plotmoves.h"

#include "plot/capture.h"
#include "plot/cutpathfilter.h"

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
    if (captureMode <= 0)
        plotSink(word, x, y);
    else
        capturePoint(word, x, y);
}

} // namespace plot
