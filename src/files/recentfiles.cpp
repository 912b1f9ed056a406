#include "files/recentfiles.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "shared/languagetexts.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"

#include <vector>

namespace files {

std::array<std::string, recentFileSlots + 1> recentFileLines;

void resetRecentFiles() {
    recentFileLines.fill(std::string());
}

void splitRecentFileLine(const std::string& line, std::string& path, std::string& type) {
    const size_t p = line.rfind('\'');
    path = line.substr(0, p);
    type = p == std::string::npos ? std::string() : line.substr(p + 1);
}

namespace {

std::string lowerCase(std::string s) {
    for (char& c : s)
        c = static_cast<char>(commands::lowerCaseCode(static_cast<unsigned char>(c)));
    return s;
}

std::string pathOf(const std::string& line) {
    std::string path, type;
    splitRecentFileLine(line, path, type);
    return path;
}

void makeSureListExists() {
    if (!platform::fileExists(recentFileName)) platform::writeFileAtomically(recentFileName, "");
}

// A file that is longer than the list (never written so) counts with its first ten lines.
std::vector<std::string> listLines(std::vector<std::string> lines) {
    if (lines.size() > recentFileSlots) lines.resize(recentFileSlots);
    return lines;
}

std::vector<std::string> readListLines() {
    return listLines(platform::readTextLines(recentFileName));
}

// True, with path cut after it, when path begins with folder (letter case aside).
bool cutLeadingFolder(std::string& path, const std::string& folder) {
    if (lowerCase(path.substr(0, folder.size())) != lowerCase(folder)) return false;
    path.erase(0, folder.size());
    return true;
}

// A path in the data folder's Drawings folder, written as the program writes it
// ("C:\Quillomark\Drawings\...") or as its path on this machine, shows without that folder,
// and a client's folder right below it as ".."; any other path shows whole. Only the start of
// the path counts, so a folder of that name elsewhere is never cut out.
std::string menuCaption(const std::string& line) {
    std::string path = pathOf(line);
    const std::string drawings = startup::programDrive + startup::programFolder + "\\Drawings\\";
    if (cutLeadingFolder(path, drawings)) {
        if (cutLeadingFolder(path, "Clients\\")) path = ".." + path;
    } else if (cutLeadingFolder(path, platform::mapWindowsPath(drawings))) {
        if (cutLeadingFolder(path, "Clients/")) path = ".." + path;
    }
    return lowerCase(path);
}

// The menu's entries and their lines from the list's lines.
void showRecentLines(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        commands::recentfileitem.at(i).caption = menuCaption(lines[i]);
        recentFileLines[i] = lines[i];
    }
}

} // namespace

void loadRecentFiles() {
    makeSureListExists();
    showRecentLines(readListLines());
}

void addRecentFile(const std::string& path, int16_t type) {
    makeSureListExists();
    // Slot 0 takes the new line; slots 1..10 hold the list as it stands.
    std::array<std::string, recentFileSlots + 1> slots;
    const std::vector<std::string> stored = platform::readTextLines(recentFileName);
    const std::vector<std::string> lines = listLines(stored);
    size_t match = 0;
    const std::string wanted = lowerCase(path);
    for (size_t i = 0; i < lines.size(); ++i) {
        slots[i + 1] = lines[i];
        if (lowerCase(pathOf(lines[i])) == wanted) match = i + 1;
    }
    // The entry moves up from its slot (the slots below it stay); a new entry pushes the list
    // down and the last line drops out.
    const size_t shiftFrom = match == 0 ? recentFileSlots : match;
    for (size_t k = shiftFrom; k > 1; --k)
        slots[k] = slots[k - 1];
    slots[1] = path + "'" + vb::strDouble(type);
    // The drawing that already heads the list, opened again, leaves the file as it is: no
    // write and flush to disk for every reopening.
    const std::vector<std::string> list(slots.begin() + 1, slots.end());
    if (list != stored) {
        platform::writeTextLines(recentFileName, list);
        loadRecentFiles();
    } else {
        showRecentLines(lines); // the file as just read
    }
}

int16_t confirmDiscardDrawing(int16_t textNumber) {
    if (!store::drawingHasContent()) return startup::answerFirstButton;
    std::string button1, button2;
    return startup::showUserMessage(startup::languageText(textNumber), startup::messageYesNoSecondDefault, "",
                                    button1, button2, 1);
}

} // namespace files
