// Smooth curves: the plotted and captured moves of each span against the curve's rules worked
// out afresh here, the screen points by span length, the cull when zoomed in, long curves in
// several polylines, and curves of the full 301 points.
#include "platform/canvas.h"
#include "plot/cutpathfilter.h"
#include "render/plotmoves.h"
#include "render/canvasbatches.h"
#include "render/pathwalker.h"
#include "render/smoothcurve.h"
#include "shared/view.h"
#include "render/walkerhelpers.h"
#include "store/extents.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using platform::tekening;
using qmtest::ExpectedMove;
using qmtest::loadSegment;
using store::Row;

// ---- the curve's rules, written out on their own

struct Controls {
    double c1x, c1y, c2x, c2y;
};

// The moves of a smooth curve plotted with m steps per span (buffer points, y turned back).
std::vector<ExpectedMove> referenceMoves(const std::vector<Row>& pts, int m) {
    const int n = static_cast<int>(pts.size()) - 1;
    const bool closed = pts[0].x == pts[n].x && pts[0].y == pts[n].y;
    auto P = [&](int i) -> Row {
        if (i == -1) return closed ? pts[n - 1] : pts[0];
        if (i == n + 1) return closed ? pts[1] : pts[n];
        return pts[i];
    };
    float carryX = 0, carryY = 0;
    auto controls = [&](int s) {
        const Row a = P(s - 1), b = P(s), next = P(s + 1);
        const Row z = carryX != 0 ? Row{2 * carryX - a.x, 2 * carryY - a.y} : P(s - 2);
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float ux = a.x - z.x, uy = a.y - z.y, vx = next.x - b.x, vy = next.y - b.y;
        const double len = std::sqrt(double(dx) * dx + double(dy) * dy);
        const double la = std::max(std::sqrt(double(ux) * ux + double(uy) * uy), 0.001);
        const double lb = std::max(std::sqrt(double(vx) * vx + double(vy) * vy), 0.001);
        Controls c{0.175 * (dx + len / la * ux), 0.175 * (dy + len / la * uy), -0.175 * (dx + len / lb * vx),
                   -0.175 * (dy + len / lb * vy)};
        const bool firstOpen = z.x == a.x && z.y == a.y, lastOpen = next.x == b.x && next.y == b.y;
        if (firstOpen && lastOpen) {
            c = {0, 0, 0, 0};
        } else if (firstOpen) {
            c.c1x = 0.6 * (dx + c.c2x);
            c.c1y = 0.6 * (dy + c.c2y);
        } else if (lastOpen) {
            c.c2x = 0.6 * (c.c1x - dx);
            c.c2y = 0.6 * (c.c1y - dy);
        }
        carryX = static_cast<float>(a.x + (dx + 0.75 * (c.c1x + c.c2x)) / 2);
        carryY = static_cast<float>(a.y + (dy + 0.75 * (c.c1y + c.c2y)) / 2);
        return c;
    };
    if (closed)
        for (int s = std::max(1, n - 5); s <= n; ++s)
            controls(s);

    std::vector<ExpectedMove> out;
    const int half = m == 20 ? 10 : 2;
    for (int s = 1; s <= n; ++s) {
        const Row a = P(s - 1), b = P(s);
        const Controls c = controls(s);
        const double dx = b.x - a.x, dy = b.y - a.y;
        out.push_back({"PU", a.x, -a.y});
        out.push_back({"PDD", a.x, -a.y});
        for (int i = 1; i < m; ++i) {
            const double t = double(i) / m, k = 0.75 * std::sin(3.1416 * t);
            const double ex = k * ((1 - t) * c.c1x + t * c.c2x), ey = k * ((1 - t) * c.c1y + t * c.c2y);
            if (i < half) {
                const double f = 1 - std::cos(2.094 * t);
                out.push_back({"PD", a.x + ex + f * dx, -(a.y + ey + f * dy)});
            } else {
                const double f = 1 - std::cos(2.094 * (1 - t));
                out.push_back({"PD", b.x + ex - f * dx, -(b.y + ey - f * dy)});
            }
        }
        out.push_back({"PDD", b.x, -b.y});
    }
    return out;
}

void expectSameMoves(const std::vector<ExpectedMove>& got, const std::vector<ExpectedMove>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].word, want[i].word) << i;
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    }
}

