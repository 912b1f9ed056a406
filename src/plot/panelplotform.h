// The panel choice dialog's window "Panelplot": made hidden with the plot dialog's window, kept
// until the program ends, showing the dialog's state (panelplot.h) whenever a handler has run
// and handing its clicks and keys to the dialog's handlers. It sees every key first: Esc
// cancels and Enter plots the selected panel.
#pragma once

class QWidget;

namespace plot {

void loadPanelplotformWindow();
void resetPanelplotformWindow();
QWidget* panelplotformWindow();

} // namespace plot
