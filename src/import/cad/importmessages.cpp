#include "import/cad/importmessages.h"

#include "platform/runtimeerror.h"
#include "shared/languagetexts.h"

namespace cad {

namespace {
constexpr int textBadFileName = 175;
constexpr int textRunTimeError = 177;
constexpr int textFileNotFound = 192;
} // namespace

std::string importErrorMessage(int number, const std::string& path) {
    switch (number) {
    case platform::errBadFileName:
    case platform::errBadFileNameOrPort:
        return startup::languageText(textBadFileName) + path;
    case platform::errFileNotFound:
        return startup::languageText(textFileNotFound) + path;
    default:
        return startup::languageText(textRunTimeError) + std::to_string(number) + "  " +
               platform::errorDescription(number);
    }
}

} // namespace cad
