#include "shared/messages.h"

#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "shared/languagetexts.h"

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
    if (code < 0 || code >= static_cast<int32_t>(startup::languageTexts.size()))
        platform::raiseError(platform::errSubscript);
    setCommandText(startup::languageTexts[static_cast<size_t>(code)]);
}

void setCommandText(const std::string& text) {
    commandbox.width = pixelsPerCharacter * static_cast<int32_t>(text.size());
    commandbox.caption = text;
    // The oldest half goes at twice the kept number, so each text is moved about once.
    if (commandTexts.size() >= 2 * commandTextsKept) {
        const auto kept = static_cast<std::ptrdiff_t>(commandTextsKept - 1);
        commandTexts.erase(commandTexts.begin(), commandTexts.end() - kept);
    }
    commandTexts.push_back(text);
    ++commandbox.refreshCount;
}

} // namespace commands
