#include "text/textarc.h"

#include "render/arcgeometry.h"
#include "render/textfigures.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "text/textengine.h"

#include <cmath>
#include <numbers>

namespace text {

float textArcLength = 0.0f;
double textArcStartAngle = 0.0;
double textArcSweep = 0.0;
double textArcRadius = 0.0, textArcCentreX = 0.0, textArcCentreY = 0.0;
double textArcMiddleAngle = 0.0, textArcMiddleX = 0.0, textArcMiddleY = 0.0, textArcStartFromMiddle = 0.0;

void resetTextArc() {
    textArcLength = 0.0f;
    textArcStartAngle = 0.0;
    textArcSweep = 0.0;
    textArcRadius = textArcCentreX = textArcCentreY = 0.0;
    textArcMiddleAngle = textArcMiddleX = textArcMiddleY = textArcStartFromMiddle = 0.0;
}

namespace {

constexpr double pi = std::numbers::pi;
// Beyond a whole turn a sweep is brought back by one.
constexpr double wholeTurnAndABit = 6.284;

struct ArcCircle {
    double centreX, centreY, radius;
    double middleX, middleY; // the pushed middle point
};

// The circle through the baseline's ends and the point pushed off its middle by the round: for
// a round of 30 degrees and more the radius on which an arc of round degrees is as long as the
// chord, for flatter arcs the distance from the end to the centre. The three points go to the
// segment buffer as an arc, whose centre the walker's arc routine finds; that routine keeps the
// centre within 100,000 units of the chord, and a flat arc (a long text at a round of a degree
// or less) lies much farther, so its radius would squeeze the letters together. The text takes
// the centre of the circle through the three points, worked out here in full from the push
// itself, which bends the circle even where it is too small to move the middle point's
// coordinates; only three points on one line keep the walker's.
ArcCircle circleOfRound(const TextPoint& p0, const TextPoint& p2, float round) {
    const double x0 = p0.x, y0 = p0.y, x2 = p2.x, y2 = p2.y;
    const double hx = (x2 - x0) / 2, hy = (y2 - y0) / 2; // half the chord
    const double chord = 2 * std::hypot(hx, hy);
    const double push = round * chord / 120 / 3.75;
    const double nx = -rotationSin, ny = rotationCos; // the push's direction
    const double midX = (x0 + x2) / 2, midY = (y0 + y2) / 2;
    const double x1 = midX + push * nx, y1 = midY + push * ny;
    auto& buf = store::segmentBuf;
    buf[0] = {p0.x, p0.y};
    buf[1] = {static_cast<float>(x1), static_cast<float>(y1)};
    buf[2] = {p2.x, p2.y};
    store::curType = -3;
    store::curCount = 2;
    render::arcThroughThreePoints();
    ArcCircle c{render::arcCentreX, render::arcCentreY, std::fabs(chord / round * 360 / pi / 2), x1, y1};
    double endDistance = std::hypot(x2 - c.centreX, y2 - c.centreY);
    // The centre lies on the chord's perpendicular through its middle, k half chords from it,
    // as far from an end as from the pushed point.
    if (const double across = hx * ny - hy * nx; push != 0.0 && across != 0.0) {
        const double halfChord2 = hx * hx + hy * hy;
        const double k = (push * push * (nx * nx + ny * ny) - halfChord2) / (2 * push * across);
        c.centreX = midX - k * hy;
        c.centreY = midY + k * hx;
        endDistance = std::sqrt(halfChord2) * std::hypot(k, 1.0);
    }
    if (std::fabs(round) < 30) c.radius = endDistance;
    return c;
}

} // namespace

void computeArcGeometry() {
    const TextLineRecord& t = currentTextLine;
    if (t.round == 0.0f) return;
    ArcCircle c = circleOfRound(t.baseStart, t.baseEnd, t.round);
    textArcRadius = c.radius;
    // The angles, in double and with pi as it is: the huge radius of a flat arc turns the
    // smallest error in them into a slide of the whole text. Each is taken from the middle angle
    // (straight up from the centre for an unturned text bowing upward, down for one bowing
    // downward) on its own, since the half sweep of a flat arc is lost beside it.
    double middle = -t.rotation / 360.0 * pi * 2 + pi / 2;
    if (t.round < 0) middle -= pi;
    const double halfSweep = t.round / 360.0 * pi;
    // The arc's point at the middle angle: the pushed point on the circle through the three
    // points, else the point of the circle of the arc's own length about the same centre.
    double middleX = c.middleX, middleY = c.middleY;
    if (std::fabs(t.round) >= 30) {
        middleX = c.centreX - c.radius * std::cos(middle);
        middleY = c.centreY + c.radius * std::sin(middle);
    }
    if (t.round < 0) {
        // The letters stand inside the circle: it moves up by the height.
        const double upX = -t.height * rotationSin, upY = t.height * rotationCos;
        c.centreX += upX;
        c.centreY += upY;
        middleX += upX;
        middleY += upY;
    }
    textArcSweep = halfSweep * 2;
    if (textArcSweep > wholeTurnAndABit) textArcSweep -= 2 * pi;
    if (textArcSweep < -wholeTurnAndABit) textArcSweep += 2 * pi;
    // A mirrored text starts at the end angle.
    textArcStartFromMiddle = t.widthPercent < 0 ? halfSweep : -halfSweep;
    textArcMiddleAngle = middle;
    textArcStartAngle = middle + textArcStartFromMiddle;
    textArcMiddleX = middleX;
    textArcMiddleY = middleY;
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
