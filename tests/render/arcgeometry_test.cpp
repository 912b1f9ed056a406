// Arc geometry: the circle through three points with its direction, the set-up's sweep and
// midpoint, the curve of a four-point arc, and the guards that keep every case finite.
#include "platform/runtimeerror.h"
#include "render/arcgeometry.h"
#include "render/walkerhelpers.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using qmtest::loadSegment;
using store::Row;

class ArcGeometry : public qmtest::QmTest {};

TEST_F(ArcGeometry, ThreePointArcsGiveTheirCentreDirectionSweepAndMidpoint) {
    struct Case {
        std::string name;
        std::vector<Row> points;
        int16_t direction;
        double cx, cy, centreTolerance;
        double sweep, sweepTolerance;
        double midX, midY, midTolerance;
        int16_t sweepSign;
    };
    const Case cases[] = {
        {"semicircle", {{100, 0}, {0, 100}, {-100, 0}}, 0, 0, 0, 1e-12, 3.141593, 1e-9, 0, 100, 1e-4, 1},
        {"mirrored", {{100, 0}, {0, -100}, {-100, 0}}, 1, 0, 0, 1e-12, -3.141593, 1e-9, 0, -100, 1e-4, -1},
        {"whole circle", {{100, 0}, {-100, 0}, {100, 0}}, 2, 0, 0, 0, -6.283186, 1e-9, -100, 0, 1e-4, -1},
        // The equal components of point 1 minus the chord's middle are nudged apart.
        {"quarter",
         {{100, 0}, {70.7106781f, 70.7106781f}, {0, 100}},
         0,
         0.00017,
         0.00017,
         0.00002,
         1.5708,
         1e-4,
         70.7107,
         70.7107,
         1e-3,
         1},
        // Point 1 on the chord line: the centre 100000 units off the chord's middle.
        {"collinear", {{0, 0}, {30, 0}, {100, 0}}, 1, 49.8, -100000, 0.01, -0.001, 1e-5, 50, 0, 0.02, -1},
        {"chord middle", {{0, 0}, {50, 0}, {100, 0}}, 1, 49.8, -100000, 0.01, -0.001, 1e-5, 50, 0, 0.02, -1},
        // Point 1 on the start: the semicircle over the chord.
        {"point 1 at start", {{0, 0}, {0, 0}, {100, 0}}, 1, 50, 0, 1e-6, -3.141593, 1e-6, 50, 50, 1e-4, -1},
    };
    for (const Case& c : cases) {
        loadSegment(-3, c.points);
        render::arcThroughThreePoints();
        EXPECT_EQ(render::arcDirection, c.direction) << c.name;
        EXPECT_NEAR(render::arcCentreX, c.cx, c.centreTolerance) << c.name;
        EXPECT_NEAR(render::arcCentreY, c.cy, c.centreTolerance) << c.name;
        EXPECT_EQ(render::arcCentreVarX, render::arcCentreX) << c.name;
        EXPECT_EQ(render::arcCentreVarY, render::arcCentreY) << c.name;
        for (size_t i = 0; i < c.points.size(); ++i)
            EXPECT_TRUE(qmtest::sameRow(store::segmentBuf.at(static_cast<int>(i)), c.points[i])) << c.name;

        const render::ArcSetUp a = render::setUpArc();
        EXPECT_NEAR(a.sweep, c.sweep, c.sweepTolerance) << c.name;
        EXPECT_EQ(render::arcSweepSign, c.sweepSign) << c.name;
        EXPECT_NEAR(a.midX, c.midX, c.midTolerance) << c.name;
        EXPECT_NEAR(a.midY, c.midY, c.midTolerance) << c.name;
        // From here on the shared pair holds the midpoint.
        EXPECT_EQ(render::arcCentreX, static_cast<float>(a.midX)) << c.name;
        EXPECT_EQ(render::arcCentreY, static_cast<float>(a.midY)) << c.name;
        // The curve starts on the start and ends on the end, but for the angle the rounded pi
        // leaves out (3.5e-7 of the radius; 0.035 units on the capped circle).
        const render::ArcPoint q0 = render::arcPointAt(a, 0), q1 = render::arcPointAt(a, 1);
        const double endTolerance = 0.001 + 3.6e-7 * std::fabs(a.radius);
        EXPECT_NEAR(q0.x, c.points[0].x, 1e-3) << c.name;
        EXPECT_NEAR(q0.y, c.points[0].y, 1e-3) << c.name;
        EXPECT_NEAR(q1.x, c.points[2].x, endTolerance) << c.name;
        EXPECT_NEAR(q1.y, c.points[2].y, endTolerance) << c.name;
    }
}

TEST_F(ArcGeometry, CentreIsEquallyFarFromStartAndEnd) {
    const std::vector<Row> arcs[] = {
        {{12.5f, -3}, {40, 17.25f}, {77, -9}},
        {{-300, 220}, {-10, 400}, {250, -50}},
        {{0.25f, 0.5f}, {0.5f, 0.75f}, {0.9f, 0.1f}},
    };
    for (const auto& pts : arcs) {
        loadSegment(-3, pts);
        render::arcThroughThreePoints();
        const double cx = render::arcCentreX, cy = render::arcCentreY;
        const double r0 = std::hypot(pts[0].x - cx, pts[0].y - cy);
        const double r1 = std::hypot(pts[1].x - cx, pts[1].y - cy);
        const double r2 = std::hypot(pts[2].x - cx, pts[2].y - cy);
        EXPECT_NEAR(r0, r2, 1e-4 * r0);
        EXPECT_NEAR(r0, r1, 1e-3 * r0); // point 1 was nudged by a ten-thousandth at most
    }
}

