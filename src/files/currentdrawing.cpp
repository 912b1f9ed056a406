/*
 * Holds the current drawing's names; start and reset give equal values.
 */
#include "files/currentdrawing.h"

namespace files {

std::string drawingFileName = "Untitled.qlo";
std::string tifFileName;

void resetCurrentDrawing() {
    drawingFileName = "Untitled.qlo";
    tifFileName.clear();
}

} // namespace files
