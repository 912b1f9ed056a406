// The names kept with the drawing in memory: the drawing's own file name and the bitmap file
// name stored in its file.
#pragma once

#include <string>

namespace files {

extern std::string drawingFileName; // without its folder; "Untitled.qlo" for a new drawing
extern std::string tifFileName;     // the bitmap file kept with the drawing, "" none

void resetCurrentDrawing();

} // namespace files
