// The import log's window (the form impcommentform): made once by the main window's load,
// registered as form 3, and brought up to the state of importlog.h whenever that changes.
#pragma once

class QWidget;

namespace postscript {

// Makes the window (hidden); nothing when it is made.
void loadImpcommentWindow();
// Unloads the window (tests start without it).
void resetImpcommentWindow();
// Brings the window up to the state; repaintNow paints it at once, for a remark logged inside a
// pass that pumps events only now and then.
void copyToImpcommentWindow(bool repaintNow);
void focusImpcommentWindow();
// The window while it is made, else null.
QWidget* impcommentWindow();

} // namespace postscript
