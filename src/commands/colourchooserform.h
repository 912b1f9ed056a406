// The colour chooser's window: made once by the main window's load, hidden between uses, and
// brought up to the chooser's state (kleurform.h) after each of its handlers.
#pragma once

class QWidget;

namespace startup {

void loadColourChooserWindow();
// The window, null before it is loaded.
QWidget* colourChooserWindow();

} // namespace startup
