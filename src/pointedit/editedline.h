// Writing the point editor's line back into the drawing: the lines that share its ends, storing
// it in place (growing or shrinking), the commit that drags the neighbours' shared points along,
// redraws and records an undo point, and the two buffer operations of the line tools.
#pragma once

#include <cstdint>
#include <string>

namespace pointedit {

// The lines sharing the ends of the line at curRow (its points in segmentBuf; curType and
// curCount set): the previous line ends exactly on its first point, the next starts exactly on
// its last; a neighbour met the other way round is reversed in the drawing. Rows are markers, 0
// none; previous point is that line's last index, next point 0. A line closed on itself (a
// single point, a three-point full circle, four or more points) gives closed 1 and no
// neighbours; three points returning to the start give closed 0 and none. curRow, curType,
// curCount, curPoint, curSpan and segmentBuf are as before; segmentBufSave, pickX and pickY
// are left changed.
void findConnectedLines(int32_t& prevRow, int16_t& prevPoint, int32_t& nextRow, int16_t& nextPoint,
                        int16_t& closed);

// Writes segmentBuf (header in slot -1) at curRow. A line that grew opens room after itself,
// moving the rows that follow, and finds its neighbours' rows again (a neighbour not found again
// is told in a message box and dropped, 0); a line that shrank leaves free rows after its new
// last point and moves nothing. False when no room could be opened: the drawing is as it was.
bool storeEditedLine(int32_t& prevRow, int32_t& nextRow);

// Stores the line, moves the previous line's last point and the next line's first point onto
// its ends, redraws it (fitting the work area) and records an undo point under undoText when
// some coordinate changed by more than 0.01; commits of the same line with the same text within
// one three-second step share one entry. False, with nothing copied, drawn or recorded, when
// the store was refused.
bool commitEditedLine(std::string& undoText, int32_t& prevRow, int32_t& nextRow);

// Exchanges slots -2..count of segmentBuf and segmentBufSave.
void swapSegmentBuffers(int16_t count);
// Reverses points 0..curCount of segmentBuf; a four-point arc keeps its middle pair in order.
void reverseSegmentBuffer();

} // namespace pointedit
