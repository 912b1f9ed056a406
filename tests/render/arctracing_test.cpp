// Arc tracing and drawing: plot and capture step counts and points, canvas step counts with
// their cap, the cull when zoomed in, the wire-frame ticks, handles and radius lines, and the
// direct canvas drawing painting what the screen drawing paints.
#include "platform/canvas.h"
#include "plot/cutpathfilter.h"
#include "render/plotmoves.h"
#include "render/arcgeometry.h"
#include "render/arctracing.h"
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

class ArcTracing : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        qmtest::recordPlotterMoves();
    }
    std::vector<ExpectedMove> plot(const std::vector<Row>& pts, int16_t mode = 0) {
        qmtest::recordPlotterMoves();
        plot::plottingActive = 1;
        plot::captureMode = mode;
        loadSegment(-3, pts);
        int16_t code = 20;
        render::traceSegment(code);
        return qmtest::recordedMoves();
    }
};

TEST_F(ArcTracing, PlotStepsFollowTheSweepWhateverTheSize) {
    struct Case {
        std::string name;
        std::vector<Row> points;
        int steps, extentsSteps;
    };
    const Case cases[] = {
        {"half circle", {{100, 0}, {0, 100}, {-100, 0}}, 121, 24},
        {"small half circle", {{0.5f, 0}, {0, 0.5f}, {-0.5f, 0}}, 121, 24},
        {"quarter circle", {{100, 0}, {70.7106781f, 70.7106781f}, {0, 100}}, 61, 14},
        {"whole circle", {{100, 0}, {-100, 0}, {100, 0}}, 241, 44},
        // The circle through start, bulge point and end sweeps further than the base arc.
        {"half ellipse", {{0, 10}, {5, 15}, {5, 20}, {10, 10}}, 170, 32},
        {"point 1 on the chord", {{20, 0}, {30, 0}, {100, 0}}, 2, 4},
    };
    for (const Case& c : cases) {
        const auto moves = plot(c.points);
        ASSERT_EQ(moves.size(), static_cast<size_t>(c.steps + 2)) << c.name;
        const Row start = c.points[0], end = c.points.back();
        EXPECT_EQ(moves.front(), (ExpectedMove{"PU", start.x, -start.y})) << c.name;
        EXPECT_EQ(moves[1], (ExpectedMove{"PDD", start.x, -start.y})) << c.name;
        for (int i = 2; i <= c.steps; ++i)
            EXPECT_EQ(moves[i].word, "PD") << c.name;
        EXPECT_EQ(moves.back(), (ExpectedMove{"PDD", end.x, -end.y})) << c.name;

        // The extents capture keeps every pen-down move: the start, the inner points, the end.
        store::captureCount = 0;
        plot(c.points, 6);
        EXPECT_EQ(store::captureCount, c.extentsSteps + 1) << c.name;
    }
}

TEST_F(ArcTracing, PlottedPointsLieOnTheArcAndLeaveWithYTurnedBack) {
    // Centre (0, 0), start angle 0: the points are at angles i/n of the sweep, which the arc
    // arithmetic takes as 3.141593 for a half turn and -6.283186 for a whole one.
    struct Case {
        std::vector<Row> points;
        double sweep;
    };
    for (const Case& c :
         {Case{{{100, 0}, {0, 100}, {-100, 0}}, 3.141593}, Case{{{100, 0}, {0, -100}, {-100, 0}}, -3.141593},
          Case{{{100, 0}, {-100, 0}, {100, 0}}, -6.283186}}) {
        const auto moves = plot(c.points);
        const int n = static_cast<int>(moves.size()) - 2;
        for (int i = 1; i <= n - 1; ++i) {
            const double a = c.sweep * i / n;
            EXPECT_NEAR(moves[i + 1].x, 100 * std::cos(a), 1e-9) << i;
            EXPECT_NEAR(moves[i + 1].y, -100 * std::sin(a), 1e-9) << i;
        }
    }
    // On the chord line a single inner point near the chord's middle (off by the rounded pi
    // times the capped radius of 100000).
    const auto moves = plot({{20, 0}, {30, 0}, {100, 0}});
    EXPECT_NEAR(moves[2].x, 60, 0.05);
    EXPECT_NEAR(moves[2].y, 0, 0.05);
}

