// Multi-arcs: points on one circle trace on that circle, the circle and sweep of a point, plot and
// screen step counts, two-point segments along their chord, closed segments smooth across their
// joint, the cull when zoomed in, the wire-frame arcs, long spans in several polylines, and
// bad points that must not stop the tracing.
#include "platform/canvas.h"
#include "plot/cutpathfilter.h"
#include "render/plotmoves.h"
#include "render/arcgeometry.h"
#include "render/canvasbatches.h"
#include "render/multiarc.h"
#include "render/pathwalker.h"
#include "render/pens.h"
#include "shared/view.h"
#include "render/walkerhelpers.h"
#include "store/extents.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::rgb;
using platform::tekening;
using qmtest::ExpectedMove;
using qmtest::loadSegment;
using store::Row;
using qmtest::Pixel;
using qmtest::paintedPixels;
using qmtest::roundPixel;

class MultiArc : public qmtest::QmTest {
  protected:
    std::vector<ExpectedMove> plot(const std::vector<Row>& pts) {
        qmtest::recordPlotterMoves();
        plot::plottingActive = 1;
        loadSegment(-4, pts);
        int16_t code = 20;
        render::traceSegment(code);
        return qmtest::recordedMoves();
    }
};

// Points on a circle of radius r about (cx, cy) at the given angles (radians).
std::vector<Row> onCircle(double cx, double cy, double r, const std::vector<double>& angles) {
    std::vector<Row> out;
    for (double a : angles)
        out.push_back({static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a))});
    return out;
}

TEST_F(MultiArc, PointsOnOneCircleTraceOnThatCircle) {
    struct Case {
        std::vector<Row> points;
        double cx, cy, r;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 10}, {20, 10}, {30, 0}}, 15, -5, std::sqrt(250.0)},
        {{{0, 0}, {10, 10}, {20, 0}}, 10, 0, 10}, // the single arc through its three points
        {onCircle(300, -200, 120, {0.3, 1.0, 1.2, 2.5, 3.0, 4.4}), 300, -200, 120},
    };
    for (const Case& c : cases) {
        const auto moves = plot(c.points);
        int inner = 0;
        for (const auto& m : moves) {
            // Moves leave with y turned back.
            EXPECT_NEAR(std::hypot(m.x - c.cx, -m.y - c.cy), c.r, 1e-3) << m;
            inner += m.word == "PD";
        }
        EXPECT_GT(inner, 20);
    }
}

TEST_F(MultiArc, CircleOfAPointAndTheSweepOfItsSpan) {
    loadSegment(-4, {{0, 0}, {10, 10}, {20, 0}});
    int16_t i = 1;
    render::multiArcCentre(i);
    EXPECT_NEAR(render::arcCentreX, 10, 1e-4);
    EXPECT_NEAR(render::arcCentreY, 0, 1e-4);
    EXPECT_EQ(render::arcDirection, 1);
    int16_t span = 0;
    double r, cx, cy, start, sweep;
    render::multiArcSweep(span, r, cx, cy, start, sweep);
    EXPECT_NEAR(sweep, -1.5708, 1e-3);
    EXPECT_EQ(render::arcSweepSign, -1);
    EXPECT_NEAR(std::fabs(r), 10, 1e-3);
    // centre + r (cos start, sin start) is the span's start.
    EXPECT_NEAR(cx + r * std::cos(start), 0, 1e-4);
    EXPECT_NEAR(cy + r * std::sin(start), 0, 1e-4);
    EXPECT_NEAR(cx + r * std::cos(start + sweep), 10, 1e-2);
    EXPECT_NEAR(cy + r * std::sin(start + sweep), 10, 1e-2);

    // A two-point segment's index 0 becomes 1 in the caller's variable.
    loadSegment(-4, {{0, 0}, {10, 0}});
    int16_t zero = 0;
    render::multiArcCentre(zero);
    EXPECT_EQ(zero, 1);
}

