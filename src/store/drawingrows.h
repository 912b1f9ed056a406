// The drawing and its overlay as tables of marker and point rows, and the counters that bound
// every scan over them: capacity, used end, search end and the rows blanked since the last
// compaction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace store {

// One row: a point in drawing units, or a marker (x = a negative whole code, y = the number of
// rows that belong to it), or a free row (x = 0, whatever y holds).
struct Row {
    float x = 0.0f;
    float y = 0.0f;
};

// Rows 0..MAXPUNT. Row 0 stays free; rows 1..6 hold the work-area outline; figures start at 7.
extern std::vector<Row> drawingRows;
// Rows 0..overlayCapacity, the overlay drawing; no outline, its content starts at row 1.
extern std::vector<Row> overlayRows;

extern int32_t MAXPUNT;         // upper row index of drawingRows
extern int32_t overlayCapacity; // upper row index of overlayRows
extern int32_t MAXPOINTER;      // used end: last row whose x is not 0, plus 5 (at most MAXPUNT - 1)
extern int32_t MAXZOEK;         // last row forward scans visit: MAXPOINTER + 150 (at most MAXPUNT - 1)
extern int32_t MINDERPUNT;      // rows blanked since the last compaction, counted negative
extern int32_t overlayEnd;      // used end of overlayRows: last used row plus 5, 0 when empty
// Centimetres per drawing unit: 0.1 for a new drawing, so that one unit is a millimetre.
extern float unitCm;
constexpr float newDrawingUnitCm = 0.1f;

// The rows the drawing starts with: the work-area outline is rows 1..6, figures from row 7.
constexpr int32_t firstFigureRow = 7;
// Codes from -1 to -10 are segments; a code below -10 introduces a block.
constexpr int16_t lastSegmentCode = -10;
constexpr int16_t textBlockCode = -20;
constexpr int16_t figureBoxCode = -30;

// Puts the counters and both tables back to their start: capacities of 128,500 rows, every
// row free, nothing counted, one unit a millimetre.
void resetDrawingRows();
// Re-creates both tables at their capacities (MAXPUNT, overlayCapacity) with every row free.
void createRowTables();

// Raises error 9 unless every row from..to lies in its table; nothing when to < from. Loops
// that check their range once this way then index the table directly.
void checkRowRange(int32_t from, int32_t to);
void checkOverlayRowRange(int32_t from, int32_t to);
// Inline, as is the checked access below: every walk over the rows and every segment read
// passes here, nearly always with rows that lie in the table.
[[noreturn]] void raiseRowOutsideTable();
inline void checkTableRange(const std::vector<Row>& table, int32_t from, int32_t to) {
    if (to >= from && (from < 0 || static_cast<int64_t>(to) >= static_cast<int64_t>(table.size())))
        raiseRowOutsideTable();
}
// Checked row access: a row outside its table raises error 9.
inline Row& rowAt(std::vector<Row>& table, int32_t i) {
    checkTableRange(table, i, i);
    return table[static_cast<std::size_t>(i)];
}
inline Row& rowAt(int32_t i) {
    return rowAt(drawingRows, i);
}
inline Row& overlayRowAt(int32_t i) {
    return rowAt(overlayRows, i);
}

// A marker row: x below 0 and a whole number.
bool isMarker(const Row& row);
// The marker's code, x as a 16-bit whole number (error 6 when it does not fit).
int16_t roundedMarkerCode(const Row& row);
inline int16_t markerCode(const Row& row) {
    // A code is a whole number, which rounds to itself: only other values need the rounding.
    if (row.x >= -32768.0f && row.x <= 32767.0f) {
        const auto whole = static_cast<int16_t>(row.x);
        if (static_cast<float>(whole) == row.x) return whole;
    }
    return roundedMarkerCode(row);
}
// The marker's count n - 1 (y - 1 as a 16-bit whole number). A count below -1 would send every
// walker backwards or hold it on the same row, so such damaged data raises error 9.
int16_t roundedMarkerCount(const Row& row);
inline int16_t markerCount(const Row& row) {
    const float count = row.y - 1.0f;
    if (count >= -1.0f && count <= 32767.0f) {
        const auto whole = static_cast<int16_t>(count);
        if (static_cast<float>(whole) == count) return whole;
    }
    return roundedMarkerCount(row);
}

// True when the drawing holds more than its work-area outline or the overlay holds rows.
bool drawingHasContent();
// The warning of a write refused for want of room: a beep and the point-limit report naming
// limit, the row the write would have passed.
void warnRowCapacity(int32_t limit);
// Recomputes MAXPOINTER and MAXZOEK from the rows; warns when the drawing nears capacity.
void recountUsedRows();
// The rows the drawing holds after its outline: every row from 7 to MAXZOEK that is not free
// (markers, points and block rows alike).
int32_t rowsInUse();
// Recomputes overlayEnd from the overlay rows; warns when the overlay nears capacity.
void recountOverlayRows();

} // namespace store
