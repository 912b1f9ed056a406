// The folder the open and save dialogs' lists stand on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace files {

// The folder as the lists keep it: no backslash at its end but at a drive's root ("C:" becomes
// "C:\").
std::string normalisedFolder(std::string folder);

// The folder made normal, checked before a list moves to it: error 71 (disk not ready) when it
// names no ready drive, 76 (path not found) when it does not exist.
std::string readyFolder(const std::string& path);

// The first entry of a drive list ("c: [Local Disk]") for the drive ("c:", in either case), -1
// when the list has none.
int32_t driveEntryIndex(const std::vector<std::string>& entries, const std::string& drive);

} // namespace files
