#include "store/finders.h"

#include "platform/runtimeerror.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <cmath>

namespace store {

int32_t searchFrom = 0;
int16_t nextMarkerType = 0;
int16_t nextMarkerCount = 0;
int32_t searchBackFrom = 0;
int16_t prevMarkerType = 0;
int16_t prevMarkerCount = 0;
int32_t figStart = 0;
int32_t figEnd = 0;

void resetFinders() {
    searchFrom = 0;
    nextMarkerType = 0;
    nextMarkerCount = 0;
    searchBackFrom = 0;
    prevMarkerType = 0;
    prevMarkerCount = 0;
    figStart = 0;
    figEnd = 0;
}

namespace {

// The marker's code and count; the count is read first, so that a damaged count raises its
// error before either result changes.
void takeMarker(const Row& row, int16_t& type, int16_t& count) {
    const int16_t foundCount = markerCount(row);
    type = markerCode(row);
    count = foundCount;
}

// First marker row from..limit, or 0. A scan that would run past the table's end without
// finding a marker raises error 9 rather than read beyond it.
int32_t scanForward(const std::vector<Row>& table, int32_t from, int32_t limit, int16_t& type, int16_t& count) {
    if (limit < from) return 0;
    if (from < 0) platform::raiseError(platform::errSubscript);
    const int32_t top = static_cast<int32_t>(std::min<int64_t>(limit, static_cast<int64_t>(table.size()) - 1));
    for (int32_t i = from; i <= top; ++i) {
        const Row& row = table[static_cast<size_t>(i)];
        if (row.x < 0.0f && isMarker(row)) { // most rows are points: no call for them
            takeMarker(row, type, count);
            return i;
        }
    }
    if (limit > top) platform::raiseError(platform::errSubscript);
    return 0;
}

// First marker row from down to stop, or 0.
int32_t scanBackward(const std::vector<Row>& table, int32_t from, int32_t stop, int16_t& type, int16_t& count) {
    if (from < stop) return 0;
    checkTableRange(table, stop, from);
    for (int32_t i = from; i >= stop; --i) {
        const Row& row = table[static_cast<size_t>(i)];
        if (row.x < 0.0f && isMarker(row)) {
            takeMarker(row, type, count);
            return i;
        }
    }
    return 0;
}

bool joins(const Row& a, const Row& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::fabs(dx) < figureJoinDistance && std::fabs(dy) < figureJoinDistance;
}

bool isBlockRow(const Row& row) { return row.x < static_cast<float>(lastSegmentCode); }

// The rows of a segment's first and last points.
struct Ends {
    int32_t first, last;
};

// Whether the segment runs back to its first point, bit for bit: a three-point arc that does is a
// whole circle.
bool closedOnItself(const std::vector<Row>& rows, const Ends& e) {
    if (e.last <= e.first || e.first < 0 || static_cast<size_t>(e.last) >= rows.size()) return false;
    const Row& a = rows[static_cast<size_t>(e.first)];
    const Row& b = rows[static_cast<size_t>(e.last)];
    return a.x == b.x && a.y == b.y;
}

// The end of the earlier segment and the start of the later one, which join, become one point:
// the one the walk names gives way and takes the other's point, unless it is closed on itself
// and the other is not, since moving one of its ends would part the two and bend a circle
// through them. Where both are closed on themselves, the later one moves both its ends.
void meet(std::vector<Row>& rows, const Ends& earlier, const Ends& later, bool earlierGivesWay) {
    const bool earlierClosed = closedOnItself(rows, earlier);
    const bool laterClosed = closedOnItself(rows, later);
    if (earlierClosed)
        earlierGivesWay = false;
    else if (laterClosed)
        earlierGivesWay = true;
    Row& earlierLast = rows[static_cast<size_t>(earlier.last)];
    Row& laterFirst = rows[static_cast<size_t>(later.first)];
    if (earlierGivesWay) {
        earlierLast = laterFirst;
    } else {
        laterFirst = earlierLast;
        if (laterClosed) rows[static_cast<size_t>(later.last)] = laterFirst;
    }
}

// The two tables share one algorithm; only the scans differ.
struct Table {
    std::vector<Row>& rows;
    void (*next)();
    void (*previous)();
};

void figureFromStart(const Table& t, int32_t s) {
    searchFrom = s;
    figStart = 0;
    figEnd = 0;
    const Row& first = rowAt(t.rows, s);
    if (isBlockRow(first)) {
        if (first.x == static_cast<float>(figureBoxCode)) {
            figEnd = s + 4;
        } else {
            figStart = s;
            figEnd = s + 5;
        }
        return;
    }
    t.next();
    if (searchFrom == 0) return;
    figStart = searchFrom;
    figEnd = searchFrom + nextMarkerCount + 1;
    int32_t earlierFirst = searchFrom + 1;
    for (;;) {
        searchFrom = figEnd + 1;
        t.next();
        if (searchFrom == 0 || nextMarkerType < lastSegmentCode) return;
        const Row& nextFirst = rowAt(t.rows, searchFrom + 1);
        if (!joins(nextFirst, rowAt(t.rows, figEnd))) return;
        const int32_t nextEnd = searchFrom + nextMarkerCount + 1;
        // Most often the earlier segment's end takes the later one's start.
        meet(t.rows, {earlierFirst, figEnd}, {searchFrom + 1, nextEnd}, true);
        earlierFirst = searchFrom + 1;
        figEnd = nextEnd;
    }
}

void figureAtRow(const Table& t, int32_t s) {
    figStart = s;
    figEnd = 0;
    const Row& first = rowAt(t.rows, s);
    if (isBlockRow(first)) {
        figEnd = s + 4;
        if (first.x == static_cast<float>(figureBoxCode)) figStart = 0;
        return;
    }
    int32_t i = s;
    for (;;) {
        searchBackFrom = i - 1;
        t.previous();
        if (searchBackFrom == 0 || prevMarkerType < lastSegmentCode) break;
        const int32_t earlierLast = searchBackFrom + prevMarkerCount + 1;
        if (!joins(rowAt(t.rows, earlierLast), rowAt(t.rows, i + 1))) break;
        // Most often the later segment's start takes the earlier one's end.
        const Row& later = t.rows[static_cast<size_t>(i)];
        const int32_t laterLast = isMarker(later) ? i + markerCount(later) + 1 : i + 1;
        meet(t.rows, {searchBackFrom + 1, earlierLast}, {i + 1, laterLast}, false);
        i = searchBackFrom;
        figStart = i;
    }
    figureFromStart(t, figStart);
}

Table drawingTable() { return Table{drawingRows, findNextMarker, findPreviousMarker}; }
Table overlayTable() { return Table{overlayRows, findNextOverlayMarker, findPreviousOverlayMarker}; }

} // namespace

void findNextMarker() { searchFrom = scanForward(drawingRows, searchFrom, MAXZOEK, nextMarkerType, nextMarkerCount); }

void advanceToNextMarker() {
    int16_t type = 0, count = 0;
    curRow = scanForward(drawingRows, curRow, MAXZOEK, type, count);
}

void findNextOverlayMarker() {
    searchFrom = scanForward(overlayRows, searchFrom, overlayEnd, nextMarkerType, nextMarkerCount);
}

void findPreviousMarker() {
    searchBackFrom = scanBackward(drawingRows, searchBackFrom, firstFigureRow, prevMarkerType, prevMarkerCount);
}

void findPreviousOverlayMarker() {
    searchBackFrom = scanBackward(overlayRows, searchBackFrom, 1, prevMarkerType, prevMarkerCount);
}

void findFigureAtRow() { figureAtRow(drawingTable(), curRow); }
void findOverlayFigureAtRow() { figureAtRow(overlayTable(), overlayRow); }
void findFigureFromStart() { figureFromStart(drawingTable(), curRow); }
void findOverlayFigureFromStart() { figureFromStart(overlayTable(), overlayRow); }

bool isFigureClosed() {
    if (rowAt(figStart).x == static_cast<float>(textBlockCode)) return true;
    const Row& first = rowAt(figStart + 1);
    const Row& last = rowAt(figEnd);
    return first.x == last.x && first.y == last.y;
}

} // namespace store
