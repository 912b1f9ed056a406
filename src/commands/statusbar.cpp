/*
 * Sends a message to a dialog or into commandboxCaption by its code; a refresh request just raises
 * a counter.
 */
#include "commands/statusbar.h"

#include "platform/dialogs.h"
#include "startup/languagetexts.h"

namespace commands {

std::string commandboxCaption;
int updateStatusBarCount = 0;

void resetStatusBar() {
    commandboxCaption.clear();
    updateStatusBarCount = 0;
}

void showMessage(int16_t code, const std::string& text) {
    if (code == -1) {
        platform::beep();
        platform::messageBox(text, "");
    } else if (code == 0) {
        commandboxCaption = text;
    } else {
        // The text argument is ignored here; the code alone picks the message.
        commandboxCaption = startup::languageText(code);
    }
}

void updateStatusBar() {
    ++updateStatusBarCount;
}

} // namespace commands
