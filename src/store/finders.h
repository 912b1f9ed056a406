// The marker scans and figure finders: every operation on a figure finds it by scanning the
// rows, and grows it from one segment to the chain of joined segments, snapping joined ends
// together. Inputs and results are the shared variables below (with curRow and overlayRow).
#pragma once

#include <cstdint>

namespace store {

extern int32_t searchFrom;      // in: first row of the forward scan; out: marker found, 0 none
extern int16_t nextMarkerType;  // code of the marker found forward (set only when found)
extern int16_t nextMarkerCount; // its count n - 1 (set only when found)
extern int32_t searchBackFrom;  // in: first row of the backward scan; out: marker found, 0 none
extern int16_t prevMarkerType;  // code of the marker found backward (set only when found)
extern int16_t prevMarkerCount; // its count n - 1 (set only when found)
extern int32_t figStart;        // first (marker) row of the current figure; 0 none
extern int32_t figEnd;          // last row of the current figure

void resetFinders();

// Forward scans examine searchFrom (or curRow) first and stop at MAXZOEK (overlay: overlayEnd).
void findNextMarker();
void advanceToNextMarker(); // on curRow; sets no type or count
void findNextOverlayMarker();
// Backward scans examine searchBackFrom first and stop at row 7 (overlay: row 1), so the
// work-area outline is never found.
void findPreviousMarker();
void findPreviousOverlayMarker();

// The segments of a figure join where one ends within this distance of where the next begins,
// in x and in y. The figure finders make joined ends one point: walking forward the earlier
// segment's end takes the later one's start, walking back the later one's start the earlier
// one's end; a segment closed on itself (its first and last points one point, as a whole circle's
// are) keeps its ends and the other gives way, and of two such the later moves both its ends.
constexpr double figureJoinDistance = 0.05;

// figStart and figEnd of the figure holding the segment or block at curRow (overlay: at
// overlayRow); the cursor is unchanged. A text block is a figure of its own ending at its last
// corner row; a figure box record is no figure (figStart 0).
void findFigureAtRow();
void findOverlayFigureAtRow();
// figStart and figEnd of the figure starting at curRow (overlay: at overlayRow), or at the
// first segment after it. A text block ends at its index row.
void findFigureFromStart();
void findOverlayFigureFromStart();

// True for a text block, else when the figure's first and last points are exactly equal.
bool isFigureClosed();

} // namespace store
