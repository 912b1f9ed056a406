#include "shared/pointlimit.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"

#include <string>

namespace startup {

std::vector<PointLimitWarning> pointLimitWarnings;
std::optional<double> lastPointWarningTime;
float pointLimitPauseTenths = 20;

namespace {

// At most one modal message in this many seconds.
constexpr double modalInterval = 5;
// Kinds from here on give their modal message without the pause.
constexpr int16_t firstKindWithoutPause = 10;

// The drawing has reached its capacity; the figures beyond it are left out.
std::string drawingFull() {
    return languageText(187) + crlf + languageText(188);
}

std::string warningOfKind(int16_t kind) {
    switch (kind) {
    case 1:
    case 11:
        return drawingFull();
    case 2:
    case 12:
        return languageText(196);
    default:
        return "";
    }
}

void box(const std::string& message) {
    platform::messageBox(message, commands::programTitle, platform::buttonsOk);
}

void dialog(const std::string& message, const std::string& caption) {
    std::string button1, button2;
    showUserMessage(message, messageNote, caption, button1, button2, 1);
}

void modalMessage(int16_t context) {
    switch (context) {
    case 1:
    case 4:
        box(languageText(100) + crlf + languageText(132));
        break;
    case 2:
        box(languageText(133) + crlf + languageText(132));
        break;
    case 3:
        dialog(languageText(100) + crlf + languageText(101), "");
        break;
    case 5:
        box(crlf + languageText(40) + crlf + languageText(41));
        break;
    case 6:
    case 7:
        box(languageText(100) + crlf + languageText(101));
        break;
    case 8:
        dialog(drawingFull(), languageText(143));
        break;
    case 9:
        dialog(drawingFull(), "Import DesignCAD");
        break;
    case 10:
        dialog(drawingFull(), "Import HPGL");
        break;
    case 11:
        dialog(drawingFull(), "");
        break;
    default:
        break;
    }
}

} // namespace

void resetPointLimit() {
    pointLimitWarnings.clear();
    lastPointWarningTime.reset();
}

void reportPointLimit(int16_t kind, int16_t context, int32_t count) {
    pointLimitWarnings.push_back({kind, context, count});
    const commands::CanvasPointerKept pointer; // put back however the warning ends
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    infoText = warningOfKind(kind) + crlf + languageText(859) + languageText(860) + vb::strDouble(count) +
               "  " + languageText(48);
    showInfoWindow();
    repaintInfoWindow();
    platform::beep();
    // Measured on the monotonic clock: a clock after midnight would hold back the next modal
    // message for almost a day.
    if (lastPointWarningTime && platform::monotonicSeconds() - modalInterval < *lastPointWarningTime) return;
    if (kind < firstKindWithoutPause) commands::pause(pointLimitPauseTenths);
    lastPointWarningTime = platform::monotonicSeconds();
    modalMessage(context);
}

} // namespace startup
