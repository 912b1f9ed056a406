// The recent-files list. For now the entries asked for are recorded; the list file and its
// menu come with the recent-files list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace files {

struct RecentFileCall {
    std::string path;
    int16_t type; // import type: 0 the program's own drawing
};
extern std::vector<RecentFileCall> recentFileCalls;

void resetRecentFiles();

// Puts path at the top of the recent-files list.
void addRecentFile(const std::string& path, int16_t type);

} // namespace files
