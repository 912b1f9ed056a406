// Refreshing the figure box records after figures changed: the record of the one figure that
// holds a row, or every record of the drawing (lengths, fills of open figures, stray records).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace store {

extern std::vector<int32_t> updateFigureBoxesCalls; // the mode of every call, oldest first

void resetFigureBoxRefresh();

// Rewrites the record of the figure holding row from its measured extents and its row span,
// keeping its fill colour and attributes; a figure without a record keeps having none.
// Leaves figStart, figEnd and figBoxRow describing that figure; curRow, curType, curCount
// and curPoint are the same afterwards.
void updateFigureBoxAtRow(int32_t row);

// Walks every record of the drawing: writes the length of its figure, sets the fill of an open
// figure's record to -1, and drops a record that stands before no figure (its next marker is
// another record, or there is none). Mode 1 also recomputes every box from its figure.
// rowsWritten, when given, hears of every run of rows the walk may have written: around each
// record up to the end of its figure (the figure's joined ends made equal, the record moved
// down onto it or rewritten, or dropped).
void updateFigureBoxes(int32_t mode, const std::function<void(int32_t from, int32_t to)>& rowsWritten = {});

} // namespace store