using qmtest::Pixel;
using qmtest::paintedPixels;
using qmtest::roundPixel;

class SmoothCurve : public qmtest::QmTest {
  protected:
    std::vector<ExpectedMove> plot(const std::vector<Row>& pts) {
        qmtest::recordPlotterMoves();
        plot::plottingActive = 1;
        plot::captureMode = 0;
        loadSegment(-1, pts);
        int16_t code = 20;
        render::traceSegment(code);
        return qmtest::recordedMoves();
    }
};

// A closed curve of 301 points (300 spans) round a circle, first point repeated at the end.
std::vector<Row> roundCurve(int points, float r) {
    std::vector<Row> pts;
    for (int i = 0; i < points - 1; ++i) {
        const double a = 6.283185307 * i / (points - 1);
        pts.push_back({static_cast<float>(320 + r * std::cos(a)), static_cast<float>(240 + r * std::sin(a))});
    }
    pts.push_back(pts.front());
    return pts;
}

TEST_F(SmoothCurve, PlottedSpansFollowTheCurveRules) {
    const std::vector<std::vector<Row>> curves = {
        {{0, 0}, {40, 30}, {80, 0}},                                  // open: both end rules
        {{3, -7}, {60.5f, -12}, {61, -80}, {20, -95.25f}, {-4, -40}}, // open, uneven spans
        {{0, 0}, {100, 0}, {100, -100}, {0, -100}, {0, 0}},           // closed, four spans
        {{10, 10}, {50, 5}, {90, 30}, {120, 80}, {100, 130}, {60, 150}, {20, 120}, {5, 70}, {10, 10}}, // closed,
                                                                                                       // 8
    };
    for (const auto& pts : curves)
        expectSameMoves(plot(pts), referenceMoves(pts, 20));
    EXPECT_EQ(plot(curves[2]).size(), 88u);
}

TEST_F(SmoothCurve, OpenCurveEndsUseTheirOwnControlRules) {
    // (0,0) -> (40,30) -> (80,0). First span: Z = A, N - B = (40,-30), L = Lb = 50, so
    // c2 = -0.175 ((40,30) + (40,-30)) = (-14, 0) and c1 = 0.6 (D + c2) = (15.6, 18).
    const auto moves = plot({{0, 0}, {40, 30}, {80, 0}});
    const double t = 0.5, k = 0.75 * std::sin(3.1416 * t), f = 1 - std::cos(2.094 * (1 - t));
    const double x = 40 + k * (0.5 * 15.6 + 0.5 * -14) - f * 40;
    const double y = 30 + k * (0.5 * 18 + 0.5 * 0) - f * 30;
    ASSERT_EQ(moves.size(), 44u);
    EXPECT_NEAR(moves[11].x, x, 1e-6); // step 10 of span 1
    EXPECT_NEAR(moves[11].y, -y, 1e-6);
}

TEST_F(SmoothCurve, TwoPointCurveLiesOnItsChord) {
    const Row a{12.5f, -3}, b{112.5f, -53};
    const auto moves = plot({a, b});
    ASSERT_EQ(moves.size(), 22u);
    for (int i = 1; i < 20; ++i) {
        const double t = i / 20.0;
        const double f = i < 10 ? 1 - std::cos(2.094 * t) : 1 - std::cos(2.094 * (1 - t));
        const Row from = i < 10 ? a : b;
        const double sign = i < 10 ? 1 : -1;
        EXPECT_NEAR(moves[i + 1].x, from.x + sign * f * 100.0, 1e-9) << i;
        EXPECT_NEAR(moves[i + 1].y, -(from.y + sign * f * -50.0), 1e-9) << i;
    }
    EXPECT_EQ(render::smoothCarryX, 62.5f); // the chord's middle
    EXPECT_EQ(render::smoothCarryY, -28.0f);
}

TEST_F(SmoothCurve, OnePointCurveGivesNoMoves) {
    EXPECT_TRUE(plot({{5, 5}}).empty());
    EXPECT_EQ(render::curSpan, 1);
}

