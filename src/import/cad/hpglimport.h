// Importing an HPGL or Pacer plot file into the drawing, as a new drawing or added at the
// placement (files::addToDrawing).
// For now only the calls are recorded and nothing is read (the Info window is hidden, as the
// reader does at its end); the reader follows.
#pragma once

#include <string>
#include <vector>

namespace cad {

// Every path handed to importHpgl since the last reset, in order.
extern std::vector<std::string> importHpglCalls;

void resetImportHpgl();

void importHpgl(const std::string& path);

} // namespace cad
