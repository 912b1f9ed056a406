// The point capture behind the move sink: walked points thinned by direction and collected in
// store::captureBuf (outline building, outline preview, extents) or written straight into
// drawingRows (window cuts), by captureMode.
#pragma once

#include "render/plotmoves.h"

#include <cstdint>

namespace plot {

// Outline building (mode 1): the next drawingRows row that a full buffer is copied to.
extern int32_t captureWriteRow;

void resetCapture();

// Stores one move of the walker (drawing units) by captureMode; called by emitMove only.
// Mode 1: "PD" moves turning less than 0.017 rad are dropped; every 301 points are copied into
//   drawingRows from captureWriteRow on (never past MAXPUNT - 100, whose row is then rewritten).
// Mode 3: every move, "PU" included, goes to drawingRows row captureCount (below MAXPUNT - 200).
// Mode 6: every pen-down move; the full buffer is folded into the extents.
// Mode 7: "PD" moves turning less than 0.15 rad are dropped; slot 300 keeps the latest point.
// Outside mode 3 a "PU" and a move repeating the previous input point store nothing.
void capturePoint(std::string_view word, double x, double y);

// The last point passed on (the capture: the last point stored), the previous input point that
// directions are measured from, and the direction of the last passed move and of the one before
// (radians, 0 up to 6.28).
extern float lastPlotX, lastPlotY;
extern float prevMoveX, prevMoveY;
extern float lastSegmentAngle, previousSegmentAngle;

} // namespace plot
