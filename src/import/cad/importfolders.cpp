/*
 * Holds the import dialog's choices between showings, with a reset to their first-run values.
 */
#include "import/cad/importfolders.h"

namespace cad {

int16_t importtype = 0;
std::string importdrive, importmap;
std::string importFilePattern = "*.qlo";
std::array<std::string, importTypeCount> importPaths, importDrives;

void resetImportFolders() {
    importtype = 0;
    importdrive.clear();
    // With no drive, Form_Load ignores the remembered row and folder and starts at row 0.
    importmap.clear();
    importFilePattern = "*.qlo";
    importPaths.fill(std::string());
    importDrives.fill(std::string());
}

} // namespace cad
