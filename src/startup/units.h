// The display unit: its short and long names as shown and how many centimetres it holds.
#pragma once

#include <string>

namespace startup {

extern std::string unitNameShort; // "cm.", "in." or "mm."
extern std::string unitName;      // "cm.", "inch" or "mm."
extern float displayUnitFactor;   // centimetres per display unit: 1, 2.54 or 0.1

void resetUnits();

// setDisplayUnit("cm.", "inch" or "mm."): sets the unit's names and factor, gives the y ruler's
// unit label the unit's name, empties the selection-size labels, refreshes the status labels
// and redraws the rulers; another text keeps the unit and still does the rest. It does not lay
// the window out again. Stand-in: the language texts are not yet reloaded with the unit names.
void setDisplayUnit(const std::string& unitText);

// Rewrites the menu captions that show a length or an angle in the display unit. Stand-in:
// does nothing until the margin and outline settings it shows exist.
void refreshUnitCaptions();

} // namespace startup
