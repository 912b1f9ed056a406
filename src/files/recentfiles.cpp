#include "files/recentfiles.h"

#include "commands/messages.h"
#include "platform/dialogs.h"
#include "startup/languagetexts.h"
#include "store/drawingrows.h"

namespace files {

std::vector<RecentFileCall> recentFileCalls;

void resetRecentFiles() {
    recentFileCalls.clear();
}

void addRecentFile(const std::string& path, int16_t type) {
    recentFileCalls.push_back({path, type});
}

int16_t confirmDiscardDrawing(int16_t textNumber) {
    if (!store::drawingHasContent()) return 1;
    const int answer =
        platform::messageBox(startup::languageText(textNumber), commands::programTitle, platform::buttonsYesNo);
    return answer == platform::answerYes ? 1 : 2;
}

} // namespace files