TEST_F(MultiArc, PlotStepsFollowTheLargerSweep) {
    struct Case {
        std::string name;
        std::vector<Row> points;
        int steps; // of the first span
    };
    const double pi = 3.14159265358979;
    const Case cases[] = {
        {"0.5 rad", onCircle(0, 0, 100, {0, 0.5, 1.0}), 16},
        {"quarter turn", onCircle(0, 0, 100, {0, pi / 2, pi}), 46},
        {"half turn", {{100, 0}, {-100, 0}, {0, 100}}, 91},
        // The neighbours of point 1 coincide: a full turn.
        {"full turn", {{0, 0}, {10, 0}, {0, 0}}, 181},
    };
    for (const Case& c : cases) {
        const auto moves = plot(c.points);
        ASSERT_GE(moves.size(), static_cast<size_t>(c.steps + 3)) << c.name;
        EXPECT_EQ(moves[0].word, "PU") << c.name;
        EXPECT_EQ(moves[1].word, "PDD") << c.name;
        for (int k = 2; k <= c.steps; ++k)
            ASSERT_EQ(moves[k].word, "PD") << c.name << " " << k;
        EXPECT_EQ(moves[c.steps + 1], (ExpectedMove{"PDD", c.points[1].x, -c.points[1].y})) << c.name;
        EXPECT_EQ(moves[c.steps + 2], (ExpectedMove{"PU", c.points[1].x, -c.points[1].y})) << c.name;
    }
}

TEST_F(MultiArc, ScreenStepsFollowTheSpansSizeInPixels) {
    struct Case {
        float dx, dy;
        int steps;
    };
    for (const Case& c : {Case{25, 0, 4}, Case{20, 15, 6}, Case{60, 40, 12}}) {
        loadSegment(-4, {{100, 100}, {100 + c.dx, 100 + c.dy}});
        render::drawMultiArc();
        EXPECT_EQ(render::gdiPointCount, c.steps + 1) << c.dx;
    }
}

TEST_F(MultiArc, TwoPointSegmentFollowsItsChord) {
    // Short chords bend by about a thousandth; from about 9 units on the chord itself is used.
    for (const Row end : {Row{3, 4}, Row{8, 6}, Row{100, 40}}) {
        const auto moves = plot({{0, 0}, end});
        ASSERT_EQ(moves.size(), 4u); // a single "PD" at the chord's middle
        EXPECT_EQ(moves[2].word, "PD");
        const double qx = moves[2].x, qy = -moves[2].y; // back in the buffer's units
        const double off = std::fabs(qx * end.y - qy * end.x) / std::hypot(end.x, end.y);
        EXPECT_LT(off, 0.002) << end.x;
        EXPECT_NEAR(moves[2].x, end.x / 2, 0.01) << end.x;
    }
    // On the screen every drawn point keeps to the chord.
    loadSegment(-4, {{100, 100}, {106, 108}});
    render::drawMultiArc();
    ASSERT_EQ(render::gdiPointCount, 4);
    for (int i = 0; i < 4; ++i) {
        const double t = i / 3.0;
        EXPECT_EQ(render::gdiPointBuffer[i].x, roundPixel(100 + 6 * t)) << i;
        EXPECT_EQ(render::gdiPointBuffer[i].y, roundPixel(100 + 8 * t)) << i;
    }
}

// The direction of travel into and out of the first point of a plotted segment.
std::pair<double, double> jointDirections(const std::vector<ExpectedMove>& moves) {
    const ExpectedMove &start = moves[1], &firstInner = moves[2];
    const ExpectedMove &lastInner = moves[moves.size() - 2], &end = moves.back();
    return {std::atan2(end.y - lastInner.y, end.x - lastInner.x),
            std::atan2(firstInner.y - start.y, firstInner.x - start.x)};
}

TEST_F(MultiArc, ClosedSegmentIsSmoothAcrossItsJoint) {
    const std::vector<Row> closed = {{0, 0}, {100, 0}, {150, 80}, {20, 100}, {0, 0}};
    auto [in, out] = jointDirections(plot(closed));
    // The neighbour slots wrap round.
    EXPECT_TRUE(qmtest::sameRow(store::segmentBuf.at(-1), closed[3]));
    EXPECT_TRUE(qmtest::sameRow(store::segmentBuf.at(5), closed[1]));
    // Both secants lie within a step of the common tangent.
    EXPECT_LT(std::fabs(std::remainder(out - in, 2 * M_PI)), 0.1);

    // The same points left open meet at a corner.
    std::vector<Row> open = closed;
    open.back().x = 0.001f;
    std::tie(in, out) = jointDirections(plot(open));
    EXPECT_GT(std::fabs(std::remainder(out - in, 2 * M_PI)), 0.5);
}

