#include "render/masterpicture.h"

#include "platform/files.h"

namespace render {

std::vector<std::string> masterPictureLoads;

void resetMasterPicture() {
    masterPictureLoads.clear();
}

bool loadMasterPicture(const std::string& path) {
    masterPictureLoads.push_back(path);
    return !path.empty() && platform::fileExists(path);
}

} // namespace render
