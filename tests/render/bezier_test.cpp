// Cubic Beziers: plot and capture step counts from the control polygon, the points and the
// rewritten middle point, the EPS/AI control points, the screen point counts by size, the cull
// when zoomed in and the wire-frame handle lines.
#include "platform/canvas.h"
#include "shared/plottervalues.h"
#include "plot/cutpathfilter.h"
#include "render/plotmoves.h"
#include "plot/plotoutput.h"
#include "render/bezier.h"
#include "render/canvasbatches.h"
#include "render/pathwalker.h"
#include "render/pens.h"
#include "shared/view.h"
#include "render/walkerhelpers.h"
#include "store/extents.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <cmath>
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

// Doubles, because the plotted moves are compared to within 1e-9, finer than the float rows could
// carry through the sums.
struct Point {
    double x, y;
};

// B(t) from the start, the two controls and the end.
Point bezierAt(const std::vector<Row>& p, double t) {
    // Index 2 is passed over on purpose: a segment holds five rows, and the third is the stored
    // middle point, which does not shape the curve. The weights sum to 1; at t = 0.5 they are 1/8,
    // 3/8, 3/8 and 1/8.
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    return {b0 * p[0].x + b1 * p[1].x + b2 * p[3].x + b3 * p[4].x,
            b0 * p[0].y + b1 * p[1].y + b2 * p[3].y + b3 * p[4].y};
}

class Bezier : public qmtest::QmTest {
  protected:
    // Traces one curve through the plotter path and returns the moves it made. The segment is
    // loaded afresh on every call, since flattening overwrites its middle row. DISKPLOT is not set
    // here, so a test that picks another output must set it before calling.
    std::vector<ExpectedMove> plot(const std::vector<Row>& pts, int16_t mode = 0) {
        qmtest::recordPlotterMoves();
        plot::plottingActive = 1;
        plot::captureMode = mode;
        // Zeroed per call so that a count read afterwards belongs to this curve alone.
        store::captureCount = 0;
        plot::resetCutPathFilter(); // the sink forgets the previous curve's last point
        loadSegment(-3, pts);
        int16_t code = 20;
        render::traceSegment(code);
        return qmtest::recordedMoves();
    }
};

std::vector<Row> quarterCircle(float r) {
    // The (-1, -1) row is a filler for the middle point, well off the curve, so it shows whether
    // tracing has replaced it. For r = 50 the controls are (50, 27.65) and (27.65, 50).
    return {{r, 0}, {r, 0.553f * r}, {-1, -1}, {0.553f * r, r}, {0, r}};
}

