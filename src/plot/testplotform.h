// The test-plot dialog's window "TestPlot": made hidden with the plot dialog's window, showing
// the dialog's state (testplot.h) and its own knife-pressure row, handing clicks and keys to the
// dialog's handlers. Esc and the close box cancel; plus and minus move the pressure bar.
#pragma once

class QWidget;

namespace plot {

void loadTestplotformWindow();
void resetTestplotformWindow();
QWidget* testplotformWindow();

} // namespace plot