TEST_F(MultiArc, SegmentsOfTheFull301PointsAreTracedRoundTheirJoint) {
    std::vector<Row> pts;
    for (int i = 0; i < 300; ++i) {
        const double a = 2 * M_PI * i / 300;
        pts.push_back(
            {static_cast<float>(320 + 200 * std::cos(a)), static_cast<float>(240 + 150 * std::sin(a))});
    }
    pts.push_back(pts.front());
    const auto moves = plot(pts);
    int spans = 0;
    for (const auto& m : moves)
        spans += m.word == "PU";
    EXPECT_EQ(spans, 300);
    EXPECT_TRUE(qmtest::sameRow(store::segmentBuf.at(301), pts[1]));
    auto [in, out] = jointDirections(moves);
    EXPECT_LT(std::fabs(std::remainder(out - in, 2 * M_PI)), 0.05);
}

TEST_F(MultiArc, ZoomedInToThreeSpansFarOffTheCanvasAreSkipped) {
    // Chord middle 100 pixels left of the canvas, |dx| 40, so ex = 90.
    for (float z : {3.0f, 2.9f}) {
        platform::resetCanvas();
        render::zoom = z;
        render::gdiPointCount = 77;
        loadSegment(-4, {{-120, 200}, {-80, 200}});
        render::drawMultiArc();
        EXPECT_EQ(render::gdiPointCount, z < 3.0f ? 7 : 77) << z;
    }
    // Only the far span is skipped: the spans after it, whose first circle is then computed
    // afresh, paint what they paint when nothing is skipped.
    const std::vector<Row> pts = {{-120, 200}, {-80, 200}, {100, 260}, {200, 180}, {300, 240}};
    std::set<Pixel> painted[2];
    for (int k = 0; k < 2; ++k) {
        platform::resetCanvas();
        render::zoom = k == 0 ? 3.0f : 2.9f;
        loadSegment(-4, pts);
        render::drawMultiArc();
        painted[k] = paintedPixels();
    }
    EXPECT_EQ(painted[0], painted[1]);
    EXPECT_GT(painted[0].size(), 300u);
}

TEST_F(MultiArc, WireFrameShowsTheTwoArcsAsHandleColouredPixels) {
    render::viewMode = 1;
    tekening.drawMode = platform::drawModeXorPen;
    render::selectDrawColour(-104);
    const int32_t pen = tekening.penColour;
    ASSERT_EQ(render::handleColour, rgb(60, 60, 160));
    // On one circle about (300, 400) of radius 200, from angle pi to 3 pi / 2 and on to 2 pi:
    // both arcs of a span lie on it.
    const std::vector<Row> pts = {{100, 400}, {300, 200}, {500, 400}};
    loadSegment(-4, pts);
    render::drawMultiArc();
    EXPECT_EQ(tekening.penColour, pen);
    const int n = 42; // (200 + 200) / 10 + 2
    int onArc = 0;
    for (int i = 1; i < n; ++i) {
        const float t = static_cast<float>(i) / n;
        const double a = M_PI + t * M_PI / 2;
        onArc += tekening.getPixel(roundPixel(300 + 200 * std::cos(a)),
                                   roundPixel(400 + 200 * std::sin(a))) == rgb(60, 60, 160);
    }
    EXPECT_GE(onArc, n - 3);
    EXPECT_EQ(render::pointMarkBatch.pointCount, 4); // point 1; the last gets none

    // Normal view: no such pixels.
    platform::resetCanvas();
    render::viewMode = 0;
    loadSegment(-4, pts);
    render::drawMultiArc();
    for (const Pixel& p : paintedPixels())
        ASSERT_NE(tekening.getPixel(p.first, p.second), rgb(60, 60, 160));
}

TEST_F(MultiArc, ASpanLongerThanThePointBufferIsDrawnInPiecesThatMatchOnePolyline) {
    // 6200 pixels: 622 steps, 623 points, more than the buffer's 501.
    const Row a0{-3000.25f, 100.5f}, a1{3000.75f, 300.25f};
    loadSegment(-4, {a0, a1});
    render::drawMultiArc();
    const auto pieces = paintedPixels();
    EXPECT_EQ(render::gdiPointCount, 623 - 500); // the last piece starts on the first's end

    // The chord points of the span (its circle is far too large to bend it), as one polyline.
    const int n = 622;
    std::vector<platform::CanvasPoint> whole;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float x = i == n ? a1.x : (1 - t) * (a0.x + t * (a1.x - a0.x)) + t * (a0.x + t * (a1.x - a0.x));
        const float y = i == n ? a1.y : (1 - t) * (a0.y + t * (a1.y - a0.y)) + t * (a0.y + t * (a1.y - a0.y));
        whole.push_back({roundPixel(x), roundPixel(y)});
    }
    platform::resetCanvas();
    tekening.polyline(whole);
    EXPECT_EQ(pieces, paintedPixels());
    EXPECT_GT(pieces.size(), 600u);

    // A long curved span: the pieces paint what the direct tracer's one continuous path paints.
    const std::vector<Row> big = {{-3680, 4240}, {320, 240}, {4320, 4240}};
    platform::resetCanvas();
    loadSegment(-4, big);
    render::drawMultiArc();
    const auto curved = paintedPixels();
    platform::resetCanvas();
    loadSegment(-4, big);
    int16_t code = 20;
    render::traceSegment(code);
    EXPECT_EQ(curved, paintedPixels());
    EXPECT_GT(curved.size(), 300u);
}

