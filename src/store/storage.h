// Row storage: opening and closing rows inside the drawing, and the compaction that squeezes out
// the rows editors blanked, repairs damaged rows and re-links the figures.
#pragma once

#include <cstdint>

namespace store {

// Blanked rows gather in MINDERPUNT until this many are counted; then the drawing is compacted.
constexpr int32_t compactionThreshold = -150;

// The storage entry point. Nothing happens when the drawing is empty and no bitmap overlay is
// loaded. Code 1..899 opens that many free rows after curRow; 0 or below adds the (negative)
// count of blanked rows and compacts once enough have gathered; 999 recounts, fits the work
// area tightly and forces a compaction; 995 only fits the work area.
void manageStorage(int32_t code);

// Opens count free rows at curRow, moving rows curRow..MAXPOINTER up; selected figures from
// curRow on move with them. Refused with the capacity warning (false, nothing moved) when the
// used rows would pass MAXPUNT - 400.
bool insertRows(int32_t count);

// Removes the count rows from curRow, moving the rows above down; selected figures above them
// move with them. The caller removes selection entries of figures that were deleted.
void deleteRows(int32_t count);

// count > 0: makes rows curRow..curRow + count - 1 free, moving only as many used rows as
// needed into the next run of free rows; curRow is unchanged. Refused with the capacity
// warning (false, nothing moved) when no such run lies below MAXPUNT - 200.
// count < 0: removes -count rows at curRow from inside a segment, moving the rest of the
// segment's points down; the marker's count is the caller's to update.
bool openOrCloseGap(int16_t count);

// Adds code to MINDERPUNT; at compactionThreshold or below squeezes out the free rows,
// repairs damaged rows, re-links every figure (squeezing out the rows that leaves free) and
// refreshes the figure box records.
void compactAndRepairDrawing(int32_t code);

} // namespace store
