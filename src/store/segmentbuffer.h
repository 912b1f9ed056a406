// The segment buffer: the one segment being read, drawn, traced or edited, the row cursor every
// walker shares, and the moves of one segment or block between the row tables and the buffer.
#pragma once

#include "store/drawingrows.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace store {

// Slots -2..301. Points sit in slots 0..curCount (at most 301 points); slot -1 holds the header
// of a segment to append, and the slots before the first and after the last point hold the
// neighbours of a closed smooth curve or multi-arc. Coordinates are canvas pixels under the
// current view (under the identity view: x and -y in drawing units).
struct SegmentBuffer {
    static constexpr int firstSlot = -2;
    static constexpr int lastSlot = 301;
    static constexpr int lastPointSlot = 300; // a segment holds at most 301 points
    std::array<Row, lastSlot - firstSlot + 1> slots{};

    // Unchecked: only inside a loop whose slot range was checked once.
    Row& operator[](int i) { return slots[static_cast<std::size_t>(i - firstSlot)]; }
    const Row& operator[](int i) const { return slots[static_cast<std::size_t>(i - firstSlot)]; }
    // Checked: a slot outside -2..301 raises error 9.
    Row& at(int i);
};

extern SegmentBuffer segmentBuf;
extern SegmentBuffer segmentBufSave; // where the point editor parks the edited line
extern int32_t curRow;     // the shared row cursor of drawingRows
extern int16_t curType;    // the code of the segment in the buffer (-1 smooth curve, -2 polyline, ...)
extern int16_t curCount;   // the index of the last point in the buffer (point count - 1)
extern int16_t curPoint;   // the point the point editor works on
extern int32_t overlayRow; // the row cursor of overlayRows

void resetSegmentBuffer();

// Reading. The marker at the cursor gives curType and curCount; the points (for a text block
// its four corners, for a figure box record its two corners) are converted to canvas pixels,
// a text block's index row and a box record's attribute rows are copied bit for bit. A segment
// of more than 301 points, or rows past the table's end, raise error 9 and change nothing.
void readNextSegment();        // curRow ends on the row after the segment or block
void loadCurrentSegment();     // curRow stays on the marker
void readNextOverlaySegment(); // in overlayRows at overlayRow, which ends after it

// Mode -1: slots 0..curCount = the point rows after curRow, unconverted (curType and curCount
// already describe that segment). Mode 3: slots 0..curCount converted in place from drawing
// units to canvas pixels. Other modes do nothing.
void transferSegmentBuffer(int16_t mode);

// Writes the marker (curType, curCount + 1) at curRow and points 0..curCount as (x, -y), the
// buffer having been filled under the identity view; curRow and MAXPOINTER end on the row after
// it. When that row would pass MAXPUNT - 450 nothing is written, the capacity warning is given
// and false is returned (curRow and MAXPOINTER unchanged).
bool writeCurrentSegment();
// The writes writeCurrentSegment refused since the last reset: a caller writing many segments
// tells by it whether all of them went in.
extern int32_t refusedSegmentWrites;

// Writes a new segment at curRow from the buffer: the marker (slot -1 x, slot -1 y + 1), then
// slots 0..slot -1 y converted back to drawing units; curRow ends after it. Refused with the
// capacity warning (false, nothing written) when curRow + curCount + 1 passes MAXPUNT - 400.
bool appendSegmentBuffer();

// Writes the text block of textLines(t) at curRow and makes it selection entry 0; curRow,
// MAXPOINTER and MAXZOEK end after it. Refused like appendSegmentBuffer when curRow + 5 passes
// MAXPUNT - 400. An index outside textLines raises error 9 and writes nothing.
bool writeTextBlock(int16_t t);

// Frees the segment or block at curRow (curType = its code, curRow stays); for a text block
// also empties the text of the record it names.
void eraseCurrentSegment();

// Frees rows from..to of drawingRows; nothing when to < from.
void clearRows(int32_t from, int32_t to);

} // namespace store
