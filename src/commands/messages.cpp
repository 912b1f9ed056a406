#include "commands/messages.h"

#include "platform/dialogs.h"
#include "startup/languagetexts.h"

namespace commands {

std::string commandText;
std::vector<std::string> commandTexts;
int32_t statusBarRefreshes = 0;

void resetMessages() {
    commandText.clear();
    commandTexts.clear();
    statusBarRefreshes = 0;
}

void showMessage(int32_t code, const std::string& text) {
    if (code > 0) {
        setCommandText(startup::languageText(code));
    } else if (code == 0) {
        setCommandText(text);
    } else if (code == -1) {
        platform::beep();
        platform::messageBox(text, "", platform::buttonsOk);
    }
}

void setCommandText(const std::string& text) {
    commandText = text;
    commandTexts.push_back(text);
}

void updateStatusBar() { ++statusBarRefreshes; }

} // namespace commands
