// The segment buffer: the one segment being read, drawn, traced or edited, and the row cursor
// every walker shares.
#pragma once

#include <cstdint>

namespace store {

extern int32_t curRow;  // the shared row cursor
extern int16_t curType; // the code of the segment in the buffer (-1 smooth curve, -2 polyline, ...)
extern int16_t curCount; // the index of the last point in the buffer

void resetSegmentBuffer();

} // namespace store
