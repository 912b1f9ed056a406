// The program's launcher on the desktop, put there on the first start after the installation:
// found in the applications folders where the installation put it and copied to the desktop.
#pragma once

#include <string>
#include <vector>

namespace startup {

// Searches platform::applicationFolders() in order, each breadth-first through its sub-folders,
// for a file whose name in capitals holds "QUILLOMA" and ".DESKTOP", and copies the first found
// to the desktop folder. A folder with such a file directly in it lets the search go on with the
// next applications folder; one found below a folder, or a folder whose own name holds the
// product name, ends the whole search, as does the end of a folder's tree. Every failure ends it
// silently.
void copyDesktopShortcut();

// Scans one folder of the search: a launcher in it is copied and empties the work list; a
// sub-entry whose name holds the product name is queued alone; other sub-entries that are not
// launchers are queued.
void searchShortcutFolder(const std::string& folder, std::vector<std::string>& workList);

// Copies a launcher into the desktop folder as an executable file, unless the desktop folder is
// missing or empty or already holds a file of its name; silent on failure.
void copyShortcutToDesktop(const std::string& launcher);

} // namespace startup
