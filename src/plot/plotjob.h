// The plot job as the file commands see it: preparing a plot, the plot loop, the reset after a
// plot and the panel marks. For now each call is recorded with the plot settings it met, and
// the preparation hands the export modes straight to the plot loop; the plot loop itself and
// the panel dialog follow with the plot job.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plot {

// The row the plot's walk starts at (0, or 6 after the work-area outline).
extern int16_t plotStartRow;

// One call of the plot job's entries with the settings it saw.
struct PlotJobCall {
    std::string routine; // "startPlotCommand", "preparePlot", "runPlotJob", "drawPanelDivision"
    int16_t copies = 0, mode = 0, startRow = 0;
    std::string path;
    int16_t diskPlot = 0, skipplot = 0, plotkaderuit = 0, mescorr = 0, penlift = 0, plotterResolution = 0;
    float panelSizeX = 0, panelSizeY = 0;
    std::string plotterName, plotterInitBlock, thisPlotDevice;
    std::string epsPaintOperator;
};
extern std::vector<PlotJobCall> plotJobCalls;
extern int32_t resetAfterPlotCalls;

void resetPlotJob();

// The Plot command: for now it gives the window back at once, as the plot dialog's abort does.
void startPlotCommand();
// Output modes 3, 4 and 7 (the exports) run the plot job at once.
void preparePlot(int16_t copies, int16_t mode, int16_t startRow, const std::string& path);
// Ends with resetAfterPlot.
void runPlotJob(int16_t copies, int16_t mode, int16_t startRow, const std::string& path);
// Hides the output file dialog and the plot dialog, gives the main window back, puts the output
// mode, the copy count, the view and the canvas pen back and redraws the canvas.
void resetAfterPlot();
// -1: the panel marks are erased and drawn again.
void drawPanelDivision(int16_t mode);

} // namespace plot
