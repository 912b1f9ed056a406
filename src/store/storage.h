// Row storage: opening and closing rows inside the drawing. The compaction that squeezes out the
// rows editors blanked, repairs damaged rows and re-links the figures is
// pointedit/storagemanagement.h.
#pragma once

#include <cstdint>

namespace pointedit {

// Rows the drawing tools hold, which follow the rows when a gap opens.
extern int32_t joinLineRow; // marker row of the line a new line continues (0 none)
extern int32_t lastLineRow; // marker row of the line last written by the drawing tools (0 none)

} // namespace pointedit

namespace store {

// Blanked rows gather in MINDERPUNT until this many are counted; then the drawing is compacted.
constexpr int32_t compactionThreshold = -150;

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

} // namespace store
