#include "commands/unitchange.h"

#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "render/rulers.h"
#include "render/statusbar.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/selection.h"
#include "shared/smallhelpers.h"
#include "shared/units.h"
#include "store/workarea.h"
#include "text/fontviewform.h"

#include <string>
#include <vector>

namespace startup {

namespace {

// Reloads the texts with the unit's names. The file is read at every unit change; when it has
// gone or cannot be read the table would be left empty and every caption blank, so the texts
// it had stay and the user hears of it once.
void reloadTextsWithUnit() {
    std::vector<std::string> kept = languageTexts;
    try {
        loadLanguageTable(2);
        unitTextsFailureTold = false;
    } catch (const platform::RuntimeError& e) {
        languageTexts = std::move(kept);
        if (unitTextsFailureTold) return;
        unitTextsFailureTold = true;
        platform::messageBox("The language file qlotext.ini cannot be read (" + e.description() +
                                 "): the texts keep their units.",
                             "Quillomark");
    }
}

} // namespace

void refreshUnitCaptions() {
    // Margins and outline distances are small: shown in millimetres while the unit is cm.
    std::string u = unitName;
    float f = displayUnitFactor;
    if (unitNameShort == "cm.") {
        u = "mm.";
        f = displayUnitFactor / 10.0f;
    }
    auto length = [&](float cm) {
        return commands::formatNumber(static_cast<float>(static_cast<double>(cm) / f), "##0.0###") + " " + u;
    };
    commands::menuItemAt(commands::optimizeMenuItem, 1).caption =
        languageText(197) + "  " + length(store::workAreaMargin);
    commands::menuItemAt(commands::outlijnmenuItem, 0).caption =
        languageText(208) + "  " + length(edit::outlineDistance);
    commands::menuItemAt(commands::outlijnmenuItem, 1).caption =
        languageText(210) + "  " + commands::formatNumber(edit::outlineMaxAngle, "##.#") + " " + languageText(212);
    std::string& measuring = commands::menuItemAt(commands::tekenmenuitem, 0).caption;
    measuring = measuring.substr(0, 11) + unitName + "   U";
    text::fontviewform::hoogtelabel.caption = languageText(535);
    text::fontviewform::radiuslabel.caption =
        languageText(540) + "  " + withoutTrailingBlanks(withoutLeadingBlanks(unitNameShort));
}

void setDisplayUnit(const std::string& unitText) {
    if (unitText == "cm.") {
        unitNameShort = unitName = "cm.";
        displayUnitFactor = 1.0f;
    } else if (unitText == "inch") {
        unitNameShort = "in.";
        unitName = "inch";
        displayUnitFactor = 2.54f;
    } else if (unitText == "mm.") {
        unitNameShort = unitName = "mm.";
        displayUnitFactor = 0.1f;
    }
    commands::cminchlabel.caption = unitName;
    reloadTextsWithUnit();
    refreshUnitCaptions();
    commands::selXlabel.caption.clear();
    commands::selYlabel.caption.clear();
    commands::updateStatusBar();
    render::drawRulers();
}

} // namespace startup
