/*
 * Runs the font dialog as plain data: handlers change the state below and a hook shows it.
 * askUser() selects a likely family, makes the form visible and loops until a handler clears
 * form.visible; the answer is then in currentFontChoice. A click on a family or style enumerates
 * installed fonts through substituteFontEnumProc(), whose work depends on
 * fontviewform::chosenStyleKey, so that key must be right before each enumeration.
 * substituteFont() uses the same click handlers for its search by name before the dialog is shown,
 * and calls ensureLoaded() first to fill the family list.
 */
#include "text/fontsubstituteform.h"

#include "platform/dialogs.h"
#include "platform/events.h"
#include "shared/languagetexts.h"
#include "store/defaulttextline.h"
#include "store/textlines.h"
#include "text/fontenumeration.h"
#include "text/fontsubstitution.h"
#include "text/fontsubstlistform.h"
#include "text/fontviewform.h"

#include <algorithm>
#include <cctype>

namespace text::fontsubstituteform {

bool loaded = false;
commands::ControlState form;
commands::ControlState onbekendfontlabel, gevraagdfontlabel, vervangfontlabel, Label2, fontcountlabel, Label5, okbutton,
    anuleerbutton, fontsubstshowbutton;
commands::ListControl fontequlist, fontstylelistbox;
commands::ControlState savecheckbox;
bool saveChecked = false;
bool answeredByChoice = false;
commands::ControlState Label1;
SampleFont label1Font;
DialogHooks hooks;

namespace {

constexpr int32_t besideMainWindow = 1000; // twips right of and below its top-left corner

std::string withoutBlanks(const std::string& s) {
    std::string out;
    for (const char ch : s)
        if (ch != ' ') out += ch;
    return out;
}

char lowered(char ch) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
}

// The family of a row: its text before " -- ".
std::string familyOfRow(const std::string& row) {
    const size_t cut = row.find(" -- ");
    return cut == std::string::npos ? row : row.substr(0, cut);
}

// requestedName and normalisedName are left alone, because the name match still reads
// normalisedName for the styles that follow. found becomes 1 for a style picked by a click as well
// as for a match by name.
void record(const platform::FontStyleInfo& font, const std::string& face, const std::string& style) {
    currentFontChoice.family = face;
    currentFontChoice.style = style;
    currentFontChoice.italic = font.italic;
    currentFontChoice.weight = static_cast<int16_t>(font.weight);
    currentFontChoice.underline = font.underline;
    currentFontChoice.strikeOut = font.strikeOut;
    currentFontChoice.pitchAndFamily = font.pitchAndFamily;
    currentFontChoice.found = 1;
}

void showState() {
    if (hooks.showState) hooks.showState();
}

// The first style of the family into currentFontChoice; false when the family has none.
bool takeFirstStyle(const std::string& family) {
    const auto styles = platform::listFontStyles(family);
    if (styles.empty()) return false;
    record(styles.front(), bytesToTrimmedString(styles.front().face), bytesToTrimmedString(styles.front().style));
    return true;
}

void hideAndCloseList() {
    // Clearing visible is what ends the loop in askUser; showState comes last so that the window
    // sees the final state.
    form.visible = false;
    fontsubstlistform::unload();
    showState();
}

} // namespace

void resetFontsubstituteform() {
    loaded = false;
    form = commands::ControlState();
    form.visible = false;
    // The objects are overwritten in place, because an existing window keeps pointers to them.
    for (auto* c : {&onbekendfontlabel, &gevraagdfontlabel, &vervangfontlabel, &Label2, &fontcountlabel, &Label5,
                    &okbutton, &anuleerbutton, &fontsubstshowbutton, &savecheckbox, &Label1})
        *c = commands::ControlState();
    fontequlist = commands::ListControl();
    fontstylelistbox = commands::ListControl();
    saveChecked = false;
    answeredByChoice = false;
    label1Font = SampleFont();
    hooks = DialogHooks();
}

void Form_Load() {
    loaded = true;
    form.caption = "fontsubstitute";
    onbekendfontlabel.caption = startup::languageText(554);
    vervangfontlabel.caption = startup::languageText(555);
    savecheckbox.caption = startup::languageText(556);
    fontsubstshowbutton.caption = startup::languageText(551);
    okbutton.caption = startup::languageText(418);
    anuleerbutton.caption = startup::languageText(32);
    Label2.caption = "nr. fonts";
    Label1.caption = "Quillomark";
    fontequlist.items = fontviewform::fontfamilielistbox.items;
    fontequlist.listIndex = -1;
    fontstylelistbox.items.clear();
    fontstylelistbox.listIndex = -1;
    fontcountlabel.caption = std::to_string(fontequlist.items.size());
}

