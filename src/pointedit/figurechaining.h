// Figure chaining: re-linking the lines of figures end to end, and the marker rows the line
// tools remember. For now chainAllFigures only records its calls; the chaining itself follows
// with the point editor.
#pragma once

#include <cstdint>
#include <vector>

namespace pointedit {

extern int32_t joinLineRow; // marker row of the line a new line continues (0 none)
extern int32_t lastLineRow; // marker row of the line last written by the drawing tools (0 none)

extern std::vector<int32_t> chainAllFiguresCalls; // the mode of every call, oldest first

void resetFigureChaining();

// Re-links the lines of every open figure (mode 1 from the compaction, 0 from the menu).
void chainAllFigures(int32_t mode);

} // namespace pointedit
