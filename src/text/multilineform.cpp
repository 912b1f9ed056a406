/*
 * Runs the editor that changes several text lines at once. Form_Activate lists the lines of the
 * selection or of the whole table; Lijst_Click hands the chosen rows to showSelectedLineValues,
 * which shows their common values, with "-" where they disagree. User changes go through
 * validateEditBoxes, which checks the boxes against shownValues and enables OK; okbutton_Click
 * then rewrites and redraws each selected line that differs, under one undo state. userEditing
 * separates the two directions: 0 while code fills the controls, -1 while changes count as the
 * user's. The window learns of new state through hooks.showState.
 */
#include "text/multilineform.h"

#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "platform/runtimeerror.h"
#include "render/segmentrenderer.h"
#include "render/selectionframe.h"
#include "render/selectiontotals.h"
#include "render/undoring.h"
#include "render/workareafit.h"
#include "shared/commandhooks.h"
#include "shared/languagetexts.h"
#include "shared/messages.h"
#include "shared/selection.h"
#include "shared/units.h"
#include "store/defaulttextline.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "text/fontenumeration.h"
#include "text/fontsubstitution.h"
#include "text/fontviewform.h"
#include "text/strokefonts.h"
#include "text/textremeasure.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace text::multilineform {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Text padded with blanks or cut to exactly width characters.
void appendFixed(std::string& row, const std::string& text, size_t width) {
    const std::string part = text.substr(0, std::min(text.size(), width));
    row += part;
    row.append(width - part.size(), ' ');
}

// A number field: the value's number text, left-aligned in five characters, then a blank.
void appendNumberField(std::string& row, float value) {
    // A longer number is cut, not rounded: -12.345 appears as -12.3.
    appendFixed(row, trimmed(vb::strSingle(value)), 5);
    row += ' ';
}

// The face column's text: a system font's family name; a stroke font's file name as the user
// finds the file (shownStrokeFontPath), its folder left out, as the column holds 15 characters.
std::string shownFace(const TextLineRecord& record) {
    std::string face;
    faceNameToString(record, face);
    if (record.fontKind != 0 || face.find_first_of("\\/") == std::string::npos) return face;
    return platform::fileNamePart(shownStrokeFontPath(face));
}

} // namespace

// Builds a row of fixed columns: 3 for the number, an asterisk, 12 for the text, 15 for the face,
// eight number fields of 6 and a letter for the alignment. With the blanks between them that makes
// 82 characters, or 81 when the alignment is above 2 and has no letter.
std::string formatTextLineRow(const TextLineRecord& record, int32_t index) {
    std::string row;
    row.reserve(82);
    std::string number = std::to_string(index);
    // Of a number above 999 only the last three digits fit the column: 1234 shows as 234. The full
    // number is kept in Lijst.lineIndexes.
    if (number.size() > 3) number = number.substr(number.size() - 3);
    row.append(3 - number.size(), ' ');
    row += number;
    row += '*';
    appendFixed(row, record.text, 12);
    row += ' ';
    appendFixed(row, shownFace(record), 15);
    row += ' ';
    const auto shownHeight = static_cast<float>(static_cast<double>(record.height) *
                                                static_cast<double>(store::unitCm) /
                                                static_cast<double>(startup::displayUnitFactor));
    for (float value : {shownHeight, record.rotation, record.widthPercent, record.italicAngle, record.round,
                        record.radius, record.spacing, record.interline})
        appendNumberField(row, value);
    static constexpr char alignmentLetters[] = {'L', 'C', 'R'};
    if (record.alignment <= 2) row += alignmentLetters[record.alignment];
    return row;
}

std::string numberText(std::string& text) {
    // Changes the caller's text too, and only its first comma: 1,5 becomes 1.5. Blanks and tabs
    // are dropped before reading, so 1 2,5 counts as 12.5.
    const auto comma = text.find(',');
    if (comma != std::string::npos) text[comma] = '.';
    std::string packed;
    for (char c : text)
        if (c != ' ' && c != '\t') packed += c;
    return trimmed(vb::strDouble(vb::val(packed)));
}

// ---- The form

