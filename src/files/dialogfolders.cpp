#include "files/dialogfolders.h"

#include "platform/files.h"
#include "platform/runtimeerror.h"

namespace files {

std::string normalisedFolder(std::string folder) {
    while (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}

std::string readyFolder(const std::string& path) {
    const std::string folder = normalisedFolder(path);
    if (folder.size() < 2 || folder[1] != ':' || !platform::driveReady(folder[0]))
        platform::raiseError(platform::errDiskNotReady, folder);
    if (!platform::folderExists(folder)) platform::raiseError(platform::errPathNotFound, folder);
    return folder;
}

} // namespace files
