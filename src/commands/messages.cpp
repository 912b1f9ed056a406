/*
 * Sends a message either to a message box or to the command label. All label texts go through
 * setCommandText, which fits the width, stores the caption, logs the text and counts a refresh.
 */
#include "commands/messages.h"

#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "startup/languagetexts.h"

namespace commands {

namespace {
constexpr int32_t designCommandboxWidth = 6495;
constexpr int32_t pixelsPerCharacter = 7;
} // namespace

ControlState commandbox = [] {
    ControlState c;
    c.width = designCommandboxWidth;
    return c;
}();

std::vector<std::string> commandTexts;

void resetMessages() {
    commandTexts.clear();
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
    // Checked before the label is touched, so a bad code leaves it unchanged. For a valid code the
    // text argument is ignored.
    if (code < 0 || code >= static_cast<int32_t>(startup::languageTexts.size()))
        platform::raiseError(platform::errSubscript);
    setCommandText(startup::languageTexts[static_cast<size_t>(code)]);
}

void setCommandText(const std::string& text) {
    // A text of 10 bytes gives a width of 70, an empty one 0.
    commandbox.width = pixelsPerCharacter * static_cast<int32_t>(text.size());
    commandbox.caption = text;
    commandTexts.push_back(text);
    ++commandbox.refreshCount;
}

} // namespace commands
