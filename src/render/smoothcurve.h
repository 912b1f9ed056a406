// Smooth curves (segment code -1): the shape of each span from its neighbouring points, traced
// as pen moves or canvas lines for the path walker and drawn as polylines for the screen.
#pragma once

#include <cstdint>

namespace render {

// The span being traced or drawn; spans run 1..curCount and it is left at curCount + 1.
extern int16_t curSpan;
// The carry point: the middle of the last span computed, which stands in for the point before
// the next span. An x of exactly 0 counts as no carry.
extern float smoothCarryX, smoothCarryY;

void resetSmoothCurve();

// Fills the slots before the first and after the last point of the curve in segmentBuf: a curve
// whose first and last points are bit for bit equal is closed (its neighbours wrap round, and the
// carry point of its closing spans is computed), any other is open (its ends are their own
// neighbours). Returns whether it is closed.
bool setSmoothNeighbourSlots();
// For a closed curve: the controls and carry point of the last spans (up to six), nothing output.
void prepareClosedSmoothCurve();

// Span curSpan for the path walker: with plottingActive 1 its moves to emitMove ("PU" and "PDD"
// at its start, "PD" at 19 inner points (3 while captureMode is 6), "PDD" at its end); otherwise
// lines on the canvas in the current pen, more of them the longer the span is in pixels.
void traceSmoothSpan();

// The whole curve on the canvas in the current pen as polylines through gdiPointBuffer (one per
// 450 points or so), with its point marks in wire-frame view. Never plots.
void drawSmoothCurve();
// Appends the screen points of span curSpan to gdiPointBuffer; zoomed in beyond 2, a span whose
// middle lies more than its length beyond a canvas edge adds none.
void smoothCurveSpan();

} // namespace render