// An empty family list counts as not loaded, so loading is tried again on each call. The text
// dialog goes first because Form_Load copies its list.
void ensureLoaded() {
    if (loaded && !fontequlist.items.empty()) return;
    if (fontviewform::fontfamilielistbox.items.empty()) fontviewform::Form_Load();
    Form_Load();
}

void substituteFontEnumProc(const platform::FontStyleInfo& font, int16_t /*listMode*/) {
    const std::string face = bytesToTrimmedString(font.face);
    const std::string full = bytesToTrimmedString(font.fullName);
    const std::string style = bytesToTrimmedString(font.style);
    const std::string& key = fontviewform::chosenStyleKey;
    // Match by name: for the normalised name "ArialBoldItalic", face "Arial" and style "Bold
    // Italic" join to the same text once blanks are removed, and the style is recorded. Nothing
    // here stops the enumeration, so if several styles match, the last one stays.
    if (key == "****") {
        const std::string& wanted = currentFontChoice.normalisedName;
        if (withoutBlanks(full) == wanted || withoutBlanks(face + style) == wanted) record(font, face, style);
        return;
    }
    // With "**" the test below cannot hold, since the joined text has a comma and the key has
    // none: styles are listed and nothing is recorded.
    if (key == "**") fontstylelistbox.items.push_back(style);
    if (face + "," + style == key) record(font, face, style);
}

// An ordinary click enumerates the family with "**" to fill the style list, then with
// "family,style" to record the first style. In the name search ("****") the key is kept, the style
// list stays empty and the one enumeration at the end records a match if there is one.
void fontequlist_Click() {
    if (fontequlist.listIndex < 0 || fontequlist.listIndex >= static_cast<int16_t>(fontequlist.items.size())) return;
    const std::string row = fontequlist.items[static_cast<size_t>(fontequlist.listIndex)];
    label1Font.name = row;
    Label5.caption = gevraagdfontlabel.caption;
    fontstylelistbox.items.clear();
    fontstylelistbox.listIndex = -1;
    const std::string family = familyOfRow(row);
    std::string& key = fontviewform::chosenStyleKey;
    if (key != "****") {
        key = "**";
        enumerateFontFamilies(family, stylesOfFamily, substituteFontEnumProc);
        if (!fontstylelistbox.items.empty()) selectStyleRow(0);
        key = family + "," +
              (fontstylelistbox.listIndex >= 0 ? fontstylelistbox.items[static_cast<size_t>(fontstylelistbox.listIndex)]
                                               : std::string());
    }
    enumerateFontFamilies(family, stylesOfFamily, substituteFontEnumProc);
    showState();
}

// Sets the key to this one style, lets the enumeration record it in currentFontChoice and copies
// its look to the sample; the sample's font name was set by the family click.
void fontstylelistbox_Click() {
    if (fontequlist.listIndex < 0 || fontstylelistbox.listIndex < 0 ||
        fontstylelistbox.listIndex >= static_cast<int16_t>(fontstylelistbox.items.size()))
        return;
    const std::string family = familyOfRow(fontequlist.items[static_cast<size_t>(fontequlist.listIndex)]);
    fontviewform::chosenStyleKey = family + "," + fontstylelistbox.items[static_cast<size_t>(fontstylelistbox.listIndex)];
    enumerateFontFamilies(family, stylesOfFamily, substituteFontEnumProc);
    label1Font.weight = currentFontChoice.weight;
    label1Font.italic = currentFontChoice.italic != 0;
    label1Font.strikeOut = currentFontChoice.strikeOut != 0;
    label1Font.underline = currentFontChoice.underline != 0;
    showState();
}

// The index is stored first because the click handler takes no argument and reads the row from the
// state.
void selectFamilyRow(int16_t row) {
    fontequlist.listIndex = row;
    fontequlist_Click();
}

void selectStyleRow(int16_t row) {
    fontstylelistbox.listIndex = row;
    fontstylelistbox_Click();
}

void setSaveChecked(bool checked) {
    saveChecked = checked;
}

void fontsubstshowbutton_Click() {
    form.enabled = false;
    fontsubstlistform::show();
    showState();
}

