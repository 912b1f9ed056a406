// Arc geometry: the circle through the start, a middle point and the end of the arc segment in
// the segment buffer, the arc set-up its tracers share, and the arc results other units read.
#pragma once

#include "platform/canvas.h"

#include <cstdint>

namespace render {

// After arcThroughThreePoints: the centre of the circle. After an arc is traced or drawn: the
// base arc's midpoint, which replaces the centre. The multi-arc routines write them too, so they
// always describe the arc computed last.
extern float arcCentreX, arcCentreY;
// A copy of the centre from arcThroughThreePoints, for the exporters.
extern float arcCentreVarX, arcCentreVarY;
// 0: the arc runs from start to end with growing angle (clockwise as the user sees it, since the
// device y points down); 1: with falling angle; 2: a whole turn.
extern int16_t arcDirection;
// -1, 0 or 1: the sign of the sweep of the last arc set up.
extern int16_t arcSweepSign;
// The pick position the point pick reads; drawing an arc leaves the arc's midpoint there.
extern float pickX, pickY;

constexpr int16_t arcWholeTurn = 2;

void resetArcGeometry();

// Sets arcDirection, arcCentreX/Y and arcCentreVarX/Y from points 0, 1 and the end (point 2 when
// curCount is 2, else point 3) of segmentBuf; the buffer is not written. A five-point Bezier
// (curCount 4) is left alone. Collinear points give a centre 100000 units off the chord.
void arcThroughThreePoints();

struct ArcPoint {
    double x, y;
};

// An arc of three or four points ready to be sampled, in the buffer's device units.
struct ArcSetUp {
    double x0, y0;         // start, point 0
    double xE, yE;         // end, point 2 of a three-point arc, else point 3
    double cx, cy;         // the centre, x moved off the start's and the end's x
    double radius;         // signed: centre + radius * (cos a0, sin a0) is the start
    double startAngle;     // a0
    double sweep;          // signed, by arcDirection
    double midX, midY;     // the base arc's point at half the sweep
    double bulgeX, bulgeY; // point 2 minus the midpoint for a four-point arc, else 0
    bool fourPoint;
};

// An arc about a centre from a start point to an end point, in the sense arcDirection gives.
struct ArcAboutCentre {
    double cx;     // the centre's x, moved off the start's and the end's x by thousandths
    double radius; // signed: centre + radius * (cos startAngle, sin startAngle) is the start
    double startAngle;
    double sweep; // signed, by arcDirection; a whole turn for arcWholeTurn
};
// A centre on the start's or the end's x moves left by a thousandth (so both angles are defined),
// or, so far out that a thousandth is lost, to the next number below; error 6 when it is
// infinite.
ArcAboutCentre arcAboutCentre(double x0, double y0, double xE, double yE, double cx, double cy);

// The set-up both arc output routines start with, from the centre and direction that
// arcThroughThreePoints left: writes arcSweepSign, and the midpoint into arcCentreX/Y.
ArcSetUp setUpArc();
// The curve at parameter t (0 start, 1 end): the base arc plus the bulge weighted by sin(pi t).
ArcPoint arcPointAt(const ArcSetUp& arc, double t);
// The whole canvas pixels (halves to even) of arcPointAt(arc, i / n) for i = 1 .. n - 1, into
// out[0 .. n - 2]; exactly the pixels that rounding arcPointAt gives, in less time. A point
// beyond the 32-bit range raises error 6.
void arcPixels(const ArcSetUp& arc, int n, platform::CanvasPoint* out);

} // namespace render