namespace {

constexpr int16_t textCancel = 32, textOk = 418, textUnit = 497, textWidth = 532, textSpacing = 533,
                  textItalic = 534, textHeight = 535, textRotation = 536, textAlignment = 537, textInterline = 538,
                  textRound = 539, textRadius = 540, textLeft = 542, textCentre = 543, textRight = 544,
                  textTextColumn = 547, textHeightColumn = 548, textDegrees = 549, textHelp = 550;
constexpr int16_t keyEsc = 27;
constexpr int16_t exitingFormId = 1000;
constexpr int32_t formWidth = 10275, formHeight = 5385;
// Where the editor stands: its right edge 300 twips inside the main window's, 1500 below its top.
constexpr float insideMainWindowRight = 300, belowMainWindow = 1500;
const std::string undoCaption = "multiline edit";
constexpr int16_t undoDetailCode = 88;
// Shown where the selected rows disagree, and taken on OK to mean that each line keeps its own
// value. Typing it by hand has the same effect.
const std::string differ = "-";

void showState() {
    if (hooks.showState) hooks.showState();
}

std::string unitText() {
    return trimmed(startup::languageText(textUnit));
}

// An index outside the list gives an empty text, so callers need no range test. The reference
// points into the list and is void once its items change.
const std::string& selectedRow(const commands::ListControl& list) {
    static const std::string none;
    if (list.listIndex < 0 || static_cast<size_t>(list.listIndex) >= list.items.size()) return none;
    return list.items[static_cast<size_t>(list.listIndex)];
}

// The order must match the NumberBox values and boxValuesOf, since boxes, ranges and record values
// are paired by index.
std::array<commands::ControlState*, numberBoxCount> numberBoxes() {
    return {&hoogtebox, &breedbox, &spatiebox, &italicbox, &rotationbox, &interlinebox, &roundbox, &radiusbox};
}

// writeBoxesInto does the reverse, multiplying by displayUnitFactor and dividing by unitCm. If
// unitCm were 0.1 and the factor 1, a stored height of 25 would read 2.5.
float shownHeightOf(const TextLineRecord& r) {
    return static_cast<float>(static_cast<double>(r.height) * static_cast<double>(store::unitCm) /
                              static_cast<double>(startup::displayUnitFactor));
}

// A record's values in the boxes' order, height in the display unit.
std::array<float, numberBoxCount> boxValuesOf(const TextLineRecord& r) {
    return {shownHeightOf(r), r.widthPercent, r.spacing, r.italicAngle, r.rotation, r.interline, r.round, r.radius};
}

std::string numberTextOf(float value) {
    return trimmed(vb::strSingle(value));
}

void markOk(bool enabled) {
    okbutton.enabled = enabled;
    OKline.backColour = enabled ? okLineRed : buttonFace;
}

// The record of a row: the slot its kept index names, when that still holds a text.
TextLineRecord* recordOfRow(int32_t row) {
    if (row < 0 || static_cast<size_t>(row) >= Lijst.lineIndexes.size()) return nullptr;
    const int32_t index = Lijst.lineIndexes[static_cast<size_t>(row)];
    const TextLineRecord* named = textLineNamedBy(static_cast<float>(index));
    if (named == nullptr || named->text.empty()) return nullptr;
    return &textLineAt(index);
}

// The click is run by hand to empty the style lists too. With no family it returns before any
// validation, so this can be called while the boxes are being filled.
void clearFamilySelection() {
    fontcombobox.listIndex = -1;
    fontcombobox_Click();
}

void clearStyleSelection() {
    fontstylecombobox.listIndex = fontstylesortCombobox.listIndex = -1;
}

void enableControls(bool enabled) {
    for (commands::ControlState* c : {static_cast<commands::ControlState*>(&Lijst), &Text1,
                                      static_cast<commands::ControlState*>(&fontcombobox),
                                      static_cast<commands::ControlState*>(&fontstylecombobox),
                                      static_cast<commands::ControlState*>(&alignmentlistbox), &resetbutton,
                                      &hoogtebox, &breedbox, &spatiebox, &italicbox, &rotationbox, &interlinebox})
        c->enabled = enabled;
    // The arc boxes are shown, never typed into.
    roundbox.enabled = radiusbox.enabled = roundlabel.enabled = radiuslabel.enabled = false;
}

void placeForm() {
    // With the main window at 0 and 15000 wide, the left edge comes to 15000 - 10275 - 300 = 4425.
    form.left = vb::CLng(commands::mainWindowLeft + commands::mainWindowWidth - static_cast<float>(form.width) -
                         insideMainWindowRight);
    form.top = vb::CLng(commands::mainWindowTop + belowMainWindow);
}

void rememberShownValues() {
    // These copies serve validateEditBoxes twice: a box whose value is out of range falls back on
    // its copy, and OK is enabled only when something differs from them.
    shownValues.family = fontcombobox.listIndex;
    shownValues.style = fontstylecombobox.listIndex;
    shownValues.text = Text1.caption;
    const auto boxes = numberBoxes();
    for (size_t i = 0; i < numberBoxCount; ++i)
        shownValues.boxes[i] = boxes[i]->caption;
    shownValues.alignment = alignmentlistbox.listIndex;
}

bool keptInRange(NumberBox box, double v) {
    // Height and the upper limit of the radius are checked after conversion: with a factor of 2.54
    // a typed height of 100 becomes 254 and is refused. The lower limit of the radius applies to
    // the typed number itself.
    const float f = startup::displayUnitFactor;
    switch (box) {
    case NumberBox::height: {
        const float cm = std::fabs(static_cast<float>(v) * f);
        return cm >= 0.1f && cm <= 200.0f;
    }
    case NumberBox::width: return std::fabs(v) >= 1 && std::fabs(v) <= 1000;
    case NumberBox::spacing: return std::fabs(v) <= 10;
    case NumberBox::italic: return std::fabs(v) <= 60;
    case NumberBox::rotation: return std::fabs(v) <= 360;
    case NumberBox::interline: return v >= 0 && v <= 10;
    case NumberBox::round: return v >= 0 && v <= 360;
    case NumberBox::radius: return std::fabs(v) >= 1 && std::fabs(static_cast<float>(v) * f) <= 1000.0f;
    }
    return false;
}

// The text box empty is never written: an empty text frees its slot while its block still
// names it. It leaves the lines' texts as "-" does.
bool textApplies() {
    return Text1.caption != differ && !Text1.caption.empty();
}

// The font is written only with a style chosen: a family shown for rows whose styles differ
// (the style list cleared) leaves each row its own style.
bool fontChosen() {
    return fontstylecombobox.listIndex >= 0;
}

bool lineDiffers(const TextLineRecord& r) {
    // applyBoxes rewrites only lines for which this is true, and drops its undo state when there
    // are none. A control takes part only if it holds a value to write, so the conditions here
    // must stay the same as those in writeBoxesInto.
    const FontSubstitution& c = currentFontChoice;
    if (fontChosen()) {
        std::string face;
        faceNameToString(r, face);
        if (face != c.family || r.fontKind != c.found || r.italic != c.italic || r.weight != c.weight ||
            r.pitchAndFamily != c.pitchAndFamily || r.strikeOut != c.strikeOut || r.underline != c.underline)
            return true;
    }
    if (textApplies() && Text1.caption != r.text) return true;
    const auto boxes = numberBoxes();
    const auto values = boxValuesOf(r);
    for (size_t i = 0; i < numberBoxCount; ++i)
        if (boxes[i]->caption != differ && static_cast<float>(vb::val(boxes[i]->caption)) != values[i]) return true;
    return alignmentlistbox.listIndex != alignmentUnchanged && alignmentlistbox.listIndex >= 0 &&
           alignmentlistbox.listIndex != r.alignment;
}

void writeBoxesInto(TextLineRecord& r) {
    // Whatever is not chosen or reads "-" keeps the record's own value, which is how lines of
    // different heights can be given one common rotation.
    if (fontChosen()) {
        const FontSubstitution& c = currentFontChoice;
        stringToFaceName(r, c.family);
        r.fontKind = c.found;
        r.italic = c.italic;
        r.weight = c.weight;
        r.pitchAndFamily = c.pitchAndFamily;
        r.strikeOut = c.strikeOut;
        r.underline = c.underline;
    }
    if (textApplies()) r.text = Text1.caption;
    const auto value = [](const commands::ControlState& box, float& field) {
        if (box.caption != differ) field = static_cast<float>(vb::val(box.caption));
    };
    if (hoogtebox.caption != differ)
        r.height = static_cast<float>(vb::val(hoogtebox.caption) * startup::displayUnitFactor / store::unitCm);
    value(breedbox, r.widthPercent);
    value(spatiebox, r.spacing);
    value(italicbox, r.italicAngle);
    value(rotationbox, r.rotation);
    value(interlinebox, r.interline);
    value(roundbox, r.round);
    value(radiusbox, r.radius);
    if (alignmentlistbox.listIndex >= 0 && alignmentlistbox.listIndex != alignmentUnchanged)
        r.alignment = static_cast<uint8_t>(alignmentlistbox.listIndex);
}

// Rows 0 to 2 of the list are the alignments themselves; a stored value above 2 shows as
// alignmentUnchanged and is not written back.
int16_t alignmentRowOf(const TextLineRecord& r) {
    return r.alignment <= 2 ? static_cast<int16_t>(r.alignment) : alignmentUnchanged;
}

} // namespace

