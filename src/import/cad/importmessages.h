// The message an importer shows for a run-time error met while it reads a file: a bad file name
// (52, 64) as text 175 and the path, a missing file (53) as text 192 and the path, any other
// error as text 177, its number, two blanks and its description. And the closing message of the
// plot-file and DesignCAD imports.
#pragma once

#include "import/importreport.h"

#include <string>

namespace cad {

std::string importErrorMessage(int number, const std::string& path);

// "import " and text 725 (finished), or text 859 (stopped) when stopped, followed on the next
// lines by what was left out; when the import brought nothing in (stopped or not), text 853
// ("Nothing was imported.") and the "Left out:" lines instead.
std::string importClosingText(bool stopped, bool nothingImported, const imports::LeftOutTally& leftOut);

} // namespace cad