TEST_F(MultiArc, BadPointsAreSkippedWithoutStoppingTheTracing) {
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& pts : {std::vector<Row>{{0, 0}, {10, 10}, {inf, 5}, {30, 0}, {40, 10}},
                            std::vector<Row>{{0, 0}, {10, 10}, {1e30f, 5}, {30, 0}, {40, 10}},
                            std::vector<Row>{{0, 0}, {1e30f, 1e30f}, {1e30f, 1e30f}, {30, 0}}}) {
        const auto moves = plot(pts);
        for (const auto& m : moves)
            ASSERT_TRUE(std::isfinite(m.x) && std::isfinite(m.y)) << m;
        EXPECT_EQ(moves.front(), (ExpectedMove{"PU", 0, 0}));
        EXPECT_EQ(moves.back().word, "PDD");

        plot::plottingActive = 0;
        loadSegment(-4, pts);
        render::drawMultiArc();
        int16_t code = 20;
        loadSegment(-4, pts);
        render::traceSegment(code);
    }
}

TEST_F(MultiArc, LongSpansTakeOnlyTheStepsTheCanvasCanShow) {
    // A straight span a billion pixels long from a point on the canvas: at one step per ten
    // pixels it would take 100 million steps; capped, it is drawn at once along its chord.
    const qmtest::TimedResult r = qmtest::runWithTimeLimit(2, [](std::string& report) {
        loadSegment(-4, {{100.25f, 240.5f}, {1e9f, 240.5f}});
        render::drawMultiArc();
        std::set<Pixel> chord;
        for (int32_t x = 100; x < tekening.width(); ++x)
            chord.insert({x, 240});
        return paintedPixels() == chord ? 0 : 1;
    });
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);

    // A long span wholly off the canvas, straight or curved, is left out at any zoom.
    for (const auto& pts : {std::vector<Row>{{1e6f, 1e6f}, {3e6f, 1e6f}},
                            std::vector<Row>{{100, 1000}, {500, 800}, {900, 1000}}}) {
        render::gdiPointCount = 77;
        platform::resetCanvas();
        loadSegment(-4, pts);
        render::drawMultiArc();
        EXPECT_EQ(render::gdiPointCount, 77);
        EXPECT_TRUE(paintedPixels().empty());
    }
}

// ---- The arithmetic, against the rules written out on their own