TEST_F(ArcGeometry, HalfEllipseFollowsItsBaseArcAndBulge) {
    loadSegment(-3, {{0, 10}, {5, 15}, {5, 20}, {10, 10}});
    render::arcThroughThreePoints();
    EXPECT_EQ(render::arcDirection, 1);
    EXPECT_NEAR(render::arcCentreX, 5, 1e-4);
    EXPECT_NEAR(render::arcCentreY, 10, 1e-4);
    const render::ArcSetUp a = render::setUpArc();
    EXPECT_NEAR(a.sweep, -3.141593, 1e-6);
    EXPECT_NEAR(a.midX, 5, 1e-4);
    EXPECT_NEAR(a.midY, 15, 1e-4);
    EXPECT_NEAR(a.bulgeX, 0, 1e-4);
    EXPECT_NEAR(a.bulgeY, 5, 1e-4);
    for (double t : {0.1, 0.25, 0.5, 0.7, 0.9}) {
        const render::ArcPoint q = render::arcPointAt(a, t);
        EXPECT_NEAR(q.x, 5 - 5 * std::cos(M_PI * t), 1e-4) << t;
        EXPECT_NEAR(q.y, 10 + 10 * std::sin(M_PI * t), 1e-4) << t;
    }
}

TEST_F(ArcGeometry, FivePointBezierIsLeftAlone) {
    render::arcCentreX = 1.5f;
    render::arcCentreY = 2.5f;
    render::arcCentreVarX = 3.5f;
    render::arcDirection = 7;
    loadSegment(-3, {{0, 0}, {10, 0}, {20, 5}, {30, 0}, {40, 0}});
    render::arcThroughThreePoints();
    EXPECT_EQ(render::arcCentreX, 1.5f);
    EXPECT_EQ(render::arcCentreY, 2.5f);
    EXPECT_EQ(render::arcCentreVarX, 3.5f);
    EXPECT_EQ(render::arcDirection, 7);
}

TEST_F(ArcGeometry, CentreOnTheStartsOrEndsXIsMovedAThousandthLeft) {
    // A centre left exactly below the start, and one exactly below the end.
    for (float centreX : {0.0f, 40.0f}) {
        loadSegment(-3, {{0, 10}, {20, 30}, {40, 10}});
        render::arcDirection = 0;
        render::arcCentreX = centreX;
        render::arcCentreY = 10;
        const render::ArcSetUp a = render::setUpArc();
        EXPECT_DOUBLE_EQ(a.cx, centreX - 0.001) << centreX;
        EXPECT_TRUE(std::isfinite(a.startAngle) && std::isfinite(a.radius) && std::isfinite(a.sweep));
    }
    // So far out that a thousandth cannot move it (an arc an import placed far off): the next
    // number below, and an arc whose angles are defined, not an endless loop.
    loadSegment(-3, {{1e20f, 10}, {20, 30}, {40, 10}});
    render::arcCentreX = 1e20f;
    render::arcCentreY = 10;
    const render::ArcSetUp far = render::setUpArc();
    EXPECT_EQ(far.cx, std::nextafter(static_cast<double>(1e20f), 0.0));
    EXPECT_TRUE(std::isfinite(far.startAngle) && std::isfinite(far.radius) && std::isfinite(far.sweep));
    // An infinite centre cannot move: an overflow error, not an endless loop.
    render::arcCentreX = std::numeric_limits<float>::infinity();
    loadSegment(-3, {{std::numeric_limits<float>::infinity(), 10}, {20, 30}, {40, 10}});
    EXPECT_EQ(qmtest::errorNumberOf([] { render::setUpArc(); }), 6);
}

TEST_F(ArcGeometry, ArcPixelsAreTheRoundedPointsOfTheCurve) {
    // Random three- and four-point arcs on and off a canvas, at every step count of the canvas
    // drawing, and arcs whose points fall on exact halves (whole centres and radii, quarter
    // turns): the fast pixels are those of rounding each point.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-3000.0f, 3000.0f);
    std::vector<std::vector<Row>> arcs = {{{100.5f, 0}, {0.5f, 100}, {-99.5f, 0}},
                                          {{0, 10.5f}, {5, 15.5f}, {5, 20.5f}, {10, 10.5f}},
                                          {{200, 200}, {300, 300}, {400, 200}}};
    for (int k = 0; k < 300; ++k) {
        std::vector<Row> a;
        for (int p = 0; p < 3 + k % 2; ++p)
            a.push_back({coordinate(random), coordinate(random)});
        arcs.push_back(a);
    }
    platform::CanvasPoint got[100];
    for (const auto& a : arcs) {
        loadSegment(-3, a);
        render::arcThroughThreePoints();
        const render::ArcSetUp setUp = render::setUpArc();
        for (int n = 2; n <= 100; n += 7) {
            render::arcPixels(setUp, n, got);
            for (int i = 1; i < n; ++i) {
                const render::ArcPoint q = render::arcPointAt(setUp, static_cast<double>(i) / n);
                ASSERT_EQ(got[i - 1].x, static_cast<int32_t>(std::nearbyint(q.x))) << a[0].x << " " << n << " " << i;
                ASSERT_EQ(got[i - 1].y, static_cast<int32_t>(std::nearbyint(q.y))) << a[0].x << " " << n << " " << i;
            }
        }
    }
}

} // namespace