TEST_F(SmoothCurve, OnlyBitEqualEndsCloseACurve) {
    for (float endX : {0.0f, 0.0001f}) {
        const std::vector<Row> pts = {{0, 0}, {50, 10}, {60, 60}, {endX, 0}};
        expectSameMoves(plot(pts), referenceMoves(pts, 20));
        const bool closed = endX == 0.0f;
        EXPECT_TRUE(qmtest::sameRow(store::segmentBuf.at(-1), closed ? pts[2] : pts[0])) << endX;
        EXPECT_TRUE(qmtest::sameRow(store::segmentBuf.at(4), closed ? pts[1] : pts[3])) << endX;
    }
}

TEST_F(SmoothCurve, CoincidentPointsNeitherDivideByZeroNorMove) {
    // An open curve with a repeated point, a closed one whose first two points coincide, and
    // neighbours nearer than the shortest length the controls divide by.
    for (const auto& pts : {std::vector<Row>{{0, 0}, {30, 0}, {30, 0}, {60, 20}},
                            std::vector<Row>{{0, 0}, {0, 0}, {40, 0}, {40, 40}, {0, 0}},
                            std::vector<Row>{{0, 0}, {0.0005f, 0}, {40, 0}, {40, 40}}}) {
        const auto moves = plot(pts);
        expectSameMoves(moves, referenceMoves(pts, 20));
        for (const auto& m : moves)
            ASSERT_TRUE(std::isfinite(m.x) && std::isfinite(m.y));
    }
    // The span of length 0 stays on its point.
    const auto moves = plot({{0, 0}, {30, 0}, {30, 0}, {60, 20}});
    for (int i = 22; i < 44; ++i) {
        EXPECT_EQ(moves[i].x, 30.0) << i;
        EXPECT_EQ(moves[i].y, 0.0) << i;
    }
}

TEST_F(SmoothCurve, ExtentsCaptureTakesFourStepsPerSpan) {
    // Away from (0, 0), where the sink's previous point starts.
    const std::vector<Row> pts = {{10, -10}, {110, -10}, {110, -110}, {10, -110}, {10, -10}};
    plot::plottingActive = 1;
    plot::captureMode = 6;
    loadSegment(-1, pts);
    int16_t code = 20;
    render::traceSegment(code);
    // 24 moves: the captures keep neither the "PU" nor the "PDD" that repeats a span's start.
    std::vector<ExpectedMove> kept;
    for (const auto& m : referenceMoves(pts, 4))
        if (m.word != "PU" && (kept.empty() || m.x != kept.back().x || m.y != kept.back().y))
            kept.push_back(m);
    ASSERT_EQ(referenceMoves(pts, 4).size(), 24u);
    ASSERT_EQ(store::captureCount, 17);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(store::captureBuf[i].x, static_cast<float>(kept[i].x)) << i;
        EXPECT_EQ(store::captureBuf[i].y, static_cast<float>(kept[i].y)) << i;
    }
}

TEST_F(SmoothCurve, CurvesOfThe301PointsARowAllowsAreTracedAndDrawn) {
    // The slot after point 300 holds the last span's neighbour.
    for (bool closed : {true, false}) {
        std::vector<Row> pts = roundCurve(301, 200);
        if (!closed) pts.back().x += 1;
        const auto moves = plot(pts);
        EXPECT_EQ(moves.size(), 300u * 22);
        expectSameMoves(moves, referenceMoves(pts, 20));
        EXPECT_TRUE(qmtest::sameRow(store::segmentBuf.at(301), closed ? pts[1] : pts[300]));

        plot::plottingActive = 0;
        platform::resetCanvas();
        render::drawSmoothCurve();
        EXPECT_GT(paintedPixels().size(), 1000u);
    }
    // One point more than a segment can hold is an index error, not a stray write.
    loadSegment(-1, roundCurve(301, 200));
    store::curCount = 301;
    plot::plottingActive = 1;
    qmtest::recordPlotterMoves();
    int16_t code = 20;
    EXPECT_EQ(qmtest::errorNumberOf([&] { render::traceSegment(code); }), 9);
    EXPECT_TRUE(qmtest::recordedPlotterMoves.empty());
}

// ---- the screen

class SmoothCurveScreen : public qmtest::QmTest {};

