// Growing and shifting the work area after an edit, the tight fit around the drawing, the shift
// of the whole drawing, and the temporary frame segment that lets the bitmap overlay count in
// extents (store/workarea.h holds the work area itself).
#pragma once

#include "store/workarea.h"

#include <cstdint>

namespace store {

// The fit after an edit, from the stored rows (curves are not flattened): rows fromRow..toRow
// of the drawing (fromRow raised to 7; toRow 0 or past MAXPOINTER recounts and becomes
// MAXPOINTER) and the overlay. Figures past the top or right edge grow the plate (the outline
// is redrawn and the strips it gains painted white); figures below 1 in x or y move the whole
// drawing up and right with a beep, so that its smallest x (or y) becomes the margin plus 1.1.
// With redrawFlag 1 a move also redraws the canvas and the flag comes back -1.
void fitWorkAreaToDrawing(int32_t& fromRow, int32_t& toRow, int16_t& redrawFlag);
// How far below or left of the plate a figure added to a drawing may reach: the fit moves the
// whole drawing up or right by that much, and beyond 2^18 units a Single's step is a 32nd of a
// unit or coarser (moved by 1e20, a line from y 10 to y 20 has both ends at one place).
constexpr float farthestAddedReach = -262144.0f;
// An import added to a drawing, from importFirstRow to toRow: each segment with a point 2^18
// units or more below or left of the plate is made free rows (MINDERPUNT counts them), and the
// number of them is returned. Moving the drawing that far up or right to fit the plate to it
// would put the drawing's points on a Single's coarse steps, folding its small figures. Nothing
// is left out when no figure lies before importFirstRow (a new drawing moves as far as it needs).
int64_t leaveOutFiguresFarBelow(int32_t importFirstRow, int32_t toRow);
// The tight fit: plate = the measured extents plus the margin on every side, the drawing moved
// so that its lower left lies at (margin, margin). An empty drawing changes nothing. Clears the
// selection counts; the canvas is not touched.
void recomputeWorkAreaSize();

// Moves the drawing, the overlay, the text records of their text blocks and the bitmap origin by
// (-windowRect.x1, -windowRect.y1) in drawing units. Mode 2 leaves the outline rows 1..6.
void shiftDrawing(int16_t mode);

// Row 0: appends a six-row frame segment around the bitmap overlay at MAXPOINTER and returns
// its marker row in row (left 0 when the table has no room for it). Any other row: removes the
// frame segment that starts there.
void appendBitmapFrameRecord(int32_t& row);

} // namespace store
