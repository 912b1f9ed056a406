// The selection's totals and box as measured from the drawing: row and text counts, the first
// selected text's description, and the box around the selected figures (shared/selection.h holds
// the list).
#pragma once

#include "shared/selection.h"

#include <cstdint>

namespace edit {

// Recounts selRowTotal and tekstgeselekteerd, describes the first selected text block in
// selectedTextInfo (face name, a blank, the index with its leading blank) and rebuilds
// selectionBox from the measured extents of the entries (an entry starting on a figure box
// record is skipped); then refreshes the menus. With no entries the box keeps its value.
// figStart and figEnd are left on the last entry.
void recomputeSelectionTotals();
// Unions the measured extents of rows start..end into selectionBox, emptying the box first for
// index 0; a side of no size is widened by 0.5 each way.
void addFigureBoxToSelectionBox(int32_t index, int32_t start, int32_t end);
// Unions the raw rows of the segments from start to end (a block's corner rows, not its last
// row) into selectionBox, emptying it first when reset is 0; a side of no size is widened by
// 0.5 each way.
void computeFigureBox(int16_t reset, int32_t start, int32_t end);

} // namespace edit
