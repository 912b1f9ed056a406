// The command writer: one move or command word becomes one plotter line in the dialect of the
// chosen plotter, mirrored on the canvas and handed to the output channel (for an EPS/AI export,
// the move goes to the EPS path writer instead). After each line the user may stop the plot with
// Esc; a failing channel is answered with a retry-or-stop question.
#pragma once

#include "render/plotmoves.h"

#include <cstdint>
#include <string>

namespace plot {

// The pen position as last sent, panel-relative steps: the base of relative coordinates and of
// the knife compensation.
extern float plotterPosX, plotterPosY;
// Where the last mirrored move ended on the canvas.
extern int16_t previewLastX, previewLastY;

void resetCommandWriter();

// command: a mnemonic of the set-up (normally the pen-up or pen-down one), "EIND", "PAGE", a
// select-pen word "SP..." or a word beginning with "cc"; (x, y) panel-relative steps (not used
// for "EIND", "PAGE" and "SP..."). Does nothing while plottingActive is 0; may clear it (the user
// stopped the plot).
void writePlotterCommand(const std::string& command, double x, double y);

// The canvas pixel of an absolute step position under the preview view. A pixel outside 16 bits
// raises error 6.
void previewPoint(double x, double y, int16_t& px, int16_t& py);

// A number in a plotter line: whole, halves to even, "-" when negative, no blank ("1200").
std::string plotterNumberText(double v);

} // namespace plot
