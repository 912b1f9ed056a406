/*
 * Holds the remembered drive entry and folder of the export types, and clears both together.
 */
#include "files/exportfolders.h"

namespace files {

std::array<int16_t, exportFolderTypes> exportDriveNumbers = {-1, -1, -1, -1, -1, -1, -1};
std::array<std::string, exportFolderTypes> exportPaths;

void resetExportFolders() {
    exportDriveNumbers.fill(-1);
    exportPaths.fill(std::string());
}

} // namespace files
