#include "trace/stretchfit.h"

#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "trace/contourtrace.h"
#include "trace/curvelist.h"
#include "trace/scanform.h"
#include "trace/vectoroutput.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace trace {

namespace {

constexpr int16_t stepMark = 10;
constexpr int16_t halfStep = 5, exactKnot = 0;
constexpr int32_t noRun = 16000;

ContourPoint& point(int32_t k) {
    return contourPointAt(k);
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

int32_t nearest(double v) {
    return static_cast<int32_t>(vb::roundHalfEven(v));
}

// A position to the nearest whole tenth, kept inside the table's range.
int32_t nearestTenths(double v) {
    const double r = vb::roundHalfEven(v);
    if (!(r > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (!(r < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

// The fitting of one stretch: its curve list in fittedPoints (entries 1 to n) and the walk's
// run statistics.
struct StretchFit {
    int32_t s, e;
    int32_t L, K;
    int32_t n = 0;
    bool done = false; // a line reached e, or the output stopped the run

    void put(float x, float y) { putFitted(++n, x, y); }
    void putPosition(int32_t k) { put(static_cast<float>(point(k).x), static_cast<float>(point(k).y)); }
    void putKnot(int32_t k, int16_t tenths) { put(static_cast<float>(k), tenths); }
    void setPosition(int32_t i, int32_t k) {
        FittedPoint& f = fittedAt(i);
        f.x = static_cast<float>(point(k).x);
        f.y = static_cast<float>(point(k).y);
    }
    int32_t lastIndex() { return static_cast<int32_t>(fittedAt(n).x); }

    void startList(int32_t at) {
        n = 0;
        putPosition(at);
        putKnot(at, halfStep);
    }

    // Knots every K / 2 points or so over the F points after index u: (u + 1, 5), then m more
    // evenly spaced. The caller closes with the knot (u + F - 1, 5); on a long run the rounded
    // step could carry the last ones up to or past it, and those are left out, so the knots stay
    // in order inside the stretch.
    void spreadKnots(int32_t u, int32_t F) {
        putKnot(u + 1, halfStep);
        const int32_t m = nearest(F / (K / 2.0));
        const int32_t step = nearest((F - 2) / static_cast<double>(m + 1));
        for (int32_t q = 1; q <= m && u + 1 + q * step < u + F - 1; ++q)
            putKnot(u + 1 + q * step, halfStep);
    }

    void finishCurve() {
        knotPlacer(n);
        fitSegmentCurve(n);
        emitCurveChunks(n);
    }

    void closeAt(int32_t T) {
        const int32_t a = lastIndex();
        const int32_t b = T - a;
        if (b < 1) return;
        if (b <= L) {
            if (b > K) {
                spreadKnots(a, b);
                putKnot(T - 1, halfStep);
            } else if (b > K / 4.0) {
                putKnot(static_cast<int32_t>(std::floor((a + T) / 2.0)), halfStep);
            }
            putKnot(T, exactKnot);
            return;
        }
        // A straight run from a to T.
        int32_t ls = a;
        if (a != s) {
            ls = a + 3;
            putKnot(a + 2, halfStep);
            putPosition(ls);
            knotPlacer(n);
            adjustSegmentEnd(1, ls, T, b);
            setPosition(n - 1, ls - 1);
            setPosition(n, ls);
            fitSegmentCurve(n);
            emitCurveChunks(n);
            if (vectoriseAbort == 1) {
                done = true;
                return;
            }
        }
        if (T == e) {
            emitStraightLine(ls, e);
            done = true;
            return;
        }
        const int32_t le = T - 2;
        adjustSegmentEnd(2, le, ls, b);
        emitStraightLine(ls, le);
        if (vectoriseAbort == 1) {
            done = true;
            return;
        }
        s = le;
        startList(le);
        closeAt(T);
    }
};

} // namespace

KnotPlacer knotPlacer = fitSegmentConstants;

void resetStretchFit() {
    knotPlacer = fitSegmentConstants;
}

void fitSegments(int32_t stretch) {
    const int32_t s = contourCorners.at(static_cast<size_t>(stretch));
    const int32_t e = contourCorners.at(static_cast<size_t>(stretch) + 1);
    // The stretch and the slot after it (the step marks read it) lie in the table.
    if (s < 0 || e < s || static_cast<size_t>(e) + 1 >= contourPoints.size())
        platform::raiseError(platform::errSubscript);

    // A step of a staircase is a turn undone at the very next point.
    int32_t turns = 0;
    for (int32_t j = s + 1; j <= e - 1; ++j) {
        const int t = point(j).turn;
        if (t == 0) continue;
        ++turns;
        if (t + point(j + 1).turn == 0) {
            point(j).turn = static_cast<int16_t>(stepMark * sign(t));
            point(j + 1).turn = 0;
        }
    }
    if (turns == 0) {
        emitStraightLine(s, e);
        return;
    }

    StretchFit f{s, e, straightThreshold, knotSpacing};
    f.startList(s);
    int32_t runLen = 1, minRun = noRun, maxRun = -noRun, stepSign = 0, runStart = s;
    for (int32_t j = s + 1; j <= e; ++j) {
        const int t = point(j).turn;
        if (t == 0) {
            ++runLen;
            continue;
        }
        maxRun = std::max(maxRun, runLen);
        minRun = std::min(minRun, runLen);
        if (t == stepMark || t == -stepMark) {
            if (sign(t) != stepSign) {
                if (stepSign == 0)
                    stepSign = sign(t);
                else
                    minRun = -noRun; // a step the other way: the runs are no longer regular
            }
            if (2 * minRun >= maxRun) {
                runLen = 0;
                runStart = j;
                continue;
            }
            f.closeAt(runStart);
            if (f.done) return;
            minRun = maxRun = runLen;
            stepSign = sign(t);
            runLen = 0;
            runStart = j;
        } else {
            if (2 * minRun >= maxRun) {
                f.closeAt(j);
            } else {
                f.closeAt(runStart);
                if (f.done) return;
                f.closeAt(j);
            }
            if (f.done) return;
            minRun = noRun;
            maxRun = -noRun;
            stepSign = 0;
            runLen = 0;
            runStart = j;
        }
    }

    // The rest of the stretch up to its end corner.
    const int32_t u = f.lastIndex();
    if (u != e) {
        const int32_t F = e - u;
        if (F > f.K) f.spreadKnots(u, F);
        f.putKnot(e - 1, halfStep);
    } else {
        --f.n;
        f.putKnot(e - 1, halfStep);
    }
    f.putPosition(e);
    f.finishCurve();
}

void adjustSegmentEnd(int16_t mode, int32_t i, int32_t q, int32_t b) {
    if (b == 0) platform::raiseError(platform::errDivisionByZero);
    const bool end = mode == 1;
    const ContourPoint &p0 = point(end ? i - 3 : i + 2), &p1 = point(end ? i - 2 : i + 3), &pq = point(q);
    const double ax = (2.0 * p0.x + p1.x) / 3, ay = (2.0 * p0.y + p1.y) / 3;
    const double dx = (pq.x - ax) / b, dy = (pq.y - ay) / b;
    const double second = end ? 2.2 : 1.4;
    ContourPoint& far = point(i);
    ContourPoint& near = point(end ? i - 1 : i + 1);
    far.x = nearestTenths(ax + 3 * dx);
    far.y = nearestTenths(ay + 3 * dy);
    near.x = nearestTenths(ax + second * dx);
    near.y = nearestTenths(ay + second * dy);
}

} // namespace trace
