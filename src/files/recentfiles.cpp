#include "files/recentfiles.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"

#include <filesystem>
#include <vector>

namespace files {

std::array<std::string, recentFileSlots + 1> recentFileLines;
bool recentFilesFailureTold = false;

void resetRecentFiles() {
    recentFileLines.fill(std::string());
    recentFilesFailureTold = false;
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

// A path as the user reads it (platform::shownPath), its letters as the file's name has them:
// one in the data folder's Drawings folder, whichever form the list holds it in
// ("C:\Quillomark\Drawings\..." or its path on this machine), shows without that folder, and a
// client's folder right below it as ".."; any other path shows whole. Only the start of the path
// counts, so a folder of that name elsewhere is never cut out.
std::string menuCaption(const std::string& line) {
    std::string path = platform::shownPath(pathOf(line));
    const std::string drawings =
        platform::shownPath(startup::programDrive + startup::programFolder + "\\Drawings") + "/";
    if (cutLeadingFolder(path, drawings) && cutLeadingFolder(path, "Clients/")) path = ".." + path;
    return path;
}

// The file a path of the list names on this machine, for comparing entries: mapped, made
// absolute from the current folder, without "." and ".." steps, letter case aside.
std::string fileOfPath(const std::string& path) {
    std::string mapped = platform::mapWindowsPath(path);
    if (mapped.empty()) return mapped;
    if (mapped[0] != '/') mapped = platform::currentFolder() + "/" + mapped;
    return lowerCase(std::filesystem::path(mapped).lexically_normal().string());
}

// The menu's entries and their lines from the list's lines.
void showRecentLines(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        commands::recentfileitem.at(i).caption = menuCaption(lines[i]);
        recentFileLines[i] = lines[i];
    }
}

// A list that cannot be read or written would otherwise stop the start (the main window's load
// fails three times) or report a save that was written as failed: the user is told once.
void tellListFailure(const platform::RuntimeError& e) {
    if (recentFilesFailureTold) return;
    recentFilesFailureTold = true;
    platform::messageBox("The list of recent files " + recentFileName + " cannot be used (" + e.description() +
                             "); the recent-files menu is not kept.",
                         "Quillomark", platform::buttonsOk);
}

void loadListLines() {
    makeSureListExists();
    showRecentLines(readListLines());
}

void addToList(const std::string& path, int16_t type) {
    makeSureListExists();
    const std::vector<std::string> stored = platform::readTextLines(recentFileName);
    const std::vector<std::string> lines = listLines(stored);
    // The new line heads the list; an entry naming the same file, in whichever form of its path,
    // leaves its place (the lines below it stay), and otherwise the last line drops out.
    const std::string wanted = fileOfPath(path);
    // A file on a mounted volume is kept by its folder: the volume's drive letter holds for this
    // run only.
    std::vector<std::string> list = {platform::lastingPath(path) + "'" + vb::strDouble(type)};
    for (const std::string& line : lines)
        if (wanted.empty() || fileOfPath(pathOf(line)) != wanted) list.push_back(line);
    list.resize(recentFileSlots);
    // The drawing that already heads the list, opened again, leaves the file as it is: no
    // write and flush to disk for every reopening.
    if (list != stored) {
        platform::writeTextLines(recentFileName, list);
        loadListLines();
    } else {
        showRecentLines(lines); // the file as just read
    }
}

} // namespace

void loadRecentFiles() {
    try {
        loadListLines();
    } catch (const platform::RuntimeError& e) {
        tellListFailure(e);
    }
}

void addRecentFile(const std::string& path, int16_t type) {
    try {
        addToList(path, type);
    } catch (const platform::RuntimeError& e) {
        tellListFailure(e);
    }
}

int16_t confirmDiscardDrawing(int16_t textNumber) {
    if (!store::drawingHasContent()) return startup::answerFirstButton;
    std::string button1, button2;
    return startup::showUserMessage(startup::languageText(textNumber), startup::messageYesNoSecondDefault, "",
                                    button1, button2, 1);
}

} // namespace files
