/*
 * Holds the file names as shared state and cuts paths to their last part.
 */
#include "shared/drawingname.h"

namespace files {

std::string drawingFileName = "Untitled.qlo";
std::string tifFileName;
std::string drawingFilePath;

std::string selectedFilePath;

void resetDrawingName() {
    drawingFileName = "Untitled.qlo";
    drawingFilePath.clear();
    tifFileName.clear();
}

std::string fileNameOnly(const std::string& name) {
    // A colon cuts too: C:plan.qlo gives plan.qlo, and a trailing separator gives an empty string.
    const size_t cut = name.find_last_of("\\/:");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

} // namespace files
