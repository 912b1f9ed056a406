// The Info window's window (the form Label): loaded once, kept until the program ends, and
// brought up to the state of infowindow.h whenever that is shown, hidden or repainted.
#pragma once

class QWidget;

namespace startup {

// Makes the window (hidden) and registers it as form 5; nothing when it is loaded.
void loadLabelForm();
// Unloads the window (tests start without it).
void resetLabelForm();
// Brings the loaded window up to the state; repaintNow paints it at once, for progress shown
// inside a loop that pumps no events.
void copyToLabelForm(bool repaintNow);
// The window while it is loaded, else null.
QWidget* labelWindow();

} // namespace startup
