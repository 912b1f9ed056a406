// Importing a DesignCAD (.DC2) or VinylCAD (.DRW) file into the drawing, as a new drawing or
// added at the placement (files::addToDrawing).
// For now only the calls are recorded and nothing is read (the Info window is hidden, as the
// reader does at its end); the reader follows.
#pragma once

#include <string>
#include <vector>

namespace cad {

// Every path handed to importDesignCad since the last reset, in order.
extern std::vector<std::string> importDesignCadCalls;

void resetImportDesignCad();

void importDesignCad(const std::string& path);

} // namespace cad
