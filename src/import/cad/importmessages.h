// The message an importer shows for a run-time error met while it reads a file: a bad file name
// (52, 64) as text 175 and the path, a missing file (53) as text 192 and the path, any other
// error as text 177, its number, two blanks and its description.
#pragma once

#include <string>

namespace cad {

std::string importErrorMessage(int number, const std::string& path);

} // namespace cad
