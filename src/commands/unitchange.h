// The unit change, which renames the texts that say "cm." and rewrites every caption that shows a
// length in the unit (shared/units.h holds the unit itself).
#pragma once

#include "shared/units.h"

#include <string>

namespace startup {

// setDisplayUnit("cm.", "inch" or "mm."): sets the unit's names and factor (another text keeps
// the unit and still does the rest), gives the y ruler's unit label the unit's name, reloads the
// language texts with the unit's names in place of "cm.", rewrites the unit captions, empties
// the selection-size labels, refreshes the status labels and redraws the rulers. It does not
// lay the window out again. A language file that cannot be read keeps the texts as they were;
// the user is told once.
void setDisplayUnit(const std::string& unitText);

// Rewrites the captions that show a length or an angle: the margin (optimise submenu item 1),
// the outline distance and flattening angle (outline submenu items 0 and 1), the drawing menu's
// measuring item and the text dialog's height and radius labels. Small lengths show in mm. while
// the unit is cm.
void refreshUnitCaptions();

} // namespace startup
