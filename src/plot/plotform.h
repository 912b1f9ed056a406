// The plot dialog's window "Plotcontrol": made hidden when the main window loads, kept until the
// program ends, showing the dialog's state (plotdialog.h) whenever a handler has run and handing
// every click, choice and key to the dialog's handlers. It sees every key before its controls:
// F1 plots and Esc cancels from any of them.
#pragma once

class QWidget;

namespace plot {

// Makes the window (hidden), registers it as form 9 and lets the dialog show itself on it,
// with the panel choice and test-plot dialogs' windows; nothing when it is loaded.
void loadPlotformWindow();
// Unloads the windows (tests start without them).
void resetPlotformWindow();
// The window while it is loaded, else null.
QWidget* plotformWindow();

} // namespace plot
