/*
 * Holds the display unit, which starts as centimetres; names and factor must change together to
 * agree.
 */
#include "shared/units.h"

#include <string>

namespace startup {

std::string unitNameShort = "cm.";
std::string unitName = "cm.";
float displayUnitFactor = 1.0f;
bool unitTextsFailureTold = false;

void resetUnits() {
    unitNameShort = "cm.";
    unitName = "cm.";
    displayUnitFactor = 1.0f;
    unitTextsFailureTold = false;
}

} // namespace startup