TEST_F(Bezier, PlotStepsFollowTheControlPolygonAgainstItsChord) {
    struct Case {
        std::string name;
        std::vector<Row> points;
        // The two columns go together: extentsSteps is 4 plus a sixth of steps, rounded, as in 84
        // / 6 + 4 = 18 and 500 / 6 + 4 = 87.
        int steps, extentsSteps;
    };
    // The count depends on S divided by the chord, so scale drops out: radius 1 and radius 50 both
    // give 161. The straight case is 4 + 100 * 8 / 10 = 84. The capped case has a control arm 40
    // times that of the one before it, and its count stops at 500.
    const Case cases[] = {
        // S = 8 for a chord of 10.
        {"straight", {{1, 1}, {4, 1}, {99, 99}, {8, 1}, {11, 1}}, 84, 18},
        {"quarter circle r 1", quarterCircle(1), 161, 31},
        {"quarter circle r 50", quarterCircle(50), 161, 31},
        // Start on the end: the chord counts as 1, so N = 4 + 100 S.
        {"closed, S 0.5", {{10, 10}, {10.25f, 10}, {0, 0}, {10, 10}, {10, 10}}, 54, 13},
        {"closed, capped", {{10, 10}, {20, 10}, {0, 0}, {10, 10}, {10, 10}}, 500, 87},
    };
    for (const Case& c : cases) {
        const auto moves = plot(c.points);
        // N steps make N + 2 moves: pen up to the start, pen down there, N - 1 inner points and
        // the end. The y values are negated on the way out.
        ASSERT_EQ(moves.size(), static_cast<size_t>(c.steps + 2)) << c.name;
        const Row p0 = c.points[0], p4 = c.points[4];
        EXPECT_EQ(moves[0], (ExpectedMove{"PU", p0.x, -p0.y})) << c.name;
        EXPECT_EQ(moves[1], (ExpectedMove{"PDD", p0.x, -p0.y})) << c.name;
        EXPECT_EQ(moves.back(), (ExpectedMove{"PDD", p4.x, -p4.y})) << c.name;
        for (int i = 1; i <= c.steps - 1; ++i) {
            const Point b = bezierAt(c.points, static_cast<double>(i) / c.steps);
            ASSERT_EQ(moves[i + 1].word, "PD") << c.name;
            EXPECT_NEAR(moves[i + 1].x, b.x, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(moves[i + 1].y, -b.y, 1e-9) << c.name << " " << i;
        }
        // The middle point becomes the curve's point of step round(N / 2).
        const int half = static_cast<int>(std::nearbyint(c.steps / 2.0));
        const Point mid = bezierAt(c.points, static_cast<double>(half) / c.steps);
        EXPECT_EQ(store::segmentBuf.at(2).x, static_cast<float>(mid.x)) << c.name;
        EXPECT_EQ(store::segmentBuf.at(2).y, static_cast<float>(mid.y)) << c.name;

        // The capture run reloads the points, then counts the pen-down moves: the start, the inner
        // points and the end, hence one more than the steps.
        plot(c.points, 6);
        EXPECT_EQ(store::captureCount, c.extentsSteps + 1) << c.name;
    }
}

TEST_F(Bezier, OddStepCountsWriteThePointJustBeforeTheMiddle) {
    // 161 steps: half is 80 (80.5 rounds to even), so point 2 is B(80/161).
    const auto pts = quarterCircle(10);
    plot(pts);
    const Point b = bezierAt(pts, 80.0 / 161);
    EXPECT_EQ(store::segmentBuf.at(2).x, static_cast<float>(b.x));
    EXPECT_EQ(store::segmentBuf.at(2).y, static_cast<float>(b.y));
}

TEST_F(Bezier, EpsExportGetsTheControlPointsInsteadOfFlattenedMoves) {
    const std::vector<Row> pts = {{0, -0}, {3, -2}, {5, -5}, {7, -2}, {10, -0}};
    plot::DISKPLOT = 3;
    const auto moves = plot(pts);
    const std::vector<ExpectedMove> expected = {
        {"PU", 0, 0}, {"PDD", 0, 0}, {"cc1", 3, 2}, {"cc2", 7, 2}, {"cc3", 10, 0}};
    EXPECT_EQ(moves, expected);
    // The stored (5, -5) is off the curve, whose middle is (5, -1.5), so a rewrite of this row
    // would show.
    EXPECT_TRUE(qmtest::sameRow(store::segmentBuf.at(2), pts[2])); // left as it was

    // To a plot file the same segment is flattened; a longer -3 segment is flattened in EPS too.
    plot::DISKPLOT = 1;
    const auto flat = plot(pts);
    EXPECT_GT(flat.size(), 80u);
    EXPECT_EQ(flat[2].word, "PD");
    plot::DISKPLOT = 3;
    auto six = pts;
    six.push_back({20, 0});
    const auto longer = plot(six);
    // The sixth row does not change the number of moves.
    EXPECT_EQ(longer.size(), flat.size());
    EXPECT_EQ(longer.back().word, "PDD");
}

class BezierScreen : public qmtest::QmTest {
  protected:
    // A curve of size s = |dx| + |dy| along x, its controls 10 pixels above the chord.
    static std::vector<Row> curveOfSize(float s) {
        // The controls sit at thirds of the chord, so x advances evenly with t. The middle of the
        // curve is at y = 0.25 * 100 + 0.75 * 90 = 92.5.
        return {{100, 100}, {100 + s / 3, 90}, {0, 0}, {100 + 2 * s / 3, 90}, {100 + s, 100}};
    }
};

TEST_F(BezierScreen, PointsDrawnFollowTheCurvesSizeInPixels) {
    struct Case {
        float size;
        int points;
    };
    // The sizes sit on both sides of the limits: below 10 gives 5 points, from 10 gives 7, from 20
    // up to and including 100 gives 13, and above that 29. The step counts 4, 6, 12 and 28 are all
    // even, so the middle point is exactly B(0.5).
    for (const Case& c :
         {Case{9.9f, 5}, Case{10, 7}, Case{19.9f, 7}, Case{20, 13}, Case{100, 13}, Case{100.5f, 29}}) {
        const auto pts = curveOfSize(c.size);
        loadSegment(-3, pts);
        render::drawBezier();
        ASSERT_EQ(render::gdiPointCount, c.points) << c.size;
        EXPECT_EQ(render::gdiPointBuffer[0].x, 100) << c.size;
        EXPECT_EQ(render::gdiPointBuffer[c.points - 1].x, roundPixel(pts[4].x)) << c.size;
        // Point 2 holds the curve's middle afterwards.
        const Point mid = bezierAt(pts, 0.5);
        EXPECT_EQ(store::segmentBuf.at(2).x, static_cast<float>(mid.x)) << c.size;
        EXPECT_EQ(store::segmentBuf.at(2).y, static_cast<float>(mid.y)) << c.size;
        // Five-point curves take their inner points from fixed weights, which the next test
        // checks.
        if (c.points > 5) {
            const int n = c.points - 1;
            for (int i = 1; i < n; ++i) {
                const Point b = bezierAt(pts, static_cast<double>(i) / n);
                EXPECT_EQ(render::gdiPointBuffer[i].x, roundPixel(b.x)) << c.size << " " << i;
                EXPECT_EQ(render::gdiPointBuffer[i].y, roundPixel(b.y)) << c.size << " " << i;
            }
        }
    }
}

TEST_F(BezierScreen, SmallCurvesUseThreeFixedPoints) {
    // Spread out so that the weights show in whole pixels: size 9 along x, controls far off.
    const std::vector<Row> pts = {{100, 100}, {40, 300}, {0, 0}, {200, -80}, {109, 100}};
    loadSegment(-3, pts);
    render::drawBezier();
    ASSERT_EQ(render::gdiPointCount, 5);
    // Columns are start, first control, second control and end, so they pair with rows 0, 1, 3 and
    // 4. For the middle set x = 0.125 * 209 + 0.375 * 240 = 116.125, drawn at 116.
    const double weights[3][4] = {{0.29076, 0.3574, 0.3159, 0.035937},
                                  {0.125, 0.375, 0.375, 0.125},
                                  {0.03904, 0.22888, 0.44431, 0.28749}};
    for (int k = 0; k < 3; ++k) {
        const double* w = weights[k];
        const double x = w[0] * pts[0].x + w[1] * pts[1].x + w[2] * pts[3].x + w[3] * pts[4].x;
        const double y = w[0] * pts[0].y + w[1] * pts[1].y + w[2] * pts[3].y + w[3] * pts[4].y;
        EXPECT_EQ(render::gdiPointBuffer[k + 1].x, roundPixel(x)) << k;
        EXPECT_EQ(render::gdiPointBuffer[k + 1].y, roundPixel(y)) << k;
    }
}

TEST_F(BezierScreen, DirectTracingPaintsWhatTheScreenDrawingPaints) {
    // One size for each of the four point counts: 5, 7, 13 and 29.
    for (float s : {8.0f, 15.0f, 60.0f, 300.0f}) {
        platform::resetCanvas();
        const std::vector<Row> pts = {
            {100, 300}, {100 + s / 4, 300 - s}, {0, 0}, {100 + s, 300 + s / 2}, {100 + s, 300}};
        loadSegment(-3, pts);
        render::drawBezier();
        const auto screen = paintedPixels();
        platform::resetCanvas();
        // Loaded again because drawBezier has overwritten the middle row.
        loadSegment(-3, pts);
        int16_t code = 20;
        render::traceSegment(code);
        EXPECT_EQ(paintedPixels(), screen) << s;
        // Keeps two empty canvases from passing as equal.
        EXPECT_GE(screen.size(), static_cast<size_t>(s)) << s;
    }
}

TEST_F(BezierScreen, ZoomedInToThreeACurveFarOffTheCanvasIsSkippedWithItsHandles) {
    // Stored middle x -50; ex = |x0 - x4| + |(x0 + x4) / 2 - x2| = 40.
    render::viewMode = 1;
    for (float z : {3.0f, 2.9f}) {
        platform::resetCanvas();
        render::resetCanvasBatches();
        render::zoom = z;
        // 77 is a marker: it survives only if the drawing returns before it fills the point
        // buffer.
        render::gdiPointCount = 77;
        loadSegment(-3, {{-70, 100}, {-60, 90}, {-50, 100}, {-40, 90}, {-30, 100}});
        render::drawBezier();
        const bool drawn = z < 3.0f;
        EXPECT_EQ(render::gdiPointCount, drawn ? 13 : 77) << z;
        EXPECT_EQ(render::handleLineBatch.pointCount, drawn ? 4 : 0) << z;
        // The middle row tells the two outcomes apart as well: 92.5 is the computed B(0.5), while
        // a skipped curve keeps the loaded 100. Even widened by ex, the curve reaches only -50 +
        // 40 = -10.
        EXPECT_EQ(store::segmentBuf.at(2).y, drawn ? 92.5f : 100.0f) << z;
    }
}

TEST_F(BezierScreen, WireFrameAddsBothHandleLinesAndThePointMarks) {
    render::viewMode = 1;
    loadSegment(-3, {{100, 100}, {130.5f, 60}, {0, 0}, {170, 61.5f}, {200, 100}});
    render::drawBezier();
    const auto& h = render::handleLineBatch;
    ASSERT_EQ(h.pointCount, 4);
    // Each line runs from an end point to its own control. The halves round to even: 130.5 becomes
    // 130 and 61.5 becomes 62.
    const int32_t expected[][2] = {{100, 100}, {130, 60}, {200, 100}, {170, 62}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(h.points[k].x, expected[k][0]) << k;
        EXPECT_EQ(h.points[k].y, expected[k][1]) << k;
    }
    EXPECT_EQ(render::pointMarkBatch.pointCount, 3 * 4); // points 1 to 3

    // A nearly full handle batch is drawn first.
    render::resetCanvasBatches();
    // 244 lines are 488 points. The batch is drawn before the new handles go in, so the call
    // reports 488 and the 4 new points remain; h refers to the shared batch and sees that.
    for (int k = 0; k < 244; ++k)
        render::addBatchLine(render::handleLineBatch, {0, 0}, {1, 1});
    loadSegment(-3, {{100, 100}, {130, 60}, {0, 0}, {170, 60}, {200, 100}});
    render::drawBezier();
    EXPECT_EQ(tekening.lastPolyPolylinePoints, 488);
    EXPECT_EQ(h.pointCount, 4);
}

TEST_F(BezierScreen, DirectTracingDrawsTheHandlesInTheHandleColourAndPutsThePenBack) {
    render::viewMode = 1;
    render::selectDrawColour(-103);
    const int32_t pen = tekening.penColour;
    // The controls stand straight above the ends, so the handles are the verticals x = 100 and x =
    // 300. The curve has already moved inward at y = 60, so the pixels read there belong to the
    // handles.
    loadSegment(-3, {{100, 100}, {100, 40}, {0, 0}, {300, 40}, {300, 100}});
    int16_t code = -103;
    render::traceSegment(code);
    EXPECT_EQ(tekening.penColour, pen);
    EXPECT_EQ(tekening.getPixel(100, 60), rgb(40, 40, 40));
    EXPECT_EQ(tekening.getPixel(300, 60), rgb(40, 40, 40));
    // Direct tracing draws the handles itself and leaves nothing waiting in the batch.
    EXPECT_EQ(render::handleLineBatch.pointCount, 0);
}

} // namespace
