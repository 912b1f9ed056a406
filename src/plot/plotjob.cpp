#include "plot/plotjob.h"

#include "commands/commandrunner.h"
#include "commands/mainwindowstate.h"
#include "files/outfiledialog.h"
#include "platform/canvas.h"
#include "plot/epsoutput.h"
#include "plot/plotdialog.h"
#include "plot/plotmoves.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "render/redraw.h"
#include "render/view.h"

namespace plot {

int16_t plotStartRow = 0;
std::vector<PlotJobCall> plotJobCalls;
int32_t resetAfterPlotCalls = 0;

namespace {

constexpr int16_t colourView = 10;

void record(const char* routine, int16_t copies, int16_t mode, int16_t startRow, const std::string& path) {
    plotJobCalls.push_back({.routine = routine,
                            .copies = copies,
                            .mode = mode,
                            .startRow = startRow,
                            .path = path,
                            .diskPlot = DISKPLOT,
                            .skipplot = skipplot,
                            .plotkaderuit = plotkaderuit,
                            .mescorr = mescorr,
                            .penlift = penlift,
                            .plotterResolution = plotterResolution,
                            .panelSizeX = panelSizeX,
                            .panelSizeY = panelSizeY,
                            .plotterName = plotterName,
                            .plotterInitBlock = plotterInitBlock,
                            .thisPlotDevice = THISPLOTDEVICE,
                            .epsPaintOperator = epsPaintOperator});
}

bool isExportMode(int16_t mode) {
    return mode == diskPlotEpsExport || mode == 4 || mode == 7;
}

} // namespace

void resetPlotJob() {
    plotStartRow = 0;
    plotJobCalls.clear();
    resetAfterPlotCalls = 0;
}

void startPlotCommand() {
    record("startPlotCommand", 0, 0, 0, "");
    resetAfterPlot();
}

void preparePlot(int16_t copies, int16_t mode, int16_t startRow, const std::string& path) {
    record("preparePlot", copies, mode, startRow, path);
    if (isExportMode(DISKPLOT)) runPlotJob(copies, mode, startRow, path);
}

void runPlotJob(int16_t copies, int16_t mode, int16_t startRow, const std::string& path) {
    record("runPlotJob", copies, mode, startRow, path);
    resetAfterPlot();
}

void resetAfterPlot() {
    ++resetAfterPlotCalls;
    files::outfileform::hide();
    plotform.visible = false;
    plottingActive = 0;
    commands::setMainWindowEnabled(true);
    DISKPLOT = 0;
    plotCopies = 1;
    render::viewMode = colourView;
    platform::tekening.drawMode = platform::drawModeCopyPen;
    render::redrawCanvas();
    commands::lastCommand = 0;
}

void drawPanelDivision(int16_t mode) {
    record("drawPanelDivision", 0, mode, 0, "");
}

} // namespace plot
