#include "render/statusbar.h"

#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/smallhelpers.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "shared/drawingname.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "store/drawinginfo.h"
#include "store/workarea.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"

#include <cstdint>
#include <string>

namespace commands {

namespace {

constexpr int32_t noColour = -1;
constexpr int32_t noColourYet = -2;

const std::string& textNo(int n) {
    return startup::languageText(n);
}

std::string numberText(double v) {
    return vb::strDouble(v);
}

// The colour of the text line a text block names; an index that names none means no colour
// rather than a failed status refresh.
int32_t textBlockColour(float index) {
    const text::TextLineRecord* record = text::textLineNamedBy(index);
    return record == nullptr ? noColour : record->colour;
}

// The fill colour of one selected figure, from its text line or its figure box record.
int32_t selectedFigureColour(int32_t startRow) {
    if (store::rowAt(startRow).x == static_cast<float>(store::textBlockCode)) {
        store::figureFillColour = textBlockColour(store::rowAt(startRow + 5).x);
        return store::figureFillColour;
    }
    store::figStart = startRow;
    store::findFigureBox();
    return store::figureFillColour;
}

// The selection's colour in drawkleur and linecolbox: shown when some selected figure has a
// colour; a mixed selection shows the colour that differed from the first, no colour showing
// as the tool-bar colour.
void showSelectionColour() {
    int32_t first = noColourYet, second = noColourYet;
    bool mixed = false;
    for (int32_t j = 0; j < edit::aantalfiguren; ++j) {
        const int32_t colour = selectedFigureColour(vb::CLng(edit::selectionEntryAt(j).startRow));
        if (colour == first) continue;
        if (first == noColourYet) {
            first = colour;
        } else {
            mixed = true;
            second = colour;
        }
    }
    if (first <= noColourYet) return;
    if (first == noColour && second != noColourYet) swapValues(first, second);
    if (first >= 0) linecolbox.visible = true;
    if (first == noColour) first = toolbarBackColour;
    if (second == noColour) second = toolbarBackColour;
    const int32_t shown = mixed ? second : first;
    drawkleur.foreColour = shown;
    linecolbox.backColour = shown;
}

std::string selectionDescription() {
    const int32_t texts = edit::tekstgeselekteerd;
    const int32_t rows = edit::selRowTotal;
    if (texts < 1) return numberText(edit::aantalfiguren) + textNo(848) + numberText(rows) + " " + textNo(48);
    if (texts == 1 && rows == 4) return "Text  " + edit::selectedTextInfo;
    if (rows == 4 * texts) return numberText(texts) + " lines of Text ";
    return numberText(texts) + " Text + fig " + numberText(rows - 4 * texts) + " " + textNo(48);
}

void describeSelectMode() {
    if (edit::aantalfiguren == 0) edit::selRowTotal = 0;
    linename.caption = selectionDescription();
    showSelectionColour();
    if (render::viewMode != 10)
        fillframe.visible = false;
    else if (showLeftToolbar != 0)
        fillframe.visible = true;
}

std::string shortenedFileName(const std::string& name) {
    constexpr size_t longestWhole = 18, keptEnd = 15;
    if (name.size() <= longestWhole) return name;
    return name.substr(0, 1) + ".|." + name.substr(name.size() - keptEnd);
}

// A plate length in drawing units as display units with at most two decimals. Rounded without
// the 32-bit limit: a plate fitted to a point far off (a drawing the open took) shows its length
// instead of failing every command that ends with the status bar, a save among them.
std::string plateLengthText(float drawingUnitsTimesUnitCm) {
    const float hundredths = drawingUnitsTimesUnitCm * 100.0f;
    const double inDisplayUnit =
        static_cast<double>(hundredths) / static_cast<double>(startup::displayUnitFactor);
    return vb::shownNumber(vb::roundHalfEven(inDisplayUnit) / 100.0);
}

struct ToolPrompt {
    std::string prompt;
    CanvasPointer pointer = CanvasPointer::arrow;
    int16_t picture = 0;
};

// Prompt and canvas pointer of the current tool; false for a tool number that has none.
bool toolPrompt(ToolPrompt& p) {
    switch (editMode) {
    case editSelect:
        p.prompt = textNo(844);
        if (edit::selektet == 1) p.prompt += textNo(845);
        if (edit::selektet == 2) p.prompt += textNo(851);
        p.pointer = CanvasPointer::arrow;
        p.picture = 0;
        return true;
    case editPoints:
        p = {textNo(86) + textNo(568), CanvasPointer::custom, 2};
        return true;
    case editNewLine:
        p = {textNo(453), CanvasPointer::custom, 3};
        return true;
    case editBox:
        p = {textNo(454), CanvasPointer::custom, 4};
        return true;
    case editBezierEllipse:
        p = {textNo(455), CanvasPointer::custom, 5};
        return true;
    case editArcCircle:
        p = {textNo(452), CanvasPointer::custom, 7};
        return true;
    case editText:
        p = {textNo(546), CanvasPointer::custom, 8};
        return true;
    default:
        return false;
    }
}

} // namespace

int32_t statusBarRefreshes = 0;

void resetStatusBar() { statusBarRefreshes = 0; }

void updateStatusBar() {
    ++statusBarRefreshes;
    // 1: view mode, named like its menu item.
    switch (render::viewMode) {
    case 0:
        viewmodelabel.caption = schermmenuItem.at(1).caption;
        break;
    case 1:
        viewmodelabel.caption = schermmenuItem.at(2).caption;
        break;
    case 10:
        viewmodelabel.caption = schermmenuItem.at(0).caption;
        break;
    default:
        viewmodelabel.caption.clear();
        break;
    }
    viewmodelabel.enabled = true;

    // 2-4: zoom, points in use, capacity.
    zoomlabel.caption =
        "zoom " + vb::shownNumber(vb::roundHalfEven(static_cast<double>(render::zoom) * 100.0) / 100.0);
    // Counted in the rows: the used end with its margin of five, less the rows blanked since the
    // last compaction, drifts from the drawing (each point editor run counts a blanked row
    // whether it blanked one or not, and rows appended at the used end leave its margin free).
    totpointslabel.caption = numberText(static_cast<double>(store::rowsInUse())) + " " + textNo(48);
    compilelabel.caption = "max. " +
                           vb::shownNumber(vb::CLng((static_cast<double>(store::MAXPUNT) - 500.0) / 1000.0)) +
                           ",000 pnts.";

    // A selection's size goes with the selection, whichever command let it go.
    if (edit::selektet == 0) {
        selXlabel.caption.clear();
        selYlabel.caption.clear();
    }

    // 5-6: the line or selection description by tool.
    linename.foreColour = 0;
    linename.caption = textNo(846);
    drawkleur.foreColour = toolbarBackColour;
    linecolbox.visible = false;
    switch (editMode) {
    case editSelect:
        describeSelectMode();
        break;
    case editPoints:
    case editNewLine:
        linename.caption = textNo(846);
        fillframe.visible = false;
        break;
    case editBox:
        linename.caption = " box ";
        fillframe.visible = false;
        break;
    case editBezierEllipse:
        linename.caption = "bezier ellips";
        fillframe.visible = false;
        break;
    case editArcCircle:
        linename.caption = "arc circle";
        fillframe.visible = false;
        break;
    case editText:
        linename.caption = "Text " + edit::selectedTextInfo;
        fillframe.visible = false;
        break;
    default:
        break;
    }

    // 7-8: file name and plate size.
    filenamebox.caption = "file: " + shortenedFileName(files::drawingFileName);
    filesizebox.caption = textNo(5) + " " + plateLengthText(store::unitCm * store::workAreaLength) + " x " +
                          plateLengthText(store::workAreaWidth * store::unitCm) + " " + startup::unitName;

    // 9: the tool's prompt and pointer.
    ToolPrompt p;
    if (toolPrompt(p)) {
        tekeningPointer = p.pointer;
        if (p.pointer == CanvasPointer::custom) tekeningPointerPicture = p.picture;
    }
    showMessage(0, p.prompt);
}

void showLineInfo() {
    std::string type;
    int32_t colour = 0;
    switch (store::curType) {
    case -1:
        type = textNo(42);
        colour = platform::rgb(0, 175, 0);
        break;
    case -2:
        type = textNo(43);
        colour = platform::rgb(255, 0, 0);
        break;
    case -3:
        if (store::curCount == 2) type = textNo(44);
        if (store::curCount == 3) type = textNo(45);
        if (store::curCount == 4) type = textNo(46);
        colour = platform::rgb(0, 100, 225);
        break;
    case -4:
        type = textNo(47);
        colour = platform::rgb(0, 122, 215);
        break;
    default:
        break;
    }
    linename.foreColour = colour;
    linename.caption = type + numberText(store::curCount + 1) + " " + textNo(48) + ", " + textNo(49) +
                       numberText(store::curPoint + 1);
}

} // namespace commands