TEST_F(ArcTracing, HalfEllipsePlotsAlongItsCurveAndLeavesTheBufferAsItWas) {
    const std::vector<Row> pts = {{0, 10}, {5, 15}, {5, 20}, {10, 10}};
    const auto moves = plot(pts);
    const int n = 170;
    ASSERT_EQ(moves.size(), static_cast<size_t>(n + 2));
    for (int i = 1; i <= n - 1; ++i) {
        const double t = static_cast<double>(i) / n;
        EXPECT_NEAR(moves[i + 1].x, 5 - 5 * std::cos(M_PI * t), 1e-4) << i;
        EXPECT_NEAR(moves[i + 1].y, -(10 + 10 * std::sin(M_PI * t)), 1e-4) << i;
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(qmtest::sameRow(store::segmentBuf.at(i), pts[static_cast<size_t>(i)])) << i;
    // The base arc's midpoint is back in the shared pair; the second circle's direction stays.
    EXPECT_NEAR(render::arcCentreX, 5, 1e-4);
    EXPECT_NEAR(render::arcCentreY, 15, 1e-4);
}

class ArcDrawing : public qmtest::QmTest {};

TEST_F(ArcDrawing, CanvasStepsFollowTheArcsSizeUpToAHundred) {
    struct Case {
        std::string name;
        std::vector<Row> points;
        int steps;
    };
    const Case cases[] = {
        {"semicircle r 100", {{420, 240}, {320, 340}, {220, 240}}, 64},
        {"quarter r 100", {{420, 240}, {390.7106781f, 310.7106781f}, {320, 340}}, 25},
        {"whole circle r 100", {{420, 240}, {220, 240}, {420, 240}}, 100},
        {"quarter r 1", {{321, 240}, {320.7071068f, 240.7071068f}, {320, 241}}, 5},
        {"half ellipse", {{0, 10}, {5, 15}, {5, 20}, {10, 10}}, 8},
    };
    for (const Case& c : cases) {
        loadSegment(-3, c.points);
        render::drawArc();
        EXPECT_EQ(render::gdiPointCount, c.steps + 1) << c.name;
        const Row start = c.points[0], end = c.points.back();
        EXPECT_EQ(render::gdiPointBuffer[0].x, roundPixel(start.x)) << c.name;
        EXPECT_EQ(render::gdiPointBuffer[0].y, roundPixel(start.y)) << c.name;
        EXPECT_EQ(render::gdiPointBuffer[c.steps].x, roundPixel(end.x)) << c.name;
        EXPECT_EQ(render::gdiPointBuffer[c.steps].y, roundPixel(end.y)) << c.name;
    }
    // The semicircle's inner points, rounded half to even.
    loadSegment(-3, {{420, 240}, {320, 340}, {220, 240}});
    render::drawArc();
    for (int i = 1; i < 64; ++i) {
        const double a = 3.141593 * i / 64;
        EXPECT_EQ(render::gdiPointBuffer[i].x, roundPixel(320 + 100 * std::cos(a))) << i;
        EXPECT_EQ(render::gdiPointBuffer[i].y, roundPixel(240 + 100 * std::sin(a))) << i;
    }
}

TEST_F(ArcDrawing, DirectTracingPaintsWhatTheScreenDrawingPaintsAndBothLeaveTheMidpoint) {
    for (const auto& pts : {std::vector<Row>{{420, 240}, {320, 340}, {220, 240}},
                            std::vector<Row>{{100, 100}, {150, 60}, {170, 20}, {300, 120}},
                            std::vector<Row>{{50, 400}, {600, 400}, {50, 400}}}) {
        platform::resetCanvas();
        loadSegment(-3, pts);
        render::drawArc();
        const auto screen = paintedPixels();
        const float midX = render::pickX, midY = render::pickY;

        platform::resetCanvas();
        render::pickX = render::pickY = 0;
        loadSegment(-3, pts);
        int16_t code = 20;
        render::traceSegment(code);
        EXPECT_EQ(paintedPixels(), screen);
        EXPECT_GT(screen.size(), 100u);
        EXPECT_EQ(render::pickX, midX);
        EXPECT_EQ(render::pickY, midY);
    }
    EXPECT_NEAR(render::pickX, 600, 1e-3); // the whole circle's point opposite its start
    EXPECT_NEAR(render::pickY, 400, 1e-3);
}

TEST_F(ArcDrawing, ZoomedInToThreeAnArcFarOffTheCanvasIsSkipped) {
    // Midpoint (-200, 50); ex = |x0 - xE| + |x0 - Mid x| = 100 + 50 = 150.
    for (float z : {3.0f, 2.9f}) {
        render::zoom = z;
        render::pickX = render::pickY = 7;
        render::gdiPointCount = 77;
        render::viewMode = 1;
        loadSegment(-3, {{-250, 100}, {-200, 50}, {-150, 100}});
        render::drawArc();
        const bool drawn = z < 3.0f;
        EXPECT_EQ(render::gdiPointCount, drawn ? 35 : 77) << z; // 5 + (1 + pi) 70.7 / 10 steps
        EXPECT_NEAR(render::pickX, drawn ? -200.0f : 7.0f, drawn ? 1e-3 : 0) << z;
        EXPECT_NEAR(render::pickY, drawn ? 50.0f : 7.0f, drawn ? 1e-3 : 0) << z;
        EXPECT_EQ(render::handleLineBatch.pointCount, drawn ? 14 : 0) << z;
        render::resetCanvasBatches();
        // The shared pair holds the midpoint either way.
        EXPECT_NEAR(render::arcCentreX, -200, 1e-3);
        EXPECT_NEAR(render::arcCentreY, 50, 1e-3);
    }
}

TEST_F(ArcDrawing, WireFrameShowsTicksRadiusLinesAndTheCentreCross) {
    render::viewMode = 1;
    loadSegment(-3, {{100, 0}, {0, 100}, {-100, 0}});
    render::drawArc();
    const auto& h = render::handleLineBatch;
    ASSERT_EQ(h.pointCount, 14);
    ASSERT_EQ(h.polylineCount, 7);
    // Start tick: the curve continued back by a fortieth of the sweep, pushed out by f.
    const double s = 3.141593, f = 1 + 0.003 * std::tan(s / 4);
    const double qx = 100 * f * std::cos(-s / 40), qy = 100 * f * std::sin(-s / 40);
    const double wx = 100 - qx, wy = 0 - qy;
    EXPECT_EQ(h.points[0].x, roundPixel(qx));
    EXPECT_EQ(h.points[0].y, roundPixel(qy));
    EXPECT_EQ(h.points[1].x, 100);
    EXPECT_EQ(h.points[1].y, 0);
    EXPECT_EQ(h.points[2].x, roundPixel(100 - 3 * wy)); // the bar, about 76.4 .. 123.6
    EXPECT_EQ(h.points[2].y, roundPixel(3 * wx));
    EXPECT_EQ(h.points[3].x, roundPixel(100 + 3 * wy));
    EXPECT_EQ(h.points[3].y, roundPixel(-3 * wx));
    EXPECT_EQ(h.points[2].x, 76);
    EXPECT_EQ(h.points[3].x, 124);
    // End tick at (-100, 0), then the radius lines centre -> end, start, midpoint.
    EXPECT_EQ(h.points[5].x, -100);
    const int32_t radius[][4] = {{0, 0, -100, 0}, {0, 0, 100, 0}, {0, 0, 0, 100}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(h.points[8 + 2 * k].x, radius[k][0]) << k;
        EXPECT_EQ(h.points[8 + 2 * k].y, radius[k][1]) << k;
        EXPECT_EQ(h.points[9 + 2 * k].x, radius[k][2]) << k;
        EXPECT_EQ(h.points[9 + 2 * k].y, radius[k][3]) << k;
    }
    // The centre cross and the mark of point 1 (the last point gets none).
    const auto& m = render::pointMarkBatch;
    ASSERT_EQ(m.pointCount, 8);
    EXPECT_EQ(m.points[0].x, -1);
    EXPECT_EQ(m.points[0].y, -1);
    EXPECT_EQ(m.points[4].x, -1);
    EXPECT_EQ(m.points[4].y, 99);
}

TEST_F(ArcDrawing, WholeTurnsGetNoTicksAndFourPointArcsAHandleInsteadOfRadiusLines) {
    struct Case {
        std::string name;
        std::vector<Row> points;
        int lines, marks;
    };
    const Case cases[] = {
        {"whole circle", {{420, 240}, {220, 240}, {420, 240}}, 3, 8},
        {"half ellipse", {{0, 10}, {5, 15}, {5, 20}, {10, 10}}, 5, 12},
        // The mirrored bulge point lies beyond 10000 pixels: only the centre cross and marks.
        {"far bulge", {{0, 10}, {5, 15}, {5, 20000}, {10, 10}}, 0, 12},
    };
    render::viewMode = 1;
    for (const Case& c : cases) {
        render::resetCanvasBatches();
        loadSegment(-3, c.points);
        render::drawArc();
        EXPECT_EQ(render::handleLineBatch.polylineCount, c.lines) << c.name;
        EXPECT_EQ(render::pointMarkBatch.pointCount, c.marks) << c.name;
    }
    // The ellipse's handle runs from the bulge point to its mirror image through the midpoint.
    render::resetCanvasBatches();
    loadSegment(-3, cases[1].points);
    render::drawArc();
    const auto& h = render::handleLineBatch;
    EXPECT_EQ(h.points[0].x, 5);
    EXPECT_EQ(h.points[0].y, 20);
    EXPECT_EQ(h.points[1].x, 5);
    EXPECT_EQ(h.points[1].y, 10);
}

TEST_F(ArcDrawing, AFullHandleBatchIsDrawnBeforeTheArcAddsToIt) {
    render::viewMode = 1;
    for (int k = 0; k < 241; ++k)
        render::addBatchLine(render::handleLineBatch, {0, 0}, {1, 1});
    ASSERT_EQ(render::handleLineBatch.pointCount, 482);
    loadSegment(-3, {{100, 0}, {0, 100}, {-100, 0}});
    render::drawArc();
    EXPECT_EQ(tekening.polyPolylineCalls, 1);
    EXPECT_EQ(tekening.lastPolyPolylinePoints, 482);
    EXPECT_EQ(render::handleLineBatch.pointCount, 14);
}

TEST_F(ArcDrawing, DirectTracingDrawsItsMarksAtOnceAndPutsThePenBack) {
    render::viewMode = 1;
    render::selectDrawColour(-103); // the arc pen and its handle colour
    const int32_t pen = tekening.penColour;
    ASSERT_EQ(render::handleColour, rgb(40, 40, 40));
    loadSegment(-3, {{420, 240}, {320, 340}, {220, 240}});
    int16_t code = -103;
    render::traceSegment(code);
    EXPECT_EQ(tekening.penColour, pen);
    EXPECT_EQ(render::handleLineBatch.pointCount, 0);
    // The start bar runs across the start from about 396 to 444; nothing else passes (440, 240).
    EXPECT_EQ(tekening.getPixel(440, 240), rgb(40, 40, 40));
    // The radius line from the centre to the midpoint.
    EXPECT_EQ(tekening.getPixel(320, 300), rgb(40, 40, 40));
}

TEST_F(ArcTracing, FivePointsReachingTheArcTracerAreTracedAsABezier) {
    plot::plottingActive = 1;
    loadSegment(-3, {{0, 0}, {3, 0}, {5, 0}, {7, 0}, {10, 0}});
    int16_t code = 20;
    render::traceArcSegment(code);
    EXPECT_EQ(qmtest::recordedPlotterMoves.size(), 86u); // 84 steps
}

} // namespace
