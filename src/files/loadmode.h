// How the next drawing file is loaded: as the drawing, or added to the current one. The open
// and import commands set it, the drawing reader decides by it, and the command table names the
// undo entry of a load after it.
#pragma once

#include <cstdint>

namespace files {

constexpr int16_t loadAsDrawing = 1, loadAddedToDrawing = 2;
extern int16_t loadMode;

void resetLoadMode();

} // namespace files