commands::ControlState form = [] {
    commands::ControlState c;
    c.visible = false;
    return c;
}();
bool loaded = false;
int32_t shownCount = 0;
TextLineList Lijst;
commands::ControlState Text1;
commands::ListControl fontcombobox, fontstylecombobox, fontstylesortCombobox;
commands::ControlState hoogtebox, breedbox, spatiebox, italicbox, rotationbox, interlinebox, roundbox, radiusbox;
commands::ControlState hoogtelabel, breedlabel, spatielabel, italiclabel, rotationlabel, interlinelabel, roundlabel,
    radiuslabel, lijninglabel;
commands::ListControl alignmentlistbox;
commands::ControlState resetbutton, okbutton, anuleerbutton, helplabel, OKline;
commands::ControlState nrlabel, txtlabel, fontlabel, hooglabel, rotatelabel, breedlabel2, italiclabel2, roundlabel2,
    radisulabel2, spatielabel2, interlinelabel2, lijninglabel2;
commands::ControlState cmlabel, degreeslabel, Label1, degr2label, degr3label, cm2label;
// 0 while code fills the controls, so that their handlers do nothing; -1 when a change is the
// user's. Code that sets 0 must set -1 again, or the boxes stop reacting.
int16_t userEditing = 0;
int16_t listClickLive = -1;
ShownValues shownValues;
FormHooks hooks;

int32_t TextLineList::selectedCount() const {
    return static_cast<int32_t>(std::count(selected.begin(), selected.end(), true));
}

commands::ControlState& numberBox(NumberBox box) {
    return *numberBoxes()[static_cast<size_t>(box)];
}

