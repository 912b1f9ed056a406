// The display unit: its short and long names as shown and how many centimetres it holds.
#pragma once

#include <string>

namespace startup {

extern std::string unitNameShort; // "cm.", "in." or "mm."
extern std::string unitName;      // "cm.", "inch" or "mm."
extern float displayUnitFactor;   // centimetres per display unit: 1, 2.54 or 0.1

void resetUnits();

// Rewrites the menu captions that show a length or an angle in the display unit. Stand-in:
// does nothing until the margin and outline settings it shows exist.
void refreshUnitCaptions();

} // namespace startup