// The multi-arc's rules as the drawing's multi-arcs were made, kept apart from the program's
// code: double arithmetic on the Single points, except that each step's angle, the arc points,
// the blend parameter and the curve points are Singles.
namespace reference {

constexpr double pi = 3.141593, twoPi = 6.283186;

struct Circle {
    double cx, cy; // Singles
    int direction;
};
struct Arc {
    double r, cx, cy, start, sweep;
};

// Point i of the segment; a closed segment wraps round.
Row at(const std::vector<Row>& p, int i) {
    const int n = static_cast<int>(p.size()) - 1;
    if (i < 0) return p[static_cast<size_t>(n - 1)];
    if (i > n) return p[1];
    return p[static_cast<size_t>(i)];
}

void guard(double& x, double& y) {
    if (x == 0) x = 0.001;
    if (y == 0) y = 0.001;
    if (x == y) y += 0.0001;
}

double bearing(double x, double y) {
    return std::atan(x / y) + (y < 0 ? pi : 0.0);
}

Circle circleAt(const std::vector<Row>& p, int i) {
    const int n = static_cast<int>(p.size()) - 1;
    if (n == 1) i = 1;
    const Row prev = at(p, i - 1);
    double cx = at(p, i).x, cy = at(p, i).y, qx, qy;
    if (n == 1) {
        qx = p[1].x;
        qy = p[1].y;
        cx = (prev.x + qx) / 2;
        cy = (prev.y + qy) / 2;
    } else {
        qx = at(p, i + 1).x;
        qy = at(p, i + 1).y;
    }
    const double mx = (prev.x + qx) / 2, my = (prev.y + qy) / 2;
    double dx = prev.x - mx, dy = prev.y - my;
    if (dx == 0 && dy == 0)
        return {static_cast<float>((prev.x + cx) / 2), static_cast<float>((prev.y + cy) / 2), 2};
    guard(dx, dy);
    double ex = cx - mx, ey = cy - my;
    guard(ex, ey);
    double delta = bearing(ex, ey) - bearing(dx, dy);
    if (delta <= 0) delta += twoPi;
    if (delta > pi) delta -= twoPi;
    double q = std::hypot(ex, ey) / std::hypot(dx, dy);
    if (q == 0) q = 0.001;
    double s = std::sin(delta);
    if (s == 0) s = 0.001;
    double k = 1 / (std::tan(2 * std::atan(q)) * s);
    if (std::fabs(k) * std::hypot(dx, dy) > 100000) k = std::copysign(100000 / std::hypot(dx, dy), k);
    return {static_cast<float>(mx - dy * k), static_cast<float>(my + dx * k), delta >= 0 ? 1 : 0};
}

Arc arcFrom(const std::vector<Row>& p, int i, const Circle& c) {
    const Row a = at(p, i), b = at(p, i + 1);
    double cx = c.cx;
    while (a.x - cx == 0 || b.x - cx == 0)
        cx -= 0.001;
    const double ax = a.x - cx, ay = a.y - c.cy, bx = b.x - cx, by = b.y - c.cy;
    const double s = std::atan(ay / ax);
    const double r = std::fabs(ax) > std::fabs(ay) ? ax / std::cos(s) : ay / std::sin(s);
    double w = (std::atan(by / bx) + (bx < 0 ? pi : 0.0)) - (s + (ax < 0 ? pi : 0.0));
    if (w < 0) w += twoPi;
    if (w > twoPi) w -= twoPi;
    if (c.direction == 1) w -= twoPi;
    if (c.direction == 2) w = -twoPi;
    return {r, cx, c.cy, s, w};
}

// The point of one arc at t, or of the chord for a radius of 9000 or more.
std::pair<float, float> arcPoint(const Arc& arc, Row a0, Row a1, float t) {
    if (std::fabs(arc.r) < 9000) {
        const float angle = static_cast<float>(arc.start + t * arc.sweep);
        return {static_cast<float>(arc.cx + arc.r * std::cos(static_cast<double>(angle))),
                static_cast<float>(arc.cy + arc.r * std::sin(static_cast<double>(angle)))};
    }
    return {static_cast<float>(a0.x + static_cast<double>(t) * (static_cast<double>(a1.x) - a0.x)),
            static_cast<float>(a0.y + static_cast<double>(t) * (static_cast<double>(a1.y) - a0.y))};
}

// Every span's points, from its start to its end, for the plotter or the screen.
std::vector<std::vector<Row>> spans(const std::vector<Row>& p, bool plotting) {
    const int n = static_cast<int>(p.size()) - 1;
    const bool closed = p[0].x == p[static_cast<size_t>(n)].x && p[0].y == p[static_cast<size_t>(n)].y;
    std::vector<std::vector<Row>> out;
    for (int j = 0; j < n; ++j) {
        const Arc a = arcFrom(p, j, circleAt(p, j == 0 && !closed ? 1 : j));
        const Arc b = arcFrom(p, j, circleAt(p, j == n - 1 && !closed ? n - 1 : j + 1));
        const Row a0 = p[static_cast<size_t>(j)], a1 = p[static_cast<size_t>(j + 1)];
        int steps;
        if (plotting) {
            const double w = std::fabs(b.sweep) > std::fabs(a.sweep) ? b.sweep : a.sweep;
            steps = static_cast<int>(std::floor(std::fabs(w * 57.2) / 2 + 2));
        } else {
            steps = static_cast<int>(std::nearbyint(
                (std::fabs(static_cast<double>(a0.x) - a1.x) + std::fabs(static_cast<double>(a0.y) - a1.y)) / 10 +
                2));
        }
        std::vector<Row> points{a0};
        for (int i = 1; i < steps; ++i) {
            const auto t = static_cast<float>(static_cast<double>(i) / steps);
            const auto [ax, ay] = arcPoint(a, a0, a1, t);
            const auto [bx, by] = arcPoint(b, a0, a1, t);
            points.push_back({static_cast<float>((1.0 - t) * ax + static_cast<double>(t) * bx),
                              static_cast<float>((1.0 - t) * ay + static_cast<double>(t) * by)});
        }
        points.push_back(a1);
        out.push_back(points);
    }
    return out;
}

} // namespace reference

