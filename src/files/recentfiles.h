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

// The answer to "may the current drawing go?": 1 go on without asking when the drawing holds
// no more than its outline, else the user's answer to language text textNumber (1 go on,
// 2 keep the drawing). For now a yes-or-no box; the program's question dialog follows.
int16_t confirmDiscardDrawing(int16_t textNumber);

} // namespace files