TEST_F(SmoothCurveScreen, InnerPointsFollowTheSpanLength) {
    struct Case {
        float length;
        int inner;
    };
    for (const Case& c : {Case{7.9f, 0}, Case{14, 1}, Case{79, 4}, Case{199, 9}, Case{200, 19}}) {
        loadSegment(-1, {{100, 100}, {100 + c.length, 100}});
        render::drawSmoothCurve();
        EXPECT_EQ(render::gdiPointCount, c.inner + 2) << c.length;
        EXPECT_EQ(render::gdiPointBuffer[render::gdiPointCount - 1].x,
                  static_cast<int32_t>(std::nearbyint(100 + c.length)))
            << c.length;
    }
    // 79 pixels: five steps, the first two eased out of A, the other two into B, on the chord.
    loadSegment(-1, {{100, 100}, {179, 100}});
    render::drawSmoothCurve();
    for (int i = 1; i <= 4; ++i) {
        const double t = i / 5.0;
        const double x =
            i <= 2 ? 100 + (1 - std::cos(2.094 * t)) * 79 : 179 - (1 - std::cos(2.094 * (1 - t))) * 79;
        EXPECT_EQ(render::gdiPointBuffer[i].x, static_cast<int32_t>(std::nearbyint(x))) << i;
        EXPECT_EQ(render::gdiPointBuffer[i].y, 100);
    }
}

TEST_F(SmoothCurveScreen, DirectDrawingPaintsWhatTheScreenRendererPaints) {
    const std::vector<Row> pts = {{20, 20},  {25, 22},   {36, 25},   {80, 60},
                                  {200, 90}, {480, 300}, {100, 420}, {20, 20}};
    loadSegment(-1, pts);
    render::drawSmoothCurve();
    const auto screen = paintedPixels();
    platform::resetCanvas();
    loadSegment(-1, pts);
    int16_t code = 20;
    render::traceSegment(code);
    EXPECT_EQ(paintedPixels(), screen);
    EXPECT_GT(screen.size(), 500u);
}

TEST_F(SmoothCurveScreen, ZoomedInBeyondTwoSpansFarOffTheCanvasAreLeftOut) {
    // The second span is 7 pixels long with its middle far beyond an edge.
    const std::vector<std::vector<Row>> curves = {
        {{10, 10}, {2000, 10}, {2007, 10}},
        {{600, 10}, {-1400, 10}, {-1407, 10}},
        {{10, 10}, {10, 2000}, {10, 2007}},
        {{10, 470}, {10, -1500}, {10, -1507}},
    };
    for (const auto& pts : curves) {
        for (float z : {2.0f, 2.01f}) {
            render::zoom = z;
            loadSegment(-1, pts);
            render::drawSmoothCurve();
            EXPECT_EQ(render::gdiPointCount, z > 2.0f ? 21 : 22)
                << pts[1].x << "," << pts[1].y << " zoom " << z;
        }
    }
}

TEST_F(SmoothCurveScreen, LongCurvesGoOutInPiecesThatJoin) {
    // Spans of about 310 pixels take 20 points each.
    std::vector<Row> pts;
    for (int i = 0; i < 25; ++i)
        pts.push_back({i % 2 ? 330.0f : 20.0f, 10.0f + 15 * i});
    loadSegment(-1, std::vector<Row>(pts.begin(), pts.end() - 1)); // 24 points: one polyline
    render::drawSmoothCurve();
    EXPECT_EQ(render::gdiPointCount, 1 + 23 * 20);

    platform::resetCanvas();
    loadSegment(-1, pts); // 25 points: the buffer passes 450 after span 23 and starts again there
    render::drawSmoothCurve();
    EXPECT_EQ(render::gdiPointCount, 21);
    EXPECT_EQ(render::gdiPointBuffer[0].x, 330);
    EXPECT_EQ(render::gdiPointBuffer[0].y, 355);
    EXPECT_NE(tekening.getPixel(330, 355), tekening.backColour); // the joint is drawn
}

TEST_F(SmoothCurveScreen, OnePointCurveIsAPolylineOfOnePointAndWireFrameMarksItsPoints) {
    loadSegment(-1, {{5, 5}});
    render::drawSmoothCurve();
    EXPECT_EQ(render::gdiPointCount, 1);

    render::viewMode = 1;
    loadSegment(-1, {{10, 10}, {50, 10}, {90, 30}, {130, 10}, {170, 10}});
    render::drawSmoothCurve();
    EXPECT_EQ(render::pointMarkBatch.pointCount, 3 * 4); // points 1..3; the last gets none
}

} // namespace