void resetMultilineform() {
    form = commands::ControlState();
    form.visible = false;
    loaded = false;
    shownCount = 0;
    Lijst = TextLineList();
    for (commands::ControlState* c :
         {&Text1, &hoogtebox, &breedbox, &spatiebox, &italicbox, &rotationbox, &interlinebox, &roundbox, &radiusbox,
          &hoogtelabel, &breedlabel, &spatielabel, &italiclabel, &rotationlabel, &interlinelabel, &roundlabel,
          &radiuslabel, &lijninglabel, &resetbutton, &okbutton, &anuleerbutton, &helplabel, &OKline, &nrlabel,
          &txtlabel, &fontlabel, &hooglabel, &rotatelabel, &breedlabel2, &italiclabel2, &roundlabel2, &radisulabel2,
          &spatielabel2, &interlinelabel2, &lijninglabel2, &cmlabel, &degreeslabel, &Label1, &degr2label,
          &degr3label, &cm2label})
        *c = commands::ControlState();
    fontcombobox = fontstylecombobox = alignmentlistbox = commands::ListControl();
    fontstylesortCombobox = commands::ListControl();
    fontstylesortCombobox.visible = false;
    userEditing = 0;
    listClickLive = -1;
    shownValues = ShownValues();
    hooks = {};
}

// ---- Loading, showing and closing

void Form_Load() {
    using startup::languageText;
    loaded = true;
    form.width = formWidth;
    form.height = formHeight;
    // Comes after the sizes, because the left edge is worked out from the width.
    placeForm();
    userEditing = 0;
    listClickLive = -1;
    form.caption = commands::tekstmenuitem.size() > 2 ? commands::tekstmenuitem[2].caption : "Multiline edit";
    const std::string degrees = "  " + languageText(textDegrees);
    breedlabel.caption = languageText(textWidth);
    spatielabel.caption = languageText(textSpacing);
    italiclabel.caption = languageText(textItalic) + degrees;
    interlinelabel.caption = languageText(textInterline);
    rotationlabel.caption = languageText(textRotation) + degrees;
    roundlabel.caption = languageText(textRound) + degrees;
    lijninglabel.caption = languageText(textAlignment);
    resetbutton.caption = "Reset";
    okbutton.caption = languageText(textOk);
    anuleerbutton.caption = languageText(textCancel);
    helplabel.caption = languageText(textHelp);
    nrlabel.caption = "nr.";
    txtlabel.caption = languageText(textTextColumn);
    fontlabel.caption = "font";
    hooglabel.caption = languageText(textHeightColumn);
    rotatelabel.caption = languageText(textRotation);
    degreeslabel.caption = degr2label.caption = degr3label.caption = languageText(textDegrees);
    const std::string width = languageText(textWidth);
    breedlabel2.caption = width.size() > 2 ? width.substr(2) : std::string();
    Label1.caption = "%";
    italiclabel2.caption = languageText(textItalic);
    roundlabel2.caption = languageText(textRound);
    radisulabel2.caption = languageText(textRadius);
    spatielabel2.caption = languageText(textSpacing);
    interlinelabel2.caption = languageText(textInterline);
    lijninglabel2.caption = languageText(textAlignment);
    alignmentlistbox.items = {languageText(textLeft), languageText(textCentre), languageText(textRight), differ};
    alignmentlistbox.listIndex = 0;
    markOk(false);
    fontstylesortCombobox.visible = false;
    fontcombobox.items.clear();
    fontstylecombobox.items.clear();
    fontstylesortCombobox.items.clear();
    fontcombobox.listIndex = fontstylecombobox.listIndex = fontstylesortCombobox.listIndex = -1;
    // The families the text dialog lists at its load.
    if (!fontviewform::loaded) fontviewform::Form_Load();
    // Copied at load. The text dialog has to be loaded before, or there would be no list to copy.
    fontcombobox.items = fontviewform::fontfamilielistbox.items;
    enableControls(true);
}

void show() {
    // Loads only if needed, but Form_Activate runs at each showing, so the list and boxes follow
    // the drawing as it is now.
    if (!loaded) Form_Load();
    form.visible = true;
    ++shownCount;
    Form_Activate();
    showState();
}

void Form_Activate() {
    commands::activeFormId = multilineformId;
    // Here only anuleerbutton_Click enables the main window again, so closing the editor has to go
    // through it.
    commands::setMainWindowEnabled(false);
    const std::string unit = unitText();
    hoogtelabel.caption = startup::languageText(textHeight);
    cm2label.caption = cmlabel.caption = unit;
    radiuslabel.caption = startup::languageText(textRadius) + "  " + unit;
    userEditing = 0;
    fillTextLineList();
    const bool rows = !Lijst.items.empty();
    enableControls(rows);
    if (rows) {
        Lijst.listIndex = 0;
        Lijst.selected[0] = true;
        if (const TextLineRecord* r = recordOfRow(0)) showSelectedLineValues(*r);
    } else {
        // Nothing to edit: the boxes stay empty and disabled.
        Text1.caption.clear();
        for (commands::ControlState* box : numberBoxes())
            box->caption.clear();
        clearFamilySelection();
        alignmentlistbox.listIndex = -1;
        // Records the empty boxes as the shown state, so nothing left from an earlier use counts
        // as a change.
        rememberShownValues();
    }
    placeForm();
    userEditing = -1;
    markOk(false);
    showState();
}

