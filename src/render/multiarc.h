// Multi-arc segments (code -4): a smooth curve through all points, each span blended from the arc
// of the circle through its start point and that point's neighbours and the arc of the circle
// through its end point and its neighbours; traced as pen moves or canvas lines for the path
// walker and drawn as polylines for the screen renderer.
#pragma once

#include <cstdint>

namespace render {

// The circle for point i of segmentBuf, through points i - 1, i and i + 1: its centre into
// arcCentreX/Y and its sense into arcDirection (1: prev -> cur -> next runs with falling angle;
// 2: prev and next coincide, a full turn). A two-point segment uses the circle through its ends
// and their midpoint, and an index of 0 or less becomes 1 in the caller's variable.
void multiArcCentre(int16_t& i);

// The arc from point i to point i + 1 about the centre in arcCentreX/Y with the sense in
// arcDirection: radius (signed, so that centre + radius * (cos start, sin start) is point i),
// centre (its x moved off both points' x by thousandths where needed), start angle and signed
// sweep. Sets arcSweepSign.
void multiArcSweep(int16_t& i, double& radius, double& centreX, double& centreY, double& startAngle,
                   double& sweep);

// Uses store::curPoint as its span counter; the path walker puts it back afterwards. With
// plot::plottingActive 1 each span leaves as "PU" and "PDD" at its start, "PD" at the inner
// points (about one per two degrees of the larger arc), "PDD" at its end; otherwise lines on the
// canvas in the current pen, with the two underlying arcs as handle-coloured pixels in wire-frame
// view. A closed segment (first point equal to the last) gets its wrap-round neighbours first.
void traceMultiArcSegment(int16_t& colourCode);

// The segment on the canvas, one polyline per span through gdiPointBuffer (a span too long for
// the buffer goes out in several that join), with the wire-frame pixels and point marks. Zoomed
// in to 3 or more, spans far off the canvas are skipped; at any zoom, so is a span of many steps
// that lies wholly off the canvas. Never plots.
void drawMultiArc();

} // namespace render
