// Multi-arcs: points on one circle trace on that circle, the circle and sweep of a point, plot and
// screen step counts, two-point segments along their chord, closed segments smooth across their
// joint, the cull when zoomed in, the wire-frame arcs, long spans in several polylines, and
// bad points that must not stop the tracing.
#include "platform/canvas.h"
#include "plot/cutpathfilter.h"
#include "plot/plotmoves.h"
#include "render/arcgeometry.h"
#include "render/canvasbatches.h"
#include "render/multiarc.h"
#include "render/pathwalker.h"
#include "render/pens.h"
#include "render/view.h"
#include "render/walkerhelpers.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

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

} // namespace
