/*
 * Keeps two global file names; the reset repeats their starting values, so change both together.
 */
#include "files/drawingname.h"

namespace files {

std::string drawingFileName = "Untitled.qlo";
std::string tifFileName;

void resetDrawingName() {
    drawingFileName = "Untitled.qlo";
    tifFileName.clear();
}

} // namespace files
