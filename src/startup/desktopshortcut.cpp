/*
 * Looks for the program's launcher in the applications folders and copies it to the desktop.
 * copyDesktopShortcut takes the folders in order and searchApplicationsFolder tells it whether to
 * go on. Below the top level, searchShortcutFolder reads one folder at a time and adds what it
 * finds to a shared work list.
 */
#include "startup/desktopshortcut.h"

#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/userfolders.h"
#include "shared/languagetexts.h"

namespace startup {

namespace {

// The product name cut to eight characters, as the launcher's name carries it.
bool holdsProductName(const std::string& name) {
    // The search text must stay in upper case, since the name is converted before the comparison.
    return upperCaseText(name).find("QUILLOMA") != std::string::npos;
}

bool isLauncher(const std::string& name) {
    return upperCaseText(name).find(".DESKTOP") != std::string::npos;
}

bool hidden(const std::string& name) {
    return !name.empty() && name[0] == '.';
}

enum class FolderResult { nextFolder, endSearch };

// One applications folder: a launcher directly in it is copied and the search goes on with the
// next folder; otherwise its tree is searched breadth-first and the search ends there.
FolderResult searchApplicationsFolder(const std::string& folder) {
    std::vector<std::string> workList;
    const std::vector<platform::FolderEntry> entries = platform::listFolderEntries(folder);
    for (const platform::FolderEntry& e : entries) {
        if (e.folder || !holdsProductName(e.name)) continue;
        if (isLauncher(e.name)) {
            copyShortcutToDesktop(platform::joinPath(folder, e.name));
            return FolderResult::nextFolder;
        }
        workList.push_back(platform::joinPath(folder, e.name));
        break;
    }
    if (entries.empty()) return FolderResult::nextFolder;
    // The second pass gathers subfolders for the search; an entry with the product name ends the
    // gathering early.
    for (const platform::FolderEntry& e : entries) {
        if (hidden(e.name)) continue;
        const std::string path = platform::joinPath(folder, e.name);
        if (holdsProductName(e.name)) {
            if (isLauncher(e.name)) {
                copyShortcutToDesktop(path);
                return FolderResult::endSearch;
            }
            workList.push_back(path);
            break;
        }
        if (e.folder && !isLauncher(e.name)) workList.push_back(path);
    }
    if (workList.empty()) return FolderResult::nextFolder;
    // The list grows and may be emptied during the loop, so it goes by index and asks for the size
    // again each time.
    for (size_t i = 0; i < workList.size(); ++i) {
        // A copy is needed: the call may reallocate or clear the list, which would leave a
        // reference into it dangling.
        const std::string next = workList[i];
        searchShortcutFolder(next, workList);
    }
    return FolderResult::endSearch;
}

} // namespace

void copyDesktopShortcut() {
    try {
        for (const std::string& folder : platform::applicationFolders())
            if (searchApplicationsFolder(folder) == FolderResult::endSearch) return;
    } catch (const platform::RuntimeError&) {
    }
}

void searchShortcutFolder(const std::string& folder, std::vector<std::string>& workList) {
    for (const platform::FolderEntry& e : platform::listFolderEntries(folder)) {
        if (hidden(e.name)) continue;
        const std::string path = platform::joinPath(folder, e.name);
        if (holdsProductName(e.name)) {
            if (isLauncher(e.name)) {
                copyShortcutToDesktop(path);
                // Emptying the list is the signal that the launcher was found, and it ends the
                // caller's loop.
                workList.clear();
            } else {
                workList.push_back(path);
            }
            return;
        }
        if (e.folder && !isLauncher(e.name)) workList.push_back(path);
    }
}

// Errors are caught here, so a failed copy looks like a finished one to the search and no other
// launcher is tried in its place.
void copyShortcutToDesktop(const std::string& launcher) {
    try {
        const std::string desktop = platform::desktopFolder();
        if (platform::listFolderEntries(desktop).empty()) return;
        const std::string target = platform::joinPath(desktop, platform::fileNamePart(launcher));
        // Whatever already has this name on the desktop is kept, so a later run does not overwrite
        // it.
        if (platform::fileExists(target) || platform::folderExists(target)) return;
        platform::copyFile(launcher, target);
        platform::makeExecutable(target);
    } catch (const platform::RuntimeError&) {
    }
}

} // namespace startup
