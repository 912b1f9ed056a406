// Importing the file chosen in the import dialog or the recent-files list, by its import type.
// For now a file that exists is only recorded and nothing is imported (the result comes back
// -1); the importers follow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cad {

// The import type (0 to 15) the import dispatches on.
extern int16_t importTypeIndex;

// Every import asked for a file that exists: the path and the type.
struct ImportCall {
    std::string path;
    int16_t type = 0;
    bool operator==(const ImportCall&) const = default;
};
extern std::vector<ImportCall> importCalls;

void resetImportCommand();

// Imports files::selectedFilePath by importTypeIndex. An empty path or a file that does not
// exist leaves -1 in result, the latter after the message "no file !!".
void importFileCommand(int16_t& result);

} // namespace cad
