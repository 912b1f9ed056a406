// The import dialog's sketch of a DesignCAD or VinylCAD file: the drawing's origin and size from
// the first line, the next two lines passed over, and every later line that holds one pair of
// numbers joined to the points before it. Element codes are not read; the importer does that.
// The file is read through the previews' shared file, so a newer preview ends the sketch at its
// next read; a line longer than 64 KiB (no text file of this kind) ends it with what was drawn.
#pragma once

#include "import/cad/importpreview.h"

#include <functional>
#include <string>

namespace platform {
class Canvas;
}

namespace cad {

// Draws the sketch of the file at path into picture, inside area, with events pumped after every
// linesBetweenPumps lines. showHeading runs once the file is open. A file that cannot be opened
// shows nothing.
void previewDesignCadFile(const std::string& path, platform::Canvas& picture, const ImportPreviewArea& area,
                          int linesBetweenPumps, const std::function<void()>& showHeading);

} // namespace cad