void Form_GotFocus() {
    commands::activeFormId = multilineformId;
}

void anuleerbutton_Click() {
    // Also serves Esc, the close box and the end of a failed OK. Lines already written by OK stay
    // written; only values still in the boxes are dropped, as the next Form_Activate fills them
    // anew.
    commands::setMainWindowEnabled(true);
    form.visible = false;
    commands::activeFormId = commands::mainFormId;
    showState();
}

void Form_KeyDown(int16_t keyCode) {
    if (keyCode == keyEsc) anuleerbutton_Click();
}

void Form_KeyPress(int16_t keyAscii) {
    if (keyAscii == keyEsc) anuleerbutton_Click();
}

bool Form_QueryUnload() {
    if (commands::activeFormId == exitingFormId) {
        loaded = false;
        form.visible = false;
        return true;
    }
    // Otherwise the close box is the cancel button: the editor stays loaded and the main window
    // is given back whichever form counted as active.
    anuleerbutton_Click();
    return false;
}

// ---- The list

void fillTextLineList() {
    // items, lineIndexes and selected run in step: row n of each stands for the same line. Code
    // that adds or removes a row has to do so in all three.
    Lijst.items.clear();
    Lijst.lineIndexes.clear();
    Lijst.selected.clear();
    Lijst.listIndex = -1;
    const auto add = [](const TextLineRecord& r, int32_t index) {
        if (r.text.empty()) return;
        Lijst.items.push_back(formatTextLineRow(r, index));
        Lijst.lineIndexes.push_back(index);
        Lijst.selected.push_back(false);
    };
    // With no text in the selection, the used lines of the whole table are listed, from 1 up to
    // textLineCapacity; otherwise only the lines whose blocks are selected, in the order of the
    // selection.
    if (edit::tekstgeselekteerd == 0) {
        for (int32_t index = 1; index <= textLineCapacity; ++index)
            add(textLineAt(index), index);
        return;
    }
    for (int32_t i = 0; i < edit::aantalfiguren; ++i) {
        const int32_t start = vb::CLng(edit::selectionEntryAt(i).startRow);
        // The line number sits five rows after the block's start, so that row must exist too
        // before anything is read.
        if (start < store::firstFigureRow || start + 5 >= store::MAXPUNT) continue;
        const store::Row& marker = store::rowAt(start);
        if (!store::isMarker(marker) || store::markerCode(marker) != store::textBlockCode) continue;
        const float named = store::rowAt(start + 5).x;
        if (const TextLineRecord* r = textLineNamedBy(named)) add(*r, vb::CLng(named));
    }
}

void Lijst_Click() {
    if (listClickLive != -1) return;
    if (Lijst.items.empty()) return;
    if (Lijst.listIndex < 0) Lijst.listIndex = 0;
    // Taking away the last selected row is undone here, so a click leaves at least one row to
    // edit. listClickLive is 0 meanwhile, and a click handled during the change returns at once.
    if (Lijst.selectedCount() == 0) {
        listClickLive = 0;
        Lijst.selected[static_cast<size_t>(Lijst.listIndex)] = true;
        listClickLive = -1;
    }
    int32_t row = Lijst.listIndex;
    // The focus can stand on a row that was just deselected. The loop has no break, so the last
    // selected row supplies the values: with rows 1 and 2 selected and the focus on 4, row 2.
    if (!Lijst.selected[static_cast<size_t>(row)])
        for (size_t i = 0; i < Lijst.selected.size(); ++i)
            if (Lijst.selected[i]) row = static_cast<int32_t>(i);
    if (const TextLineRecord* r = recordOfRow(row)) showSelectedLineValues(*r);
    showState();
}

void selectRows(const std::vector<int32_t>& rows, int32_t focusRow) {
    // Replaces the whole selection and ignores rows outside the list. focusRow is not checked: it
    // must name a row, or be negative, which Lijst_Click turns into 0.
    std::fill(Lijst.selected.begin(), Lijst.selected.end(), false);
    for (int32_t row : rows)
        if (row >= 0 && static_cast<size_t>(row) < Lijst.selected.size()) Lijst.selected[static_cast<size_t>(row)] = true;
    Lijst.listIndex = focusRow;
    Lijst_Click();
}

