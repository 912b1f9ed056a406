#include "render/plotmoves.h"

#include "platform/runtimeerror.h"
#include "render/capture.h"

#include <cmath>

namespace plot {

int16_t previewOffsetX = 0, previewOffsetY = 0;
float previewScale = 1.0f;

int16_t plottingActive = 0;
int16_t captureMode = 0;
PlotSink plotterFilter = nullptr;
PlotSink plotSink = nullptr;

void resetPlotMoves() {
    plottingActive = 0;
    captureMode = 0;
    plotSink = plotterFilter;
}

void emitMove(PlotCommand& word, double x, double y) {
    // A point that is not a finite number (from a damaged file, or a curve whose arithmetic
    // overflowed) would reach the plotter or the captured rows as garbage.
    if (!std::isfinite(x) || !std::isfinite(y)) platform::raiseError(platform::errOverflow);
    if (captureMode > 0)
        capturePoint(word, x, y);
    else if (plotSink)
        plotSink(word, x, y);
}

void emitWord(std::string_view word, double x, double y) {
    if (captureMode > 0) {
        if (!std::isfinite(x) || !std::isfinite(y)) platform::raiseError(platform::errOverflow);
        capturePoint(word, x, y);
        return;
    }
    PlotCommand w(word);
    emitMove(w, x, y);
}

} // namespace plot
