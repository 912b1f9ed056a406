// The storage entry point and the compaction: squeezing out the rows editors blanked, repairing
// damaged rows, re-linking every figure through the chaining and fitting the work area
// (store/storage.h opens and closes rows).
#pragma once

#include "store/storage.h"

#include <cstdint>

namespace store {

// The storage entry point. Nothing happens when the drawing is empty and no bitmap overlay is
// loaded. Code 1..899 opens that many free rows after curRow; 0 or below adds the (negative)
// count of blanked rows and compacts once enough have gathered; 999 recounts, fits the work
// area tightly and forces a compaction; 995 only fits the work area.
void manageStorage(int32_t code);

// Adds code to MINDERPUNT; at compactionThreshold or below squeezes out the free rows,
// repairs damaged rows, re-links every figure (squeezing out the rows that leaves free) and
// refreshes the figure box records.
void compactAndRepairDrawing(int32_t code);

} // namespace store