void showSelectedLineValues(const TextLineRecord& record) {
    // From here on changes come from code; otherwise fontcombobox_Click would choose a style of
    // its own and validate half-filled boxes.
    userEditing = 0;
    const int32_t count = Lijst.selectedCount();
    std::string face;
    faceNameToString(record, face);
    if (count > 0) {
        Text1.caption = record.text;
        if (!face.empty()) {
            // A face missing from the family list clears the choice, and with no style chosen OK
            // leaves the line's font alone.
            const auto at = std::find(fontcombobox.items.begin(), fontcombobox.items.end(), face);
            if (at != fontcombobox.items.end()) {
                // Filled before the click, because multilineFontEnumProc marks the style that
                // equals currentFontChoice while the styles are listed.
                FontSubstitution& c = currentFontChoice;
                c.family = face;
                c.found = record.fontKind;
                c.italic = record.italic;
                c.weight = record.weight;
                c.pitchAndFamily = record.pitchAndFamily;
                c.strikeOut = record.strikeOut;
                c.underline = record.underline;
                fontcombobox.listIndex = static_cast<int16_t>(at - fontcombobox.items.begin());
                fontcombobox_Click();
                fontcombobox_Click();
            } else {
                clearFamilySelection();
            }
        }
    } else {
        Text1.caption.clear();
        clearFamilySelection();
    }
    const auto boxes = numberBoxes();
    if (count == 1) {
        const auto values = boxValuesOf(record);
        for (size_t i = 0; i < numberBoxCount; ++i)
            boxes[i]->caption = numberTextOf(values[i]);
        alignmentlistbox.listIndex = alignmentRowOf(record);
    } else if (count > 1) {
        // With several rows the boxes start empty, which stands for no value yet, and the selected
        // rows are merged in one by one.
        Text1.caption.clear();
        for (commands::ControlState* box : boxes)
            box->caption.clear();
        alignmentlistbox.listIndex = -1;
        for (size_t row = 0; row < Lijst.selected.size(); ++row) {
            if (!Lijst.selected[row]) continue;
            const TextLineRecord* r = recordOfRow(static_cast<int32_t>(row));
            if (r == nullptr) continue;
            if (fontcombobox.listIndex >= 0) {
                std::string rowFace;
                faceNameToString(*r, rowFace);
                const FontSubstitution& c = currentFontChoice;
                // Another family clears both choices; the same family with another style clears
                // only the style, so the family stays visible. In both cases no style is chosen
                // and OK writes no font.
                if (rowFace != face || r->fontKind != c.found) {
                    clearFamilySelection();
                    clearStyleSelection();
                } else if (r->italic != c.italic || r->weight != c.weight || r->pitchAndFamily != c.pitchAndFamily ||
                           r->strikeOut != c.strikeOut || r->underline != c.underline) {
                    clearStyleSelection();
                }
            }
            // Heights of 2.5, 2.5 and 3 give 2.5, 2.5 and then "-", which stays whatever follows.
            // An empty line text cannot be mistaken for no value, as recordOfRow passes over empty
            // lines.
            const auto common = [](std::string& shown, const std::string& value) {
                if (shown.empty())
                    shown = value;
                else if (shown != value)
                    shown = differ;
            };
            common(Text1.caption, r->text);
            const auto values = boxValuesOf(*r);
            for (size_t i = 0; i < numberBoxCount; ++i)
                common(boxes[i]->caption, numberTextOf(values[i]));
            const int16_t alignment = alignmentRowOf(*r);
            if (alignmentlistbox.listIndex < 0)
                alignmentlistbox.listIndex = alignment;
            else if (alignmentlistbox.listIndex != alignment)
                alignmentlistbox.listIndex = alignmentUnchanged;
        }
    }
    // The baseline is taken before changes count as the user's again, so OK starts disabled with
    // nothing to apply.
    rememberShownValues();
    userEditing = -1;
    markOk(false);
}

// ---- The font lists

std::string styleKey(const platform::FontStyleInfo& style) {
    // Fixed positions, read back by fontstylecombobox_Click: weight in 1 to 4, italic in 5, the
    // found kind in 7 and 8, strike-out in 9 and 10, underline in 11 and 12, pitch and family from
    // 13 on. Weight 700, italic, with pitch and family 34 gives " 7001. 1 0 0 34".
    const auto rightAligned = [](int32_t value, size_t width) {
        std::string s = std::to_string(value);
        if (s.size() < width) s.insert(0, width - s.size(), ' ');
        return s;
    };
    return rightAligned(style.weight, 4) + (style.italic != 0 ? "1" : "0") + ". 1" + rightAligned(style.strikeOut, 2) +
           rightAligned(style.underline, 2) + " " + std::to_string(style.metricsPitchAndFamily);
}

double styleKeyValue(const std::string& key) {
    // Without blanks the key reads as one number, weight and italic before the point and the rest
    // after it. So 400 upright (4000.1) sorts before 400 italic (4001.1) and 700 upright (7000.1).
    std::string packed;
    for (char c : key)
        if (c != ' ') packed += c;
    return vb::val(packed);
}

void multilineFontEnumProc(const platform::FontStyleInfo& font, int16_t) {
    fontstylecombobox.items.push_back(bytesToTrimmedString(font.style));
    fontstylesortCombobox.items.push_back(styleKey(font));
    const FontSubstitution& c = currentFontChoice;
    // found must be 1, the kind written into the keys, so a choice of any other kind selects no
    // style. The index still follows the order of listing; the sort in fontcombobox_Click moves it
    // along.
    if (c.found == 1 && c.italic == font.italic && c.weight == font.weight &&
        c.pitchAndFamily == font.metricsPitchAndFamily && c.strikeOut == font.strikeOut &&
        c.underline == font.underline) {
        fontstylecombobox.listIndex = fontstylesortCombobox.listIndex =
            static_cast<int16_t>(fontstylecombobox.items.size() - 1);
    }
}

