#include "render/arcgeometry.h"

#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "store/segmentbuffer.h"

#include <cmath>
#include <limits>

namespace render {

float arcCentreX = 0.0f;
float arcCentreY = 0.0f;
float arcCentreVarX = 0.0f;
float arcCentreVarY = 0.0f;
int16_t arcDirection = 0;
int16_t arcSweepSign = 0;
float pickX = 0.0f;
float pickY = 0.0f;

void resetArcGeometry() {
    arcCentreX = arcCentreY = 0.0f;
    arcCentreVarX = arcCentreVarY = 0.0f;
    arcDirection = 0;
    arcSweepSign = 0;
    pickX = pickY = 0.0f;
}

namespace {

using store::segmentBuf;

// Stored arcs were made with these rounded values of pi and 2 pi; the full values would move
// every plotted point and change step counts at their edges.
constexpr double pi = 3.141593;
constexpr double twoPi = 6.283186;
constexpr double bulgePi = 3.14159;
constexpr double nudge = 0.0001;
constexpr double centreCap = 100000.0;
constexpr double centreShift = 0.001;

int endIndex() {
    return store::curCount == 2 ? 2 : 3;
}

// Zero components and equal components would make the bearings below meaningless.
void nudgeVector(double& x, double& y) {
    if (x == 0.0) x = nudge;
    if (y == 0.0) y = nudge;
    if (x == y) y += nudge;
}

// Measured from the +y axis toward the +x axis.
double bearing(double x, double y) {
    double b = std::atan(x / y);
    if (y < 0.0) b += pi;
    return b;
}

// The angle of (dx, dy) about a centre, dx never 0.
double angleAbout(double dx, double dy) {
    double a = std::atan(dy / dx);
    if (dx < 0.0) a += pi;
    return a;
}

int16_t signOf(double v) {
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

} // namespace

void arcThroughThreePoints() {
    if (store::curCount == 4) return;
    const store::Row p0 = segmentBuf.at(0);
    const store::Row p1 = segmentBuf.at(1);
    const store::Row e = segmentBuf.at(endIndex());
    const double mx = (static_cast<double>(p0.x) + e.x) / 2.0;
    const double my = (static_cast<double>(p0.y) + e.y) / 2.0;

    double ux = p0.x - mx, uy = p0.y - my;
    if (ux == 0.0 && uy == 0.0) {
        // Start and end coincide: a whole circle with point 1 opposite the start.
        arcDirection = arcWholeTurn;
        arcCentreX = arcCentreVarX = static_cast<float>((static_cast<double>(p0.x) + p1.x) / 2.0);
        arcCentreY = arcCentreVarY = static_cast<float>((static_cast<double>(p0.y) + p1.y) / 2.0);
        return;
    }
    double vx = p1.x - mx, vy = p1.y - my;
    nudgeVector(ux, uy);
    nudgeVector(vx, vy);

    double d = bearing(vx, vy) - bearing(ux, uy);
    if (d <= 0.0) d += twoPi;
    if (d > pi) d -= twoPi;
    arcDirection = d >= 0.0 ? 1 : 0;

    // k = (h^2 - r^2) / (2 h r sin d): the circumcentre's distance from the chord's middle, in
    // units of half the chord.
    const double h = std::hypot(ux, uy);
    const double r = std::hypot(vx, vy);
    double q = r / h;
    if (q == 0.0) q = nudge;
    const double t = std::tan(2.0 * std::atan(q));
    double s = std::sin(d);
    if (s == 0.0) s = nudge;
    double k = (1.0 / s) * (1.0 / t);
    // Point 1 on the chord line: a circle so large that the arc is practically the chord.
    if (h * std::fabs(k) > centreCap) k = (k > 0.0 ? 1.0 : -1.0) * centreCap / h;

    arcCentreX = arcCentreVarX = static_cast<float>(mx - k * uy);
    arcCentreY = arcCentreVarY = static_cast<float>(my + k * ux);
}

ArcAboutCentre arcAboutCentre(double x0, double y0, double xE, double yE, double cx, double cy) {
    // Keeps both angles off a division by zero.
    while (x0 == cx || xE == cx) {
        // An infinite centre cannot move at all.
        if (!std::isfinite(cx)) platform::raiseError(platform::errOverflow);
        double shifted = cx - centreShift;
        // Too far out for a thousandth to move it (an arc an import placed far off): the next
        // number below, the least move there is.
        if (shifted == cx) shifted = std::nextafter(cx, -std::numeric_limits<double>::infinity());
        cx = shifted;
    }
    ArcAboutCentre a{};
    a.cx = cx;
    const double dx0 = x0 - cx, dy0 = y0 - cy;
    a.startAngle = std::atan(dy0 / dx0);
    a.radius = std::fabs(dx0) > std::fabs(dy0) ? dx0 / std::cos(a.startAngle) : dy0 / std::sin(a.startAngle);

    double s = angleAbout(xE - cx, yE - cy) - angleAbout(dx0, dy0);
    if (s < 0.0) s += twoPi;
    if (s > twoPi) s -= twoPi;
    if (arcDirection == 1)
        s -= twoPi;
    else if (arcDirection == arcWholeTurn)
        s = -twoPi;
    a.sweep = s;
    return a;
}

ArcSetUp setUpArc() {
    ArcSetUp a{};
    const store::Row p0 = segmentBuf.at(0);
    const store::Row e = segmentBuf.at(endIndex());
    a.fourPoint = store::curCount >= 3;
    a.x0 = p0.x;
    a.y0 = p0.y;
    a.xE = e.x;
    a.yE = e.y;
    a.cy = arcCentreY;
    const ArcAboutCentre about = arcAboutCentre(a.x0, a.y0, a.xE, a.yE, arcCentreX, a.cy);
    a.cx = about.cx;
    a.radius = about.radius;
    a.startAngle = about.startAngle;
    const double s = a.sweep = about.sweep;
    arcSweepSign = signOf(s);

    a.midX = a.cx + a.radius * std::cos(a.startAngle + s / 2.0);
    a.midY = a.cy + a.radius * std::sin(a.startAngle + s / 2.0);
    arcCentreX = static_cast<float>(a.midX);
    arcCentreY = static_cast<float>(a.midY);
    if (a.fourPoint) {
        const store::Row p2 = segmentBuf.at(2);
        a.bulgeX = p2.x - a.midX;
        a.bulgeY = p2.y - a.midY;
    }
    return a;
}

ArcPoint arcPointAt(const ArcSetUp& a, double t) {
    const double angle = a.startAngle + t * a.sweep;
    const ArcPoint base{a.cx + a.radius * std::cos(angle), a.cy + a.radius * std::sin(angle)};
    // A three-point arc has no bulge: its weighted bulge would add nothing.
    if (!a.fourPoint) return base;
    const double b = std::sin(bulgePi * t);
    return {base.x + b * a.bulgeX, base.y + b * a.bulgeY};
}

namespace {

// A whole pixel of v that a change of v by less than margin cannot alter: v lies clear of a
// half, and well inside the 32-bit range.
bool clearPixel(double v, double margin, int32_t& pixel) {
    if (!(std::fabs(v) < 1e9)) return false;
    const double r = vb::roundHalfEven(v);
    if (std::fabs(std::fabs(v - r) - 0.5) <= margin) return false;
    pixel = static_cast<int32_t>(r);
    return true;
}

} // namespace

void arcPixels(const ArcSetUp& a, int n, platform::CanvasPoint* out) {
    // The angle a0 + (i / n) s and the bulge angle bulgePi (i / n) step by s / n and bulgePi / n:
    // their cosines and sines come from turning the last ones by that step, not from cos and sin
    // anew. Turning loses a few ulps a step, far below the margin below (a millionth of a pixel
    // for arcs on the canvas); a point whose rounding that could change is taken from
    // arcPointAt, so every pixel is the one it gives.
    const double step = a.sweep / n, bulgeStep = bulgePi / n;
    const double cs = std::cos(step), ss = std::sin(step), cb = std::cos(bulgeStep), sb = std::sin(bulgeStep);
    double c = std::cos(a.startAngle), s = std::sin(a.startAngle);
    double bc = 1.0, bs = 0.0; // cos and sin of the bulge angle
    const double size = std::fabs(a.radius) + std::fabs(a.cx) + std::fabs(a.cy) + std::fabs(a.bulgeX) +
                        std::fabs(a.bulgeY) + 1.0;
    const double margin = size * 1e-11;
    for (int i = 1; i <= n - 1; ++i) {
        const double c1 = c * cs - s * ss, s1 = s * cs + c * ss;
        c = c1;
        s = s1;
        const double b1 = bc * cb - bs * sb, bs1 = bs * cb + bc * sb;
        bc = b1;
        bs = bs1;
        double x = a.cx + a.radius * c, y = a.cy + a.radius * s;
        if (a.fourPoint) {
            x += bs * a.bulgeX;
            y += bs * a.bulgeY;
        }
        platform::CanvasPoint& p = out[i - 1];
        if (!clearPixel(x, margin, p.x) || !clearPixel(y, margin, p.y)) {
            const ArcPoint q = arcPointAt(a, static_cast<double>(i) / n);
            p = {vb::CLng(q.x), vb::CLng(q.y)};
        }
    }
}

} // namespace render
