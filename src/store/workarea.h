// The work area (the plate) around the drawing: its size, as the outline in rows 1 to 6 draws
// it, and the margin kept around the figures; growing and shifting it after an edit, the tight
// fit around the drawing, the shift of the whole drawing, and the temporary frame segment that
// lets the bitmap overlay count in extents.
#pragma once

#include <cstdint>
#include <vector>

namespace store {

extern float workAreaLength;               // L, along x, drawing units
extern float workAreaWidth;                // W, along y, drawing units
extern float workAreaMargin;               // centimetres
extern int32_t recomputeWorkAreaSizeCalls; // tight fits since the last reset

void resetWorkArea();

// The outline in rows 1..6: the plate from (0.1, 0.1) to (length + extra, width + extra). A new
// drawing and the growth step lay it with extra 0, the shift and the tight fit with extra 0.1.
void writeOutlineRows(float length, float width, float extra);

// The fit after an edit, from the stored rows (curves are not flattened): rows fromRow..toRow
// of the drawing (fromRow raised to 7; toRow 0 or past MAXPOINTER recounts and becomes
// MAXPOINTER) and the overlay. Figures past the top or right edge grow the plate (the outline
// is redrawn and the strips it gains painted white); figures below 1 in x or y move the whole
// drawing up and right with a beep, so that its smallest x (or y) becomes the margin plus 1.1.
// With redrawFlag 1 a move also redraws the canvas and the flag comes back -1.
void fitWorkAreaToDrawing(int32_t& fromRow, int32_t& toRow, int16_t& redrawFlag);
// Each fit as it was asked for, oldest first (for the debug window and tests).
struct WorkAreaFitCall {
    int32_t fromRow;
    int32_t toRow;
    int16_t redrawFlag;
};
extern std::vector<WorkAreaFitCall> workAreaFitCalls;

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
