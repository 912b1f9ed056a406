#include "shared/plottervalues.h"
// Cubic Bezier segments (code -3 with five points: start, control, middle, control, end): pen
// moves for the move sink, control points for the EPS/AI export, lines on the canvas, and the
// screen renderer's polyline. Both routines rewrite the stored middle point with the curve's.
#pragma once

#include <cstdint>

namespace render {

// With plot::plottingActive 1: "PU" and "PDD" at the start, then "PD" at the inner points and
// "PDD" at the end, the step count following how far the controls stand off the chord (4..500,
// about a sixth while captureMode is 6); in the EPS/AI export (plot::DISKPLOT 3) "cc1", "cc2" and
// "cc3" at the controls and the end instead. Otherwise lines on the canvas in the current pen,
// with the handle lines in wire-frame view. The colour code is not read.
void traceBezierSegment(int16_t& colourCode);

// The Bezier in segmentBuf on the canvas as one polyline through gdiPointBuffer in the current
// pen; in wire-frame view its handle lines and point marks go into the batches. Zoomed in to 3 or
// more, a curve far off the canvas is skipped. Never plots.
void drawBezier();

} // namespace render
