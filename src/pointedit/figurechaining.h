// Figure chaining: re-linking the lines of figures end to end (the nearest line end, reversing a
// line, chaining one figure, chaining every open figure), and the marker rows the line tools
// remember.
#pragma once

#include "store/drawingrows.h"
#include "store/storage.h"

#include <cstdint>

namespace pointedit {

// The walk over every figure keeps an index of the line ends instead of scanning the rows for
// each search; it makes the same choices as the scans. Off, every search scans the rows (tests
// compare the two; a drawing whose rows the scans would read differently is always scanned).
extern bool useLineEndIndex;
// How long the Info window says that every figure is closed after the menu's walk (tenths of a
// second, 10): a pause for the user to read it, which tests and benchmarks set to 0.
extern float allClosedPauseTenths;

void resetFigureChaining();

// Ends the scan finds: a line end nearer than this (|dx| + |dy|) ends the scan at once; chaining
// takes an end that lies nearer than this in x and in y.
constexpr double chainDistance = 0.001;
// curType after a search that found nothing (or a result that failed its checks).
constexpr int16_t nothingFound = 27;

// The line end nearest to (x, y) among the lines from row 7 to MAXZOEK, by |dx| + |dy|: the
// first end in row order nearer than chainDistance, else the nearest (the earlier of equals).
// Mode 0 tries a line's first point before its last, mode 1 its last before its first. Found:
// curRow (marker), curType, curCount and curPoint (0 the first point, curCount the last).
// Nothing nearer than 32000, or a result that fails its checks: curType 27 and a beep, curRow
// as it was. Text blocks and figure box records are passed over. With firstLine, only the lines
// from that row on are searched; when none of them lies nearer than 32000 but an earlier one
// does, nothing is found (curType 27) without a beep.
void findLineEndNear(int16_t mode, float x, float y, int32_t firstLine = store::firstFigureRow);

// Reverses the order of the points of the line at curRow in the rows, drawing the line before
// and after; a four-point arc keeps its middle pair in order (P0 P1 P2 P3 becomes P3 P1 P2 P0).
void reverseLine();

// Chains the figure of the line whose marker is at curRow: collects every line whose end meets
// the chain's open end (within chainDistance in x and y) forward and then backward, reverses
// lines that run the wrong way, makes the shared ends exactly equal and rewrites the chain as
// one run of rows from the first free row before its first line, in chain order. A figure box
// record before a chained figure is cleared (the figure loses its fill), but for a figure the
// chain leaves as it is (its own lines, no other), which keeps its record. Afterwards curRow,
// curType, curCount and curPoint hold no defined value, lastLineRow names the same line as
// before (wherever it moved) and joinLineRow may have changed. A line of fewer than two points
// chains nothing.
void chainFigureLines();

// Where openOrCloseGap(count) at row `at` will move rows: the free rows standing at `at` count
// toward the gap, and the rows from..to after them move up by `by`, the rows still missing, as
// far as the first run of by + 1 free rows. Nothing moves (by 0) when the free rows suffice or
// when the opening is refused. Chaining keeps its marks and index beside the rows with it.
struct GapShift {
    int32_t from = 0, to = -1, by = 0;
};
GapShift plannedGapOpening(int32_t at, int16_t count);

// Chains every open figure from row 7 on. Mode 0 (the menu): figures still open get red marks
// at their ends and a closing message, or the Info window says all are closed; Esc between two
// figures ends the walk. Mode 1 (the compaction): no marks, a timed note when some stay open.
void chainAllFigures(int32_t mode);

} // namespace pointedit