// The clicks have already put the chosen style into currentFontChoice, so OK only marks the answer
// as chosen. With no family chosen it returns and the wait goes on.
void okbutton_Click() {
    if (fontequlist.listIndex < 0) return;
    answeredByChoice = true;
    hideAndCloseList();
}

void anuleerbutton_Click() {
    std::string defaultFamily;
    faceNameToString(defaultTextLine, defaultFamily);
    const auto& items = fontequlist.items;
    const bool listed = std::find(items.begin(), items.end(), defaultFamily) != items.end();
    // Replaces what the clicks left in currentFontChoice. If the default family is not listed, or
    // is listed but has no styles, the first row's family is tried; with an empty list the choice
    // stays as it was.
    if (!(listed && takeFirstStyle(defaultFamily)) && !items.empty()) takeFirstStyle(familyOfRow(items.front()));
    answeredByChoice = false;
    hideAndCloseList();
}

// With families "Arial", "Tahoma", "Times New Roman", "Verdana" and the name "TimesBold", the run
// starts at 1, "Tahoma" shares 1 character, "TimesNewRoman" shares 5, "Verdana" ends the run, and
// 2 is returned. The loop stops at the first other letter, so families with the same first letter
// must stand together in the list.
int16_t preselectedFamily(const std::string& normalisedName) {
    const auto& items = fontequlist.items;
    if (normalisedName.empty()) return 0;
    const char first = lowered(normalisedName[0]);
    size_t begin = 0;
    while (begin < items.size() && (items[begin].empty() || lowered(items[begin][0]) != first))
        ++begin;
    if (begin == items.size()) return 0;
    size_t best = begin, bestLength = 1;
    for (size_t i = begin; i < items.size() && !items[i].empty() && lowered(items[i][0]) == first; ++i) {
        const std::string row = withoutBlanks(items[i]);
        size_t n = 0;
        while (n < row.size() && n < normalisedName.size() && lowered(row[n]) == lowered(normalisedName[n]))
            ++n;
        if (n >= 2 && n > bestLength) {
            best = i;
            bestLength = n;
        }
    }
    return static_cast<int16_t>(best);
}

void askUser() {
    answeredByChoice = false;
    // Cleared for each question, so that a tick made for an earlier font does not keep this answer
    // for good.
    saveChecked = false;
    if (fontequlist.items.empty()) {
        // Nothing to choose from: the default text's font, and the import goes on.
        faceNameToString(defaultTextLine, currentFontChoice.family);
        currentFontChoice.style.clear();
        currentFontChoice.italic = defaultTextLine.italic;
        currentFontChoice.weight = defaultTextLine.weight;
        currentFontChoice.underline = defaultTextLine.underline;
        currentFontChoice.strikeOut = defaultTextLine.strikeOut;
        currentFontChoice.pitchAndFamily = defaultTextLine.pitchAndFamily;
        currentFontChoice.found = 0;
        return;
    }
    commands::setMainWindowEnabled(false);
    gevraagdfontlabel.caption = currentFontChoice.requestedName;
    // The name search leaves "****" here; with it, the selection below and the user's clicks would
    // match names instead of listing styles.
    fontviewform::chosenStyleKey = "**";
    fontequlist.listIndex = -1;
    selectFamilyRow(preselectedFamily(currentFontChoice.normalisedName));
    Label5.caption = currentFontChoice.requestedName;
    form.left = static_cast<int32_t>(commands::mainWindowLeft) + besideMainWindow;
    form.top = static_cast<int32_t>(commands::mainWindowTop) + besideMainWindow;
    form.enabled = true;
    form.visible = true;
    showState();
    // No one at the screen (scripted input, or message boxes answered without one) and no
    // scripted answer: the default answer at once, as Cancel gives it, without waiting.
    if (!hooks.waitStep && platform::noOneAtTheScreen()) anuleerbutton_Click();
    while (form.visible) {
        if (hooks.waitStep) {
            hooks.waitStep();
        } else {
            platform::pumpEvents();
            // Tested again because the events just handled may hold the answer; waiting then would
            // only delay the return.
            if (form.visible) platform::waitForInput(20);
        }
    }
    // A waitStep may clear form.visible itself, without hideAndCloseList, so the list is closed
    // here too.
    fontsubstlistform::unload();
    commands::setMainWindowEnabled(true);
}

} // namespace text::fontsubstituteform
