/*
 * Brings a folder text into one form, checks it against drive and disk, and finds a drive in a
 * list.
 */
#include "files/dialogfolders.h"

#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "shared/languagetexts.h"

namespace files {

std::string normalisedFolder(std::string folder) {
    while (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}

std::string readyFolder(const std::string& path) {
    const std::string folder = normalisedFolder(path);
    // A path without a drive letter, such as \\server\share, also ends here as not ready.
    if (folder.size() < 2 || folder[1] != ':' || !platform::driveReady(folder[0]))
        platform::raiseError(platform::errDiskNotReady, folder);
    if (!platform::folderExists(folder)) platform::raiseError(platform::errPathNotFound, folder);
    return folder;
}

int32_t driveEntryIndex(const std::vector<std::string>& entries, const std::string& drive) {
    const std::string wanted = startup::upperCaseText(drive);
    for (size_t k = 0; k < entries.size(); ++k)
        if (startup::upperCaseText(entries[k].substr(0, 2)) == wanted) return static_cast<int32_t>(k);
    return -1;
}

} // namespace files
