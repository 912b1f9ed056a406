// The start dialog menustart, as far as the plotter panel uses it, until the dialog's window
// is built: whether it is shown and where, its progress box infobox, its OK button startbutton,
// the Setup frame with the Plotters button, and its reset.
#pragma once

#include "commands/mainwindowstate.h"

#include <string>

namespace startup {

// Carriage return and line feed, which end the lines of multi-line texts.
inline const std::string crlf = "\r\n";

extern bool menustartVisible;
// The dialog's left edge and width in twips (the details of a plotter open at its right).
extern float menustartLeft, menustartWidth;
// infobox: the multi-line progress box (caption = its text).
extern commands::ControlState infobox, startbutton, setupframe, plotterbutton;

void resetMenustart();

// The dialog's reset, its Cancel (also run by the plotter panel): hides the Info window,
// preselects the active plotter again, closes the plotter panel and hides infobox, and
// enables the OK and Plotters buttons.
void cancelbutton_Click();

} // namespace startup
