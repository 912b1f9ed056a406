// Arc tracing and drawing: an arc segment of three or four points as pen moves for the move sink
// or as lines on the canvas (the path walker's tracer), and as one polyline with batched
// wire-frame marks (the screen renderer's drawing).
#pragma once

#include <cstdint>

namespace render {

// Runs right after arcThroughThreePoints on the same buffer; a longer -3 segment goes on to the
// Bezier tracer. With plot::plottingActive 1: "PU" and "PDD" at the start, "PD" at the inner
// points, "PDD" at the end, about one step per 1.5 degrees of sweep (a sixth of that while
// captureMode is 6). Otherwise lines on the canvas in the current pen, the wire-frame marks drawn
// at once in wire-frame view; pickX/Y end on the arc's midpoint.
void traceArcSegment(int16_t& colourCode);

// The arc in segmentBuf (a -3 segment that is not a five-point Bezier) on the canvas as one
// polyline through gdiPointBuffer in the current pen; its wire-frame marks go into the batches.
// Zoomed in to 3 or more, an arc far off the canvas is skipped. Never plots.
void drawArc();

} // namespace render
