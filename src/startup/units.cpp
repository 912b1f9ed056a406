/*
 * Keeps the display unit's two names and its factor in step, and on a change of unit renews what
 * the window shows in it.
 */
#include "startup/units.h"

#include "commands/mainwindowstate.h"
#include "commands/statusbar.h"
#include "render/rulers.h"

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

void setDisplayUnit(const std::string& unitText) {
    if (unitText == "cm.") {
        unitNameShort = unitName = "cm.";
        displayUnitFactor = 1.0f;
    } else if (unitText == "inch") {
        unitNameShort = "in.";
        unitName = "inch";
        // Dividing centimetres by the factor gives the length in the unit: 5.08 cm / 2.54 = 2
        // inch.
        displayUnitFactor = 2.54f;
    } else if (unitText == "mm.") {
        unitNameShort = unitName = "mm.";
        displayUnitFactor = 0.1f;
    }
    // The names must be settled before this point, since the caption copies unitName.
    commands::cminchlabel.caption = unitName;
    refreshUnitCaptions();
    commands::selXlabel.caption.clear();
    commands::selYlabel.caption.clear();
    commands::updateStatusBar();
    render::drawRulers();
}

} // namespace startup
