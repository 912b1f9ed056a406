// The text dialog fontviewform, as far as the commands, the unit change and the colour chooser
// use it: its place and visibility, its height and radius labels and its colour box. Stand-in
// until the text dialog itself is built: once shown it answers as its Cancel does as soon as no
// command runs (hides and runs command 0).
#pragma once

#include "shared/mainwindowstate.h"

#include <cstdint>

namespace text::fontviewform {

// The form itself: visible, enabled, place and size in twips.
extern commands::ControlState form;
extern commands::ControlState hoogtelabel, radiuslabel;
// The text's colour (its back colour), black for a text without a colour.
extern commands::ControlState colorbox;
// Times shown since the last reset.
extern int32_t shownCount;

void resetFontviewform();

void show();
void cancelbutton_Click();

} // namespace text::fontviewform