void fontcombobox_Click() {
    fontstylecombobox.items.clear();
    fontstylesortCombobox.items.clear();
    fontstylecombobox.listIndex = fontstylesortCombobox.listIndex = -1;
    const std::string family = selectedRow(fontcombobox);
    // Without a family there are no styles to list.
    if (family.empty()) return;
    fontviewform::chosenStyleKey = "**";
    enumerateFontFamilies(family, stylesOfFamily, multilineFontEnumProc);
    std::vector<std::string>& styles = fontstylecombobox.items;
    std::vector<std::string>& keys = fontstylesortCombobox.items;
    int16_t& chosen = fontstylecombobox.listIndex;
    // A bubble sort that swaps names and keys together, so that one index serves both lists. Equal
    // keys are not swapped and keep the order of listing.
    for (size_t pass = 1; pass < keys.size(); ++pass)
        for (size_t j = 1; j < keys.size(); ++j)
            if (styleKeyValue(keys[j - 1]) > styleKeyValue(keys[j])) {
                std::swap(keys[j - 1], keys[j]);
                std::swap(styles[j - 1], styles[j]);
                // The chosen index follows its style: if row 2 is chosen and trades places with
                // row 3, chosen becomes 3.
                const auto left = static_cast<int16_t>(j - 1), right = static_cast<int16_t>(j);
                if (chosen == left)
                    chosen = right;
                else if (chosen == right)
                    chosen = left;
            }
    fontstylesortCombobox.listIndex = chosen;
    // Filling by code ends here, with the style matched during listing. A click by the user goes
    // on to take the first style, the one with the lowest key.
    if (userEditing == 0) return;
    userEditing = 0;
    clearStyleSelection();
    userEditing = -1;
    // userEditing must be -1 again by now, or fontstylecombobox_Click would return without taking
    // the style into currentFontChoice.
    if (!styles.empty()) selectStyleRow(0);
    validateEditBoxes();
}

void fontstylecombobox_Click() {
    if (userEditing != -1) return;
    const std::string& key = selectedRow(fontstylesortCombobox);
    // Twelve positions are read at fixed places and the rest starts at the thirteenth, so a
    // shorter key, or the empty one for no choice, leaves currentFontChoice as it is.
    if (key.size() < 13) return;
    FontSubstitution& c = currentFontChoice;
    c.family = selectedRow(fontcombobox);
    const auto part = [&](size_t from, size_t length) { return vb::val(key.substr(from - 1, length)); };
    c.weight = static_cast<int16_t>(part(1, 4));
    c.italic = static_cast<uint8_t>(part(5, 1));
    c.found = static_cast<uint8_t>(part(7, 2));
    c.strikeOut = static_cast<uint8_t>(part(9, 2));
    c.underline = static_cast<uint8_t>(part(11, 2));
    c.pitchAndFamily = static_cast<uint8_t>(vb::val(key.substr(12)));
    validateEditBoxes();
}

void selectFamilyRow(int16_t row) {
    // -1 is accepted and means no choice; a row beyond the list changes nothing.
    if (row < -1 || row >= static_cast<int16_t>(fontcombobox.items.size())) return;
    fontcombobox.listIndex = row;
    fontcombobox_Click();
    showState();
}

void selectStyleRow(int16_t row) {
    if (row < -1 || row >= static_cast<int16_t>(fontstylecombobox.items.size())) return;
    // Both lists get the row, because the handler reads the key from fontstylesortCombobox, not
    // the name shown.
    fontstylecombobox.listIndex = fontstylesortCombobox.listIndex = row;
    fontstylecombobox_Click();
    showState();
}

// ---- The boxes

void validateEditBoxes() {
    markOk(false);
    // An empty table has nothing to apply.
    if (Lijst.items.empty()) return;
    const auto boxes = numberBoxes();
    for (size_t i = 0; i < numberBoxCount; ++i) {
        std::string& text = boxes[i]->caption;
        if (text == differ) continue;
        text = numberText(text);
        // A 400 typed in the rotation box is out of range and goes back to the text shown before,
        // say 90, and so does not count as a change.
        if (!keptInRange(static_cast<NumberBox>(i), vb::val(text))) text = shownValues.boxes[i];
    }
    // Compared as texts after numberText has tidied the boxes, so 2,50 typed over 2.5 is no
    // change.
    bool changed = fontcombobox.listIndex != shownValues.family || fontstylecombobox.listIndex != shownValues.style ||
                   Text1.caption != shownValues.text || alignmentlistbox.listIndex != shownValues.alignment;
    for (size_t i = 0; i < numberBoxCount; ++i)
        changed = changed || boxes[i]->caption != shownValues.boxes[i];
    markOk(changed);
}

void Text1_Change() {
    if (userEditing == -1) validateEditBoxes();
}

void numberBox_Validate(NumberBox box) {
    if (userEditing != -1) return;
    const bool evenEmpty = box == NumberBox::height || box == NumberBox::spacing;
    // An emptied box other than height or spacing starts no check of its own; a check started
    // elsewhere still covers it.
    if (evenEmpty || !numberBox(box).caption.empty()) validateEditBoxes();
}

