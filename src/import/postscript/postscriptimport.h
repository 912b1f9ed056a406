// Importing a PostScript, EPS or Illustrator file into the drawing, as a new drawing or added at
// the placement (files::addToDrawing, importScale, importOffsetX/Y): the format check, the
// search for the PostScript's start and for the end of its prolog, the extents pre-scan with its
// questions (filled and unpainted paths), the placement, the line loop that hands each line of
// the drawing to the path import (pathimport.h) or, past it, to the text operators
// (textoperators.h), restarts at a later set-up, Esc, the capacity stop and the finish that every
// way out passes. Remarks go into the import log window (importlog.h).
#pragma once

#include <cstdint>
#include <string>

namespace postscript {

// The drawing's name for an import as a new drawing: the file's base name without its last
// extension, and ".qlo" ("C:\art\logo.eps" gives "logo.qlo").
std::string importedDrawingName(const std::string& path);

// Imports the file. Every way out ends with the drawing's used end and view fitted to what was
// written, files::addToDrawing 0, curType 27 and the file closed. A new drawing enters the
// recent files with import type 2. importScale ends as the factor used (file points to drawing
// units). A run-time error while adding leaves the drawing as it was before the import.
void importPostScriptFile(const std::string& path);

// Where the line loop takes a path line's operands from: the extents pre-scan's record of the
// lines it read, where the line is the one recorded (the import's way), or a new reading of every
// line. Both import alike; the second is there to compare with.
enum class PathOperands : uint8_t { fromPreScan, readAgain };
void importPostScriptFile(const std::string& path, PathOperands operands);

} // namespace postscript
