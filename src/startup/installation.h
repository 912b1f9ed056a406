// The program's installation for one user: its own program folder, seeded on the first start
// from the shipped data files, and its launcher in the user's applications folder.
#pragma once

#include <string>

namespace startup {

// Present in the program folder only until the first start after the installation has run.
inline const std::string firstStartMarker = "FIRST.ini";
// The shipped launcher, installed under the same name.
inline const std::string launcherFileName = "quillomark.desktop";

// Makes the per-user program folder (platform::perUserProgramFolder) the program folder and the
// current folder. When it does not exist yet this is the first start: the folder is made as a
// copy of the shipped data files with FIRST.ini added, and the launcher is installed. A folder
// that cannot be made or entered raises the run-time error; a launcher that cannot be
// installed only leaves the menus without it.
void enterProgramFolder();

// The shipped launcher's text with its Exec line starting program with the file a desktop hands
// over and its Icon line naming icon; other lines stay as they are.
std::string launcherText(const std::string& shipped, const std::string& program, const std::string& icon);

} // namespace startup
