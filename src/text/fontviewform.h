// The text dialog fontviewform, as far as the unit change captions it: its height and radius
// labels. Stand-in until the text dialog itself is built.
#pragma once

#include "commands/mainwindowstate.h"

namespace text::fontviewform {

extern commands::ControlState hoogtelabel, radiuslabel;

void resetFontviewform();

} // namespace text::fontviewform
