// The folder the open and save dialogs' lists stand on.
#pragma once

#include <string>

namespace files {

// The folder as the lists keep it: no backslash at its end but at a drive's root ("C:" becomes
// "C:\").
std::string normalisedFolder(std::string folder);

// The folder made normal, checked before a list moves to it: error 71 (disk not ready) when it
// names no ready drive, 76 (path not found) when it does not exist.
std::string readyFolder(const std::string& path);

} // namespace files
