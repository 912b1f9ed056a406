#include "text/textarc.h"

#include "render/arcgeometry.h"
#include "render/textfigures.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "text/textengine.h"

#include <cmath>

namespace text {

float textArcLength = 0.0f;
float textArcStartAngle = 0.0f;
double textArcSweep = 0.0;
double textArcRadius = 0.0, textArcCentreX = 0.0, textArcCentreY = 0.0;

void resetTextArc() {
    textArcLength = 0.0f;
    textArcStartAngle = 0.0f;
    textArcSweep = 0.0;
    textArcRadius = textArcCentreX = textArcCentreY = 0.0;
}

namespace {

constexpr double pi = 3.141593;

struct ArcCircle {
    double centreX, centreY, radius;
};

// The circle through the baseline's ends and the point pushed off its middle by the round: for
// a round of 30 degrees and more the radius on which an arc of round degrees is as long as the
// chord, for flatter arcs the distance from the end to the centre. The three points go to the
// segment buffer as an arc, whose centre the walker's arc routine finds; that routine keeps the
// centre within 100,000 units of the chord, and a flat arc (a long text at a round of a degree
// or less) lies much farther, so its radius would squeeze the letters together. The text takes
// the centre of the circle through the three points, worked out here in full; only three points
// on one line keep the walker's.
ArcCircle circleOfRound(const TextPoint& p0, const TextPoint& p2, float round) {
    const double x0 = p0.x, y0 = p0.y, x2 = p2.x, y2 = p2.y;
    const double chord = std::hypot(x2 - x0, y2 - y0);
    const double push = round * chord / 120 / 3.75;
    const double x1 = (x0 + x2) / 2 - push * rotationSin, y1 = (y0 + y2) / 2 + push * rotationCos;
    auto& buf = store::segmentBuf;
    buf[0] = {p0.x, p0.y};
    buf[1] = {static_cast<float>(x1), static_cast<float>(y1)};
    buf[2] = {p2.x, p2.y};
    store::curType = -3;
    store::curCount = 2;
    render::arcThroughThreePoints();
    ArcCircle c{render::arcCentreX, render::arcCentreY, std::fabs(chord / round * 360 / pi / 2)};
    const double bx = x1 - x0, by = y1 - y0, cx = x2 - x0, cy = y2 - y0;
    if (const double d = 2 * (bx * cy - by * cx); d != 0.0) {
        const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
        c.centreX = x0 + (cy * b2 - by * c2) / d;
        c.centreY = y0 + (bx * c2 - cx * b2) / d;
    }
    if (std::fabs(round) < 30) c.radius = std::hypot(x2 - c.centreX, y2 - c.centreY);
    return c;
}

} // namespace

void computeArcGeometry() {
    const TextLineRecord& t = currentTextLine;
    if (t.round == 0.0f) return;
    ArcCircle c = circleOfRound(t.baseStart, t.baseEnd, t.round);
    textArcRadius = c.radius;
    const double a0 = -t.rotation / 360.0 * pi * 2;
    if (t.round < 0) {
        c.centreX -= t.height * rotationSin;
        c.centreY += t.height * rotationCos;
    }
    double start = a0 - t.round / 360.0 * pi + 1.5707965;
    double end = a0 + t.round / 360.0 * pi + 1.5707965;
    if (t.round < 0) start -= pi, end -= pi;
    textArcSweep = end - start;
    if (textArcSweep > 6.284) textArcSweep -= 6.283186;
    if (textArcSweep < -6.284) textArcSweep += 6.283186;
    textArcStartAngle = static_cast<float>(t.widthPercent < 0 ? end : start);
    textArcCentreX = c.centreX;
    textArcCentreY = c.centreY;
}

void radiusFromRound(int16_t source, int32_t index, float round, float& radius) {
    const TextLineRecord& t = source == 1 ? textLineAt(index) : currentTextLine;
    if (source != 1) round = t.round;
    radius = round == 0.0f ? 0.0f : static_cast<float>(circleOfRound(t.baseStart, t.baseEnd, round).radius);
}

void roundFromRadius(float radius, float& round) {
    if (radius == 0.0f) {
        round = 0.0f;
        return;
    }
    const TextLineRecord& t = currentTextLine;
    const double chord =
        std::hypot(static_cast<double>(t.baseEnd.x) - t.baseStart.x, static_cast<double>(t.baseEnd.y) - t.baseStart.y);
    const double drawingRadius = radius / store::unitCm * startup::displayUnitFactor;
    round = static_cast<float>(chord / (drawingRadius * pi * 2) * 360);
}

} // namespace text
