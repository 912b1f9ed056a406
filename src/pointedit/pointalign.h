// The point editor's Ctrl key: a better place for the current point from its neighbours, across
// the joints with the lines before and after it and around a closed line.
#pragma once

#include <cstdint>

namespace pointedit {

// Fills the slots before point 0 and after the last point of segmentBuf with the neighbours
// across the joints (prevRow, nextRow: marker rows of the lines sharing the first and last
// point, 0 none; closed 1 for a line closed on itself). A polyline's point takes the x or the y
// of the neighbour it nearly lines up with (the smallest non-zero difference; ties: nothing);
// a smooth curve's point next to a joint with a line that is no arc goes onto that line's
// direction, any other a third of the way to its smooth place. When a place was found the
// cursor is put there and result becomes 10; other codes change nothing.
void alignPointToNeighbours(int16_t& result, int16_t closed, int32_t prevRow, int32_t nextRow);

} // namespace pointedit
