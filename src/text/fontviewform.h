// The text dialog fontviewform, as far as the unit change captions it and the colour chooser
// reads it: its place and visibility, its height and radius labels and its colour box.
// Stand-in until the text dialog itself is built.
#pragma once

#include "commands/mainwindowstate.h"

namespace text::fontviewform {

// The form itself: visible, enabled, place and size in twips.
extern commands::ControlState form;
extern commands::ControlState hoogtelabel, radiuslabel;
// The text's colour (its back colour), black for a text without a colour.
extern commands::ControlState colorbox;

void resetFontviewform();

} // namespace text::fontviewform