TEST_F(MultiArc, PlotCaptureAndScreenPointsFollowTheSegmentsArithmetic) {
    struct Case {
        std::string name;
        std::vector<Row> points;
        bool onScreen; // also drawn: the points are canvas pixels
    };
    const double c = 8990; // a circle just under the radius drawn as a chord
    const Case cases[] = {
        {"two points", {{0, 0}, {6, -8}}, true},
        {"short start", {{-1e-7f, 0}, {25, 0}}, true},
        {"radius near 9000",
         {{static_cast<float>(c * std::cos(0.2)), static_cast<float>(c * std::sin(0.2))},
          {static_cast<float>(c * std::cos(0.5)), static_cast<float>(c * std::sin(0.5))},
          {static_cast<float>(c * std::cos(0.9)), static_cast<float>(c * std::sin(0.9))},
          {static_cast<float>(c * std::cos(1.0)), static_cast<float>(c * std::sin(1.0))}},
         false},
        {"S-shaped", {{100, 200}, {200, 250}, {300, 200}, {400, 150}, {500, 200}}, true},
        {"closed", {{100, 100}, {400, 130}, {350, 400}, {120, 300}, {100, 100}}, true},
    };
    for (const Case& k : cases) {
        // Plotting: "PU" and "PDD" at each span's start, "PD" at its inner points, "PDD" at its end.
        std::vector<ExpectedMove> expected;
        for (const auto& span : reference::spans(k.points, true)) {
            expected.push_back({"PU", span.front().x, -span.front().y});
            for (size_t i = 0; i < span.size(); ++i)
                expected.push_back({i == 0 || i + 1 == span.size() ? "PDD" : "PD", span[i].x, -span[i].y});
        }
        EXPECT_EQ(plot(k.points), expected) << k.name;

        // Measuring the extents keeps every pen-down move but a repeat of the one before.
        store::captureCount = 0;
        plot::resetCutPathFilter();
        plot::captureMode = 6;
        plot(k.points);
        std::vector<Row> kept;
        double px = 0, py = 0;
        for (const ExpectedMove& m : expected) {
            if (m.word == "PU" || (m.x == px && m.y == py)) continue;
            kept.push_back({static_cast<float>(m.x), static_cast<float>(m.y)});
            px = m.x;
            py = m.y;
        }
        ASSERT_EQ(store::captureCount, static_cast<int32_t>(kept.size())) << k.name;
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_TRUE(qmtest::sameRow(store::captureBuf[i], kept[i])) << k.name << " " << i;
        plot::captureMode = 0;

        if (!k.onScreen) continue;
        // On the screen: one polyline per span through the rounded points.
        plot::plottingActive = 0;
        platform::resetCanvas();
        loadSegment(-4, k.points);
        render::drawMultiArc();
        const auto drawn = paintedPixels();
        platform::resetCanvas();
        size_t lastSpanPoints = 0;
        for (const auto& span : reference::spans(k.points, false)) {
            std::vector<platform::CanvasPoint> pixels;
            for (const Row& q : span)
                pixels.push_back({roundPixel(q.x), roundPixel(q.y)});
            tekening.polyline(pixels);
            lastSpanPoints = span.size();
        }
        EXPECT_EQ(drawn, paintedPixels()) << k.name;
        EXPECT_EQ(render::gdiPointCount, static_cast<int32_t>(lastSpanPoints)) << k.name;
    }
    // The worked values: the middle of the two-point chord, and six points for a span whose
    // |dx| + |dy| is a hair over 25.
    const auto moves = plot({{0, 0}, {6, -8}});
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_NEAR(moves[2].x, 3.001198, 5e-7);
    EXPECT_NEAR(moves[2].y, 3.999164, 5e-7);
    EXPECT_EQ(reference::spans({{-1e-7f, 0}, {25, 0}}, false)[0].size(), 6u);
}

} // namespace
