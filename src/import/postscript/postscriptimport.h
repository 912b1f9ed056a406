// Importing a PostScript, EPS or Illustrator file into the drawing, as a new drawing or added at
// the placement (files::addToDrawing).
// For now only the calls are recorded and nothing is read (the Info window is hidden, as the
// reader does at its end); the reader follows.
#pragma once

#include <string>
#include <vector>

namespace postscript {

// Every path handed to importPostScriptFile since the last reset, in order.
extern std::vector<std::string> importPostScriptFileCalls;

void resetImportPostScriptFile();

void importPostScriptFile(const std::string& path);

} // namespace postscript