void alignmentlistbox_Click() {
    if (userEditing == -1) validateEditBoxes();
}

void typeText(const std::string& text) {
    Text1.caption = text;
    Text1_Change();
    showState();
}

void typeInBox(NumberBox box, const std::string& text) {
    numberBox(box).caption = text;
    numberBox_Validate(box);
    showState();
}

void selectAlignmentRow(int16_t row) {
    if (row < -1 || row >= static_cast<int16_t>(alignmentlistbox.items.size())) return;
    alignmentlistbox.listIndex = row;
    alignmentlistbox_Click();
    showState();
}

void resetbutton_Click() {
    // Only fills the boxes; lines change when OK is pressed. Text, font, height and alignment are
    // left alone, and the values pass validateEditBoxes like typed ones.
    breedbox.caption = "100";
    spatiebox.caption = italicbox.caption = rotationbox.caption = roundbox.caption = radiusbox.caption = "0";
    interlinebox.caption = "1.7";
    validateEditBoxes();
    showState();
}

void OKline_MouseMove() {
    // Runs the checks that a box may still owe, so that OK is enabled or not according to what was
    // typed last, before it can be pressed.
    Text1_Change();
    for (NumberBox box : {NumberBox::height, NumberBox::width, NumberBox::spacing, NumberBox::italic,
                          NumberBox::interline, NumberBox::rotation, NumberBox::round, NumberBox::radius})
        numberBox_Validate(box);
    showState();
}

// ---- OK

namespace {

void applyBoxes() {
    validateEditBoxes();
    markOk(false);
    std::string caption = undoCaption;
    // Recorded before the first line changes, as okbutton_Click goes back to it after an error.
    store::pushUndoState(caption, 0, 0, vb::CLng(platform::secondsSinceMidnight()), undoDetailCode);
    if (edit::selektet > 0) edit::drawSelectionFrame(0);
    // An empty text box only gives a signal; textApplies keeps the lines' own texts.
    if (Text1.caption.empty() && Lijst.selectedCount() > 0) platform::beep();
    bool changed = false;
    for (size_t row = 0; row < Lijst.items.size(); ++row) {
        if (!Lijst.selected[row]) continue;
        TextLineRecord* r = recordOfRow(static_cast<int32_t>(row));
        // A row whose slot is free by now stands for no line.
        if (r == nullptr || !lineDiffers(*r)) continue;
        changed = true;
        const int32_t index = Lijst.lineIndexes[row];
        auto found = static_cast<int16_t>(index);
        findTextFigure(found);
        if (found == -1) continue; // no block in the drawing: the record stays as it is
        // The block's row is kept and put back into curRow before each later step that starts from
        // it, as the steps between may move it.
        const int32_t blockRow = store::curRow;
        // The old picture is erased first, while the record still holds the old values; after
        // writeBoxesInto it could no longer be drawn in the same place.
        store::loadCurrentSegment();
        int16_t erase = 0;
        render::drawBufferedSegment(erase);
        writeBoxesInto(*r);
        Lijst.items[row] = formatTextLineRow(*r, index);
        store::curRow = blockRow;
        store::restoreTextParameters();
        store::curRow = blockRow;
        store::loadCurrentSegment();
        auto colour = static_cast<int16_t>(store::curType - 100);
        render::drawBufferedSegment(colour);
        platform::tekening.refresh();
    }
    // The applied values become the new baseline, so OK stays off until the next change.
    rememberShownValues();
    int32_t from = 0, to = 0;
    int16_t flag = 1;
    store::fitWorkAreaToDrawing(from, to, flag);
    if (flag == -1) edit::drawSelectionFrame(0);
    if (edit::selektet > 0) {
        // Changed lines can change the extent of the selection, so the totals come before the
        // frame and its labels.
        edit::recomputeSelectionTotals();
        edit::updateSelectionFrameAndLabels();
        edit::drawSelectionFrame(0);
    }
    // Without a changed line the state pushed above would be an undo step that does nothing.
    if (!changed) store::popUndoState();
    showState();
}

} // namespace

void okbutton_Click() {
    // The lines are written outside any command: the main window's handlers only record input
    // meanwhile, and a run-time error is answered as a command's is, from the state OK recorded.
    commands::commandRunning = -1;
    try {
        applyBoxes();
    } catch (const platform::RuntimeError& e) {
        // Cleared before the message box opens, so the main window's handlers are not left merely
        // recording input.
        commands::commandRunning = 0;
        platform::messageBox("Fatal error " + std::to_string(e.number()) + "  " + e.description() +
                                 "  in command 0\r\nnow getting last drawing before this error",
                             commands::programTitle, platform::buttonsOk);
        // A second run-time error while undoing is swallowed, so the editor still closes and the
        // main window is enabled again.
        try {
            store::undo();
        } catch (const platform::RuntimeError&) {
        }
        anuleerbutton_Click();
        return;
    }
    // OK does not close the editor: it stays open for further changes until it is cancelled.
    commands::commandRunning = 0;
}

} // namespace text::multilineform
