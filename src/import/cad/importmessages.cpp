#include "import/cad/importmessages.h"

#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "shared/languagetexts.h"

namespace cad {

namespace {
constexpr int textBadFileName = 175;
constexpr int textRunTimeError = 177;
constexpr int textFileNotFound = 192;
constexpr int textFinished = 725;
constexpr int textNothingImported = 853;
constexpr int textStopped = 859;
} // namespace

std::string importErrorMessage(int number, const std::string& path) {
    switch (number) {
    case platform::errBadFileName:
    case platform::errBadFileNameOrPort:
        return startup::languageText(textBadFileName) + platform::shownPath(path);
    case platform::errFileNotFound:
        return startup::languageText(textFileNotFound) + platform::shownPath(path);
    default:
        return startup::languageText(textRunTimeError) + std::to_string(number) + "  " +
               platform::errorDescription(number);
    }
}

std::string importClosingText(bool stopped, bool nothingImported, const imports::LeftOutTally& leftOut) {
    const std::string lineEnd = leftOut.empty() ? "" : "\r\n";
    if (nothingImported)
        return startup::languageText(textNothingImported) + lineEnd + imports::leftOutOnlyReport(leftOut);
    return "import " + startup::languageText(stopped ? textStopped : textFinished) + lineEnd +
           imports::leftOutReport(leftOut);
}

} // namespace cad
