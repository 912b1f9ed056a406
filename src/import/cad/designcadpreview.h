// The import dialog's sketch of a DesignCAD or VinylCAD file: the drawing's origin and size from
// the first line, the next two lines passed over, and every later line that holds one pair of
// numbers joined to the points before it. Element codes are not read; the importer does that.
// The file is read through the previews' shared file, so a newer preview ends the sketch at its
// next read; a line longer than 64 KiB (no text file of this kind) ends it with what was drawn.
#pragma once

#include "import/cad/importpreview.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Canvas;
}

namespace cad {

// Draws the sketch of the file at path into picture, inside area, with events pumped after every
// linesBetweenPumps lines. showHeading runs once the file is open. A file that cannot be opened
// shows nothing.
void previewDesignCadFile(const std::string& path, platform::Canvas& picture, const ImportPreviewArea& area,
                          int linesBetweenPumps, const std::function<void()>& showHeading);

// The point a line of the file holds: a leading number other than 0 and one blank-separated
// second number (a third only when it has a single character). False for any other line.
bool sketchPointOf(std::string_view line, double& x, double& y);

// The lines most files are made of, read without the general rules from the 16 bytes at `at`
// (all must be readable), when a CR or LF ends them within 14 characters: two whole numbers of 1
// to 7 digits with one blank between them, and lines that hold no point by their blanks alone
// (three fields or more, the third of two characters or more). Gives the line's length up to its
// end, its numbers (0 and 0 for no point), and where the next line starts (after an LF that
// follows a CR); 0 for any other line. Where it reads a line, sketchPointOf reads the same
// numbers, or no point where the first is 0.
size_t plainSketchPair(const char* at, uint32_t& x, uint32_t& y, size_t& next);

} // namespace cad
