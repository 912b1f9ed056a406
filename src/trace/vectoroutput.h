// The figures of the vectoriser, written into the drawing at store::curRow as the fitting finds
// them and drawn at once into the vectorise dialog's display box: straight lines as two-point
// polylines (red), curve lists as smooth curves of at most 199 points (green).
//
// Positions are tenths of a scan-bitmap pixel; bitmap pixel X = (x + 5) / 10, and in the drawing
// x = importScale * X + importOffsetX, y = (scanHeight - Y) * importScale + importOffsetY (bitmap
// rows count down, drawing y up).
#pragma once

#include <cstdint>

namespace trace {

// The highest curRow at which a figure is still started: 400 rows below the drawing's capacity.
// Past it a writer gives the point-limit warning, sets vectoriseAbort and writes nothing.
int32_t lastOutputRow();

// A two-point polyline between contour points from and to as they are now.
void emitStraightLine(int32_t from, int32_t to);
// Entries 1 to n of the curve list as smooth curves of at most 199 points, each starting on the
// point the one before ended on. A list of one entry writes nothing.
void emitCurveChunks(int32_t n);
// One smooth curve of entries first to last (first < last).
void emitCurveFigure(int32_t first, int32_t last);

} // namespace trace
