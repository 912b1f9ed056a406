// The test figure a user places on the plate before a job is cut (a 10 mm square with a circle
// inside): its place, whether the canvas is placing it, and its outline on the canvas.
#pragma once

#include <cstdint>

namespace plot {

// 1 while the test-plot dialog is open and left drags on the canvas place the figure.
extern int16_t testPlotPlacing;
// The figure's lower-left corner, drawing units.
extern int16_t testPlotX, testPlotY;
// Times the test-plot dialog was given the focus back (the dialog comes with the plot dialogs).
extern int32_t testplotformFocusCalls;

void resetTestPlot();

// Any mode but 20 draws the figure's outline (square, circle, cross) in line kind mode with the
// canvas's current draw mode; under the XOR pen a second call at the same place removes it.
// Nothing for outputs other than the spooler and the direct ports (DISKPLOT 0, 25, 26).
void plotTestPlot(int16_t mode);
// Gives the test-plot dialog the focus.
void testplotform_SetFocus();

} // namespace plot
