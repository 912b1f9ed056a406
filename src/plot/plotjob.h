#include "shared/plottervalues.h"
// The plot job: the Plot command, the preparation of a plot (tolerances, panel rows and columns,
// which dialog comes next), the job that cuts the chosen panels in copies into the output
// channel, the walk over the figures of one panel, the panel division on the canvas and the
// reset that gives the window back after a plot.
//
// Panels: a drawing wider than the plotter is cut in panel rows across y, overlapping by
// `overlap` millimetres; within a row a drawing longer than the plotter is cut in columns along
// x. panelId = 100 x row + column; a drawing that fits is panel 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plot {

// The row the figure walk starts at: 0, or 6 when the work-area outline is not cut.
extern int16_t plotStartRow;
// The panel-row overlap in plotter steps (resolution x overlap / 10, halves to even).
extern int32_t overlapSteps;
// Panel rows the drawing needs (1 when it is not wider than the plotter).
extern int16_t panelCount;
// The panel row to cut: -1 not chosen yet (the panel dialog asks), 0 no rows, 1.. that row.
extern int16_t chosenPanel;
// 1: the panel's top and bottom border lines are cut too.
extern int16_t panelEdgeLines;
// The panel being cut.
extern int16_t panelId;

// The settings a plot was prepared with, one entry per preparePlot.
struct PlotJobCall {
    std::string path;
    int16_t copies = 0, startRow = 0;
    int16_t diskPlot = 0, skipplot = 0, plotkaderuit = 0, mescorr = 0, penlift = 0, plotterResolution = 0;
    float panelSizeX = 0, panelSizeY = 0;
    std::string plotterName, plotterInitBlock, thisPlotDevice;
    std::string epsPaintOperator;
};
extern std::vector<PlotJobCall> preparedPlots;

void resetPlotJob();

// Menu command 49: with something to plot, ends the selection and the edit tool, shows the
// drawing fitted in colour view with the test-plot outline and opens the plot dialog, locking
// the menus until resetAfterPlot. Without anything to plot it only resets.
void startPlotCommand();
// Derives the tolerances and the overlap, refuses a panel set-up the arithmetic cannot use, and
// then shows the panel dialog, asks for the plot file's name or runs the job. path: the export
// file's path, empty from the plot dialog.
void preparePlot(std::string path);
// Opens the output, cuts the copies and the panels of the chosen row, finishes the channel (or
// closes it after an abort or a failure, which are reported) and shows the closing message.
void runPlotJob(std::string path);
// Hides the plot dialogs, gives the main window back with output mode 0, one copy and colour
// view, redraws and unlocks the menus.
void resetAfterPlot();

// The plot dialog's run to the end and back: on the spooler or a port, the plotter travels with
// the knife up in a zigzag of 1 cm steps to the end of the work area (5 steps short of the
// plotter's length when that is shorter) and straight back to the origin; nothing is cut and
// no end sequence is sent. Other outputs send nothing; the command label is emptied.
void runToEndAndBack();

// One walk over the drawing's figures for the panel being cut: each segment or text block is
// drawn on the canvas and then traced into the plot engine; with multiplot above 1 each figure
// is cut that many times before the next. Esc asks whether to go on.
void plotFiguresOfPanel();
// 1 draws the plotter lengths and panel rows as dashed lines and shows the panel labels; any
// other mode paints the same lines white and hides the labels.
void drawPanelDivision(int16_t mode);

// The canvas view and the preview view trade places: the offsets become whole pixels in the
// preview slots.
void exchangeViews();
// The views exchanged for a scope, and back however it is left.
class ViewsExchanged {
  public:
    ViewsExchanged() { exchangeViews(); }
    ~ViewsExchanged() { exchangeViews(); }
    ViewsExchanged(const ViewsExchanged&) = delete;
    ViewsExchanged& operator=(const ViewsExchanged&) = delete;
};

// The closing message's duration: above 2 seconds whole seconds, else hundredths, with the
// number text's leading blank and " sec." (" 1.23 sec.").
std::string plotDurationText(double seconds);

} // namespace plot
