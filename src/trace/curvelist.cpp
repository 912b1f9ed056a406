/*
 * Turns the knots of a stretch into positions and smooths the result, all in the shared table
 * fittedPoints. fitSegmentConstants belongs first, since it reads entries 2 to n - 1 as contour
 * indexes and overwrites them with coordinates; fitSegmentCurve works on coordinates alone. The
 * latter alternates smoothingPass, which moves points, with fitSegmentStep, which removes some and
 * lowers n. Both use turnAngle to judge how sharply the line bends.
 */
#include "trace/curvelist.h"

#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "trace/contourtrace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace trace {

namespace {

constexpr double radianUnits = 573; // turns are counted in 1/573 radian
// Pi times 573 is about 1800, so halfTurn is 180 degrees in these units.
constexpr int32_t halfTurn = 1800, wrapAbove = 1500;

int32_t nearest(double v) {
    return static_cast<int32_t>(vb::roundHalfEven(v));
}

const ContourPoint& point(int32_t k) {
    return contourPointAt(k);
}

FittedPoint positionOf(int32_t k) {
    const ContourPoint& p = point(k);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

FittedPoint midpointOf(int32_t k) {
    const ContourPoint &p = point(k), &q = point(k + 1);
    return {static_cast<float>((static_cast<double>(p.x) + q.x) / 2), static_cast<float>((static_cast<double>(p.y) + q.y) / 2)};
}

double distance(const FittedPoint& a, const FittedPoint& b) {
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

// How far a half-step knot moves towards the middle between its neighbours, by their span.
double moveFactor(double span) {
    if (span <= 3.5) return 1;
    if (span <= 5.5) return 0.8;
    if (span <= 7.5) return 0.7;
    if (span <= 9.5) return 0.6;
    return 0.5;
}

// One smoothing pass over entries from - 1 to to - 1: each point C = entry i - 1 is pulled
// towards the middle of the chord from the previous point (as it was before its own move) to the
// next one, weighted down where it lies off the chord's middle or where the curve turns sharply.
void smoothingPass(int32_t pv, int32_t from, int32_t to, double limit, bool lastPass) {
    const double weight = smoothingSettings.curveWeight;
    FittedPoint prev = fittedAt(pv);
    for (int32_t i = from; i <= to; ++i) {
        FittedPoint& c = fittedAt(i - 1);
        const FittedPoint nx = fittedAt(i);
        // The small addition keeps the divisions by chord from meeting zero when both neighbours
        // coincide.
        const double chord = distance(nx, prev) + 0.0001;
        // Chords above 80 weaken the pull: a chord of 160 halves it.
        double w = weight * std::min(1.0, 80 / chord);
        const double d1 = distance(c, prev);
        // With d1 no longer than the chord, the factor 1 - |1 - 2 * d1 / chord| stays within 0 to
        // 1; beyond it the weight would turn negative and push the point away. A skipped point
        // does not become prev.
        if (chord < d1) continue;
        const double mx = prev.x + 0.5 * (static_cast<double>(nx.x) - prev.x) - c.x;
        const double my = prev.y + 0.5 * (static_cast<double>(nx.y) - prev.y) - c.y;
        if (std::abs(mx) + std::abs(my) > limit) w *= 1 - std::abs(1 - 2 * d1 / chord);
        const int32_t tau = std::abs(turnAngle(prev, c, nx));
        // A turn of 400 halves the weight here; in the last pass, which starts at 150, a turn of
        // 450 does.
        if (!lastPass && tau > 200)
            w *= 200.0 / tau;
        else if (lastPass && tau > 150)
            w *= 300.0 / (tau + 150);
        prev = c;
        c.x = static_cast<float>(c.x + w * mx);
        c.y = static_cast<float>(c.y + w * my);
    }
}

} // namespace

void putFitted(int32_t i, float x, float y) {
    if (i < 0) platform::raiseError(platform::errSubscript);
    const auto slot = static_cast<size_t>(i);
    // Growing may move the table, so a reference from fittedAt must not be used after a later
    // putFitted.
    if (slot >= fittedPoints.size()) fittedPoints.resize(std::max(2 * fittedPoints.size(), slot + 1));
    fittedPoints[slot] = {x, y};
}

FittedPoint& fittedAt(int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= fittedPoints.size()) platform::raiseError(platform::errSubscript);
    return fittedPoints[static_cast<size_t>(i)];
}

int32_t turnAngle(const FittedPoint& pv, const FittedPoint& c, const FittedPoint& nx) {
    const auto slope = [](const FittedPoint& a, const FittedPoint& b) {
        const double dx = static_cast<double>(b.x) - a.x;
        return (static_cast<double>(b.y) - a.y) / (dx == 0 ? 0.0001 : dx);
    };
    int32_t tau = nearest(radianUnits * (std::atan(slope(c, nx)) - std::atan(slope(pv, c))));
    // atan folds directions into a half turn, so a line passing the vertical jumps: from 85 to 95
    // degrees gives about -850 - 850 = -1700, which becomes 100, the true 10 degrees.
    if (tau > wrapAbove) tau -= halfTurn;
    if (tau < -wrapAbove) tau += halfTurn;
    return tau;
}

void fitSegmentConstants(int32_t n) {
    double tp = 0;
    for (int32_t i = 2; i <= n - 1; ++i) {
        FittedPoint& entry = fittedAt(i);
        int32_t d = static_cast<int32_t>(entry.x);
        const int32_t c = static_cast<int32_t>(entry.y);
        const double t = d + c / 10.0;
        if (i == n - 1) {
            entry = positionOf(d);
            return;
        }
        const double d1 = i == 2 ? 1 : t - tp;
        // The next entry is still a knot, because entries are converted upwards; the previous one
        // is already a position, so its place comes from tp.
        const FittedPoint& next = fittedAt(i + 1);
        const double tn = static_cast<int32_t>(next.x) + static_cast<int32_t>(next.y) / 10.0;
        const double d2 = tn - t;
        const double span = d1 + d2;
        const double off = span / 2 - d1;
        if (c != 0) {
            // With knots at 10, 12.5 and 20, d1 is 2.5, the span 10 and off 2.5; the factor 0.5
            // gives 1.25, so d goes from 12 to 13 and the knot lands between points 13 and 14.
            if (std::abs(off) >= 1) d += nearest(off * moveFactor(span));
            entry = midpointOf(d);
        } else if (std::abs(off) < 0.5) {
            entry = positionOf(d);
        } else {
            // A knot on a point moves by half a step at most, towards the wider side.
            entry = midpointOf(off > 0 ? d : d - 1);
        }
        tp = t;
    }
}

void fitSegmentCurve(int32_t& n) {
    if (n < 3) return;
    const bool closed = fittedAt(1).x == fittedAt(n).x && fittedAt(1).y == fittedAt(n).y;
    const int32_t o = closed ? 0 : 1;
    smoothingPass(2, 4, n, 15, false);
    // A closed list moves entries 2 to n - 1 in this pass, an open one only 3 to n - 2.
    smoothingPass(1 + o, 3 + o, n - o, 15, false);
    fitSegmentStep(n);
    smoothingPass(1, 3, n, 10, false);
    if (closed) {
        FittedPoint& last = fittedAt(n);
        const FittedPoint &second = fittedAt(2), &beforeLast = fittedAt(n - 1), &first = fittedAt(1);
        last.x = static_cast<float>((static_cast<double>(second.x) + beforeLast.x + first.x) / 3);
        last.y = static_cast<float>((static_cast<double>(second.y) + beforeLast.y + first.y) / 3);
        // Both ends take the same average, so the list stays closed.
        fittedAt(1) = last;
    }
    fitSegmentStep(n);
    smoothingPass(1, 3, n, 8, true);
}

void fitSegmentStep(int32_t& n) {
    if (n < 5) return;
    const int32_t limit = smoothingSettings.curveLimit;
    const int32_t neighbourLimit = nearest(1.5 * limit);
    // A dropped entry is marked by a NaN x, which no point has.
    const float dropped = std::numeric_limits<float>::quiet_NaN();
    FittedPoint prev = fittedAt(1);
    // At the default curveLimit of 25, the 200 keeps entry 1 from being dropped and then, as
    // scoreBefore, entry 2.
    int32_t scoreBefore = 0, scoreCandidate = 200; // entries i - 3 and i - 2
    for (int32_t i = 3; i <= n - 1; ++i) {
        FittedPoint& c = fittedAt(i - 1);
        const FittedPoint& nx = fittedAt(i);
        const double dist = distance(c, prev);
        const int32_t score = nearest(dist * std::abs(turnAngle(prev, c, nx)) / 140);
        prev = c;
        const bool drop = dist < 150 && scoreCandidate < limit && scoreBefore < neighbourLimit && score < neighbourLimit;
        if (drop) fittedAt(i - 2).x = dropped;
        // The 500 stands for a dropped entry and blocks the drop of its neighbour in the next
        // round.
        scoreBefore = drop ? 500 : scoreCandidate;
        scoreCandidate = score;
    }
    int32_t kept = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const FittedPoint p = fittedAt(i);
        if (!std::isnan(p.x)) fittedAt(++kept) = p;
    }
    n = kept;
}

} // namespace trace
