// The cut-path filter between the move sink and the knife compensation: moves turn from drawing
// units into plotter steps, repeats and short moves that barely turn are dropped (the skip-plot
// rule), and the path is clipped to the panel being cut. Its point state is shared with the
// point capture (a capture never runs while a plot runs).
#pragma once

#include "render/plotmoves.h"
#include "render/capture.h"

#include <cstdint>
#include <string>

namespace plot {

// Plotter steps per drawing unit, set when the output is opened.
extern float stepsPerUnit;
// The skip-plot rule: angle tolerance (radians), distance base and the distance under which a
// polyline vertex that barely turns is dropped (steps). The plot job derives them from skipplot.
extern float skipAngleTol, skipDistance, polylineSkipDistance;

// The panel being cut, in absolute steps; a point is inside when xStart <= x <= xEnd and
// yStart <= y <= yEnd. Everything sent on is relative to (xStart, yStart).
struct PanelWindow {
    float xEnd = 0, xStart = 0, yEnd = 0, yStart = 0;
};
extern PanelWindow panelWindow;
// 1 while the last point lies outside the panel with the pen up there, 0 inside.
extern int16_t penOutsidePanel;

// The word of the last passed move (converted), or of the last move dropped as a repeat (as it
// came, so a repeated "PDD" stays "PDD" and starts the knife's start rule).
extern std::string lastCommandWord;

void resetCutPathFilter();

// (x, y) in drawing units, y upward. "PDD" and "PDL" become "PD" in the caller's word. Hands
// what survives, panel-relative, to compensateKnife zero, one or two times.
void filterPlotterMove(PlotCommand& word, double x, double y);
// Makes filterPlotterMove the move sink's plotterFilter and plotSink; done once at start-up.
void installPlotterFilter();

// Where the straight move from (lastPlotX, lastPlotY) to (x, y), in steps, crosses the panel's
// border: entering when flag is 1, leaving when 0. Found: (cx, cy) in whole steps and flag
// toggled; not found: nothing changes.
void clipToPanel(int16_t& flag, double x, double y, double& cx, double& cy);

} // namespace plot
