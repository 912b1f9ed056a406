// The display unit: its short and long names as shown and how many centimetres it holds; the
// unit change, which renames the texts that say "cm." and rewrites every caption that shows a
// length in the unit.
#pragma once

#include <string>

namespace startup {

extern std::string unitNameShort; // "cm.", "in." or "mm."
extern std::string unitName;      // "cm.", "inch" or "mm."
extern float displayUnitFactor;   // centimetres per display unit: 1, 2.54 or 0.1
// The user has been told that the language file could not be read again for a unit change;
// cleared by the next reload that works.
extern bool unitTextsFailureTold;

void resetUnits();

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
