/*
 * Keeps the list of font substitutions and its handlers as plain state. show runs Form_Load, which
 * reads the kept list when memory holds none and turns both lists into sorted text lines. Those
 * lines are also the source for a deletion: the requested name is read back out of the chosen
 * line, the kept list is written without it, and the load runs again. unload enables the two
 * dialogs again. The handlers pass their changes to the window through refresh, which does nothing
 * until showState is set.
 */
#include "text/fontsubstlistform.h"

#include "platform/vbrules.h"
#include "shared/languagetexts.h"
#include "text/fontsubstituteform.h"
#include "text/fontviewform.h"

#include <algorithm>

namespace text::fontsubstlistform {

bool visible = false;
int32_t shownCount = 0;
commands::ControlState form;
commands::ControlState askedfontlabel, gebruiktfontlabel, deletebutton, okbutton;
commands::ListControl substlistbox;
std::function<void()> showState;

namespace {

constexpr int32_t belowMainWindowTop = 1500;     // twips
constexpr int32_t insideMainWindowRight = 300;   // twips
constexpr int32_t listFormWidth = 9000;          // twips
constexpr int32_t listFormHeight = 5200;         // twips
// The windows tried are 40, 50 and so on to 100 characters; a short name is found in the first.
constexpr size_t markSearchStart = 40, markSearchStep = 10, markSearchEnd = 100;
constexpr int keyEsc = 27;

void refresh() {
    if (showState) showState();
}

void fillLines() {
    substlistbox.items.clear();
    substlistbox.listIndex = -1;
    for (const FontSubstitution& e : fontSubstitutions)
        substlistbox.items.push_back(listLine(e, false));
    for (const FontSubstitution& e : sessionFontSubstitutions)
        substlistbox.items.push_back(listLine(e, true));
    std::sort(substlistbox.items.begin(), substlistbox.items.end());
}

// The requested name of a line: before the last "*" within its first 40 characters, widened by
// 10 up to 100 while there is none; nothing when even 100 hold none.
bool requestedNameOfLine(const std::string& line, std::string& name) {
    for (size_t window = markSearchStart; window <= markSearchEnd; window += markSearchStep) {
        const std::string head = line.substr(0, window);
        // For "Arial*" and its blanks the mark stands at 5 and the name is the first 5 characters;
        // a "temp: " in front stays part of the name.
        const size_t mark = head.rfind('*');
        if (mark != std::string::npos) {
            name = head.substr(0, mark);
            return true;
        }
    }
    return false;
}

} // namespace

void resetFontsubstlistform() {
    visible = false;
    shownCount = 0;
    form = commands::ControlState();
    form.visible = false;
    askedfontlabel = gebruiktfontlabel = deletebutton = okbutton = commands::ControlState();
    substlistbox = commands::ListControl();
    showState = nullptr;
}

std::string listLine(const FontSubstitution& entry, bool temporary) {
    // The size is made signed first, since a name past 35 characters gives a negative fill that
    // max turns into 0; "Arial" gets 70 - 10 = 60 blanks.
    const long fill = 70 - 2 * static_cast<long>(entry.requestedName.size());
    return (temporary ? "temp: " : "") + entry.requestedName + "*" + std::string(static_cast<size_t>(std::max(fill, 0L)), ' ') +
           " --- " + entry.family + " , " + entry.style;
}

void Form_Load() {
    form.width = listFormWidth;
    form.height = listFormHeight;
    form.top = vb::CLng(commands::mainWindowTop + belowMainWindowTop);
    // The width must be set by now: a main window at 0 and 15000 wide puts the list at 15000 -
    // 9000 - 300 = 5700.
    form.left = vb::CLng(commands::mainWindowLeft + commands::mainWindowWidth - form.width - insideMainWindowRight);
    form.caption = startup::languageText(551);
    askedfontlabel.caption = startup::languageText(552);
    gebruiktfontlabel.caption = startup::languageText(553);
    deletebutton.caption = startup::languageText(572);
    okbutton.caption = startup::languageText(418);
    if (fontSubstitutions.empty()) loadSubstitutionList();
    fillLines();
    deletebutton.enabled = false;
}

void show() {
    Form_Load();
    visible = true;
    form.visible = true;
    ++shownCount;
    refresh();
}

void substlistbox_Click() {
    deletebutton.enabled = substlistbox.listIndex >= 0;
    refresh();
}

void selectLine(int16_t row) {
    substlistbox.listIndex = row;
    substlistbox_Click();
}

void deletebutton_Click() {
    if (substlistbox.listIndex < 0 || substlistbox.listIndex >= static_cast<int16_t>(substlistbox.items.size())) return;
    std::string name;
    if (!requestedNameOfLine(substlistbox.items[static_cast<size_t>(substlistbox.listIndex)], name)) return;
    std::vector<FontSubstitution> kept;
    for (const FontSubstitution& e : fontSubstitutions)
        if (e.requestedName != name) kept.push_back(e);
    // When the write fails, the list in memory and the lines stay as they are.
    if (!writeSubstitutionListReported(kept)) return;
    // Emptied so that Form_Load reads the written list back instead of showing the old entries.
    fontSubstitutions.clear();
    Form_Load();
    refresh();
}

void okbutton_Click() {
    unload();
}

void Form_KeyDown(int16_t keyCode) {
    if (keyCode == keyEsc) unload();
}

void unload() {
    // The text dialog's OK and Cancel come here with the list closed too; the windows are then not
    // told again.
    const bool wasVisible = visible;
    visible = false;
    form.visible = false;
    fontviewform::form.enabled = true;
    fontsubstituteform::form.enabled = true;
    if (wasVisible) {
        refresh();
        if (fontviewform::hooks.showState) fontviewform::hooks.showState();
        if (fontsubstituteform::hooks.showState) fontsubstituteform::hooks.showState();
    }
}

} // namespace text::fontsubstlistform
