// The vectorise dialog's window (form 14): made the first time the dialog shows, hidden between
// uses, brought up to the dialog's state (scanform.h) after each of its handlers. It sees the
// keys before its controls, has no close box, and keeps the place of its display box on the
// screen in shared/scanwindow.h, which the polls relative to that box read.
#pragma once

class QWidget;

namespace trace {

// Sets the dialog's window hooks, so that the window is made when the dialog first shows.
void installScanformWindow();
// The window, null before it is made.
QWidget* scanformWindow();

} // namespace trace
