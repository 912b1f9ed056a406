// The display unit: its short and long names as shown and how many centimetres it holds. The
// unit change that renames the texts and rewrites the captions is commands/unitchange.h.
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

} // namespace startup
