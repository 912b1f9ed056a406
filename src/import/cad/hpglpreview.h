// The import dialog's picture of an HPGL or Pacer plot file, read by the importer's command
// reader: pen-down moves as lines, pen-up moves as single pixels. A move beyond the area's right
// or upper bound starts the picture again from the file's beginning at a 2.5 times smaller
// scale, so the picture that remains is the whole plot. Events are pumped after a batch of moves
// or 20 ms, and the file is the previews' shared one, so a newer preview ends this one at once.
#pragma once

#include "import/cad/importpreview.h"

#include <functional>
#include <string>

namespace platform {
class Canvas;
}

namespace cad {

// Moves read between two event pumps at most (fewer when 20 ms pass first).
constexpr int plotMovesBetweenPumps = 1000;

// Draws the plot file at path into picture, inside area; showHeading runs at every pass once the
// file is open and not empty. An empty file or one that cannot be opened shows nothing. Answers
// the passes made (0 for none).
int previewPlotFile(const std::string& path, platform::Canvas& picture, const ImportPreviewArea& area,
                    const std::function<void()>& showHeading);

} // namespace cad
