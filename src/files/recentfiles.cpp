#include "files/recentfiles.h"

namespace files {

std::vector<RecentFileCall> recentFileCalls;

void resetRecentFiles() {
    recentFileCalls.clear();
}

void addRecentFile(const std::string& path, int16_t type) {
    recentFileCalls.push_back({path, type});
}

} // namespace files
