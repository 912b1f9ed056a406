/*
 * Writes messages to the command label or a modal box, and keeps the label's width in step with
 * its text. showMessage picks the route by code, and setCommandText does the label's part: width,
 * caption, placing, log and repaint count. While a CommandWidthLater lives, the caption still
 * changes at once but measuring and placing wait; settleCommandWidth then measures only the last
 * text.
 */
#include "shared/messages.h"

#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/textmeasure.h"
#include "shared/commandwidth.h"
#include "shared/languagetexts.h"

#include <algorithm>
#include <cmath>

namespace commands {

namespace {
constexpr int32_t designCommandboxWidth = 6495;
constexpr int32_t pixelsPerCharacter = 7;

int deferrals = 0;
bool widthPending = false;
std::string pendingText;

// 7 pixels a character suits the narrow font the design was made for; a wider text in the
// label's font would wrap, and its first line alone would show.
int32_t labelWidthFor(const std::string& text) {
    double measuredWidth = 0, measuredHeight = 0;
    platform::measureLabelText(text, measuredWidth, measuredHeight, platform::mainWindowFontPoints);
    const int32_t fitting = measuredWidth > 0 ? static_cast<int32_t>(std::ceil(measuredWidth)) + 1 : 0;
    // The larger width wins: "Hello" gives 5 * 7 = 35, but if it measures 40.2 the fitting width
    // is 41 + 1 = 42.
    return std::max(pixelsPerCharacter * static_cast<int32_t>(text.size()), fitting);
}
} // namespace

ControlState commandbox = [] {
    ControlState c;
    c.width = designCommandboxWidth;
    return c;
}();

std::vector<std::string> commandTexts;
void (*placeCommandLabel)() = nullptr;

void resetMessages() {
    commandTexts.clear();
    widthPending = false;
    pendingText.clear();
    commandbox = ControlState{};
    commandbox.width = designCommandboxWidth;
}

void showMessage(int32_t code, const std::string& text) {
    if (code == -1) {
        platform::beep();
        platform::messageBox(text, programTitle, platform::buttonsOk);
        return;
    }
    if (code == 0) {
        setCommandText(text);
        return;
    }
    // Codes -1 and 0 have returned above, so entry 0 of the table is never shown from here.
    if (code < 0 || code >= static_cast<int32_t>(startup::languageTexts.size()))
        platform::raiseError(platform::errSubscript);
    setCommandText(startup::languageTexts[static_cast<size_t>(code)]);
}

void setCommandText(const std::string& text) {
    if (deferrals > 0) {
        widthPending = true;
        pendingText = text;
    } else {
        widthPending = false;
        commandbox.width = labelWidthFor(text);
    }
    commandbox.caption = text;
    if (!widthPending && placeCommandLabel) placeCommandLabel();
    // The oldest half goes at twice the kept number, so each text is moved about once.
    if (commandTexts.size() >= 2 * commandTextsKept) {
        // At 2000 texts the newest 999 stay, and the one added below makes 1000.
        const auto kept = static_cast<std::ptrdiff_t>(commandTextsKept - 1);
        commandTexts.erase(commandTexts.begin(), commandTexts.end() - kept);
    }
    commandTexts.push_back(text);
    ++commandbox.refreshCount;
}

CommandWidthLater::CommandWidthLater() {
    ++deferrals;
}

CommandWidthLater::~CommandWidthLater() {
    // Scopes may nest: only the end of the outermost one brings the count to 0 and settles the
    // width.
    if (--deferrals == 0) settleCommandWidth();
}

void settleCommandWidth() {
    if (!widthPending) return;
    widthPending = false;
    commandbox.width = labelWidthFor(pendingText);
    if (placeCommandLabel) placeCommandLabel();
}

} // namespace commands
