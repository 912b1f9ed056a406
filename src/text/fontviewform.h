// The text dialog fontviewform, as far as the commands and the unit change use it: shown
// modeless, and its height and radius labels. Stand-in until the text dialog itself is built:
// once shown it answers as its Cancel does as soon as no command runs (hides and runs
// command 0).
#pragma once

#include "commands/mainwindowstate.h"

#include <cstdint>

namespace text::fontviewform {

extern commands::ControlState hoogtelabel, radiuslabel;
extern bool visible;
extern int32_t shownCount;

void resetFontviewform();

void show();
void cancelbutton_Click();

} // namespace text::fontviewform
