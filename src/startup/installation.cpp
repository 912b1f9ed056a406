#include "startup/installation.h"

#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/textcodec.h"
#include "platform/userfolders.h"

#include <vector>

namespace startup {

namespace {

// The program's path as one argument of a launcher's Exec line: in double quotes with the
// characters the launcher rules reserve inside them escaped, then the backslashes doubled once
// more, as every string value of a launcher is read with escapes; "%" is written "%%".
std::string execArgument(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (const char c : quoted) {
        if (c == '\\') value += '\\';
        if (c == '%') value += '%';
        value += c;
    }
    return value;
}

// The launcher in the user's applications folder, so desktops list the program; a launcher that
// cannot be written there leaves the program working without it.
void installLauncher(const std::string& programFolder) {
    const std::string program = platform::programFile();
    // A line break would end the Exec line inside the path.
    if (program.find_first_of("\r\n") != std::string::npos) return;
    try {
        const std::string shipped =
            platform::readWholeFile(platform::joinPath(platform::shippedDataFolder, launcherFileName));
        const std::string folder = platform::dataHomeFolder() + "/applications";
        platform::makeFolder(folder);
        platform::writeFileAtomically(
            platform::joinPath(folder, launcherFileName),
            // The launcher is UTF-8, as the paths on disk are.
            launcherText(shipped, platform::diskName(program),
                         platform::diskName(platform::joinPath(programFolder, "pictures/quillomark.png"))));
    } catch (const platform::RuntimeError&) {
    }
}

} // namespace

std::string launcherText(const std::string& shipped, const std::string& program, const std::string& icon) {
    std::string text;
    size_t start = 0;
    while (start < shipped.size()) {
        size_t end = shipped.find('\n', start);
        end = end == std::string::npos ? shipped.size() : end + 1;
        const std::string line = shipped.substr(start, end - start);
        if (line.rfind("Exec=", 0) == 0)
            text += "Exec=" + execArgument(program) + " %f\n";
        else if (line.rfind("Icon=", 0) == 0 && icon.find_first_of("\r\n") == std::string::npos)
            text += "Icon=" + icon + "\n";
        else
            text += line;
        start = end;
    }
    return text;
}

void enterProgramFolder() {
    const std::string folder = platform::perUserProgramFolder();
    if (!platform::folderExists(folder)) {
        platform::copyFolderTree(platform::shippedDataFolder, folder);
        platform::writeTextLines(platform::joinPath(folder, firstStartMarker), {"first start after installation"});
        installLauncher(folder);
    }
    platform::programFolder = folder;
    platform::setCurrentFolder(folder);
}

} // namespace startup
