// The one entry of the ways the drawing leaves the program as a file: 0 save under a name,
// 10 export in any type, 77 save and then leave the program, 98 the quick save. The first three
// open the output file dialog; the quick save writes the drawing's own file again at once and
// opens the dialog when the drawing has none.
#pragma once

#include <cstdint>

namespace files {

enum SaveKind : int16_t { saveUnderName = 0, saveExport = 10, saveAndExit = 77, quickSave = 98 };

// A quick save that falls back to the dialog leaves 0 in kind. An empty drawing is never saved.
void saveCommand(int16_t& kind);

} // namespace files
