// A mount table of the test's own in place of the system's: the volumes a test mounts, written as
// the kernel writes /proc/self/mountinfo, and the fresh look at them a new run of the program
// takes.
#pragma once

#include "platform/files.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace qmtest {

// The volume folders the file layer looks in, and a table file (in the test's folder) listing
// the root file system and the given mount points. Blanks, tabs, line ends and backslashes in a
// point stand as the kernel's octal escapes.
inline void mountVolumes(const std::vector<std::string>& volumeFolders, const std::string& table,
                         const std::vector<std::string>& points) {
    platform::volumeFolders = volumeFolders;
    platform::mountTable = table;
    std::ofstream out(table, std::ios::binary | std::ios::trunc);
    out << "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n";
    int id = 40;
    for (const std::string& point : points) {
        std::string escaped;
        for (const char c : point) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
                char code[5];
                std::snprintf(code, sizeof code, "\\%03o",
                              static_cast<unsigned>(static_cast<unsigned char>(c)));
                escaped += code;
            } else {
                escaped += c;
            }
        }
        out << id++ << " 27 8:17 / " << escaped << " rw,nosuid,nodev,relatime shared:6 - vfat /dev/sdb1 rw\n";
    }
}

// The program started again: the drive letters volumes took in the run before are forgotten, the
// folders and the mount table stay.
inline void startNextRun() {
    const std::string root = platform::driveRoot, program = platform::programFolder,
                      table = platform::mountTable;
    const std::vector<std::string> folders = platform::volumeFolders;
    platform::resetFiles();
    platform::driveRoot = root;
    platform::programFolder = program;
    platform::volumeFolders = folders;
    platform::mountTable = table;
}

} // namespace qmtest
