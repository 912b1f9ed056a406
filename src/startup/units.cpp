#include "startup/units.h"

namespace startup {

std::string unitNameShort = "cm.";
std::string unitName = "cm.";
float displayUnitFactor = 1.0f;

void resetUnits() {
    unitNameShort = "cm.";
    unitName = "cm.";
    displayUnitFactor = 1.0f;
}

void refreshUnitCaptions() {}

} // namespace startup
