// The folder a benchmark program writes its files in: under the temporary folder, named after
// the benchmark and this process, so that two runs of one benchmark at once (a user's run beside
// the suite's) never remove each other's files.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace qmbench {

inline std::filesystem::path benchFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

} // namespace qmbench
