// The user's folders on a freedesktop system: the per-user program folder the program works in,
// the folder of the shipped data files it is seeded from, the applications folders that hold
// launchers, and the desktop folder. Folders follow the XDG variables of the environment at the
// time of the call.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The per-user program folder; "" means dataHomeFolder() + "/quillomark". Tests set it.
extern std::string userProgramFolder;
// The shipped data files ("data" beside the program); "" until the program sets it.
extern std::string shippedDataFolder;

void resetUserFolders();

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not an absolute path.
std::string dataHomeFolder();
// The folder userProgramFolder names, or its default.
std::string perUserProgramFolder();
// The applications folders searched for launchers: $XDG_DATA_HOME first, then each folder of
// $XDG_DATA_DIRS (default /usr/local/share and /usr/share), each with "/applications".
std::vector<std::string> applicationFolders();
// The desktop folder: XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/..." or an
// absolute path), else ~/Desktop. It may not exist.
std::string desktopFolder();

// The program's own file, for launchers that start it.
std::string programFile();

// An entry of a folder: its name, and whether it is a folder itself (a link to a folder is not,
// so walking down folders never runs in a circle).
struct FolderEntry {
    std::string name;
    bool folder = false;
};
// The entries of a folder, files and folders alike, sorted by name; none when it cannot be
// listed.
std::vector<FolderEntry> listFolderEntries(const std::string& folder);
// Copies every file and folder below from into a new folder to, through a temporary folder
// beside it that is renamed at the end, so a failed copy leaves no half-filled folder. Raises
// error 58 when to exists, 53/70/75 for a file or folder that cannot be read or made.
void copyFolderTree(const std::string& from, const std::string& to);
// Lets the owner, the group and others run the file, as desktops want of launchers there.
void makeExecutable(const std::string& path);

} // namespace platform
