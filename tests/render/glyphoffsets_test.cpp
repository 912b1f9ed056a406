// Corner seeds: where addSegmentOffsetPoints lays the seed between two edges, when it lays none,
// the seeds along a long arc edge and the limit of 500 seeds.
#include "render/walkerhelpers.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"
#include "render/glyphoffsets.h"

#include <cmath>
#include <vector>

namespace {

using text::glyphOffsetCount;
using text::glyphOffsetPoints;

// Bearings on the canvas (y down), from +y toward +x, as the edge code measures them.
constexpr float down = 0.0f;
constexpr float right = 1.5707965f;
constexpr float up = 3.141593f;
constexpr float left = -1.5707965f;

class CornerSeeds : public qmtest::QmTest {
  protected:
    // A segment whose point index is (50, 50); the others lie elsewhere.
    static void corner(int16_t type, int16_t index) {
        std::vector<store::Row> points(6, store::Row{0, 0});
        points[static_cast<size_t>(index)] = {50, 50};
        qmtest::loadSegment(type, points);
    }
};

TEST_F(CornerSeeds, StraightEdgeGetsItsSeedOnePixelToTheLeftAsSeen) {
    struct Case {
        float bearing;
        float x, y;
    };
    // Seen on the screen, the left hand of someone walking right points up, and so on round.
    const Case cases[] = {{right, 50, 49}, {down, 51, 50}, {left, 50, 51}, {up, 49, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        glyphOffsetCount = 0;
        corner(-2, 1);
        text::previousEdgeAngle = c.bearing;
        text::addSegmentOffsetPoints(40, 1, c.bearing, 1.3f);
        ASSERT_EQ(glyphOffsetCount, 1);
        EXPECT_NEAR(glyphOffsetPoints[0].x, c.x, 0.002);
        EXPECT_NEAR(glyphOffsetPoints[0].y, c.y, 0.002);
    }
}

TEST_F(CornerSeeds, CornerSeedLiesOnTheBisectorInsideTheTurn) {
    // Walking right along the bottom of a square drawn anticlockwise as seen, then up its right
    // side: the inside of the corner lies up and to the left.
    corner(-2, 2);
    text::previousEdgeAngle = right;
    text::addSegmentOffsetPoints(40, 2, up, 1.3f);
    ASSERT_EQ(glyphOffsetCount, 1);
    const double b = right - 1.57 + (up - right) / 2;
    EXPECT_NEAR(glyphOffsetPoints[0].x, 50 - 1.3 * std::sin(b), 1e-4);
    EXPECT_NEAR(glyphOffsetPoints[0].y, 50 - 1.3 * std::cos(b), 1e-4);
    EXPECT_LT(glyphOffsetPoints[0].x, 50);
    EXPECT_LT(glyphOffsetPoints[0].y, 50);
    // A small size moves the seed less than a pixel.
    text::addSegmentOffsetPoints(40, 2, up, 0.5f);
    EXPECT_NEAR(glyphOffsetPoints[1].x, 50 - 0.5 * std::sin(b), 1e-4);
}

TEST_F(CornerSeeds, SharpLeftTurnsGetNoSeedAndCurvesAllowMore) {
    struct Case {
        int16_t type;
        int16_t index;
        float turn;
        int seeds;
    };
    const Case cases[] = {
        {-2, 1, 1.7f, 1}, {-2, 1, 1.8f, 0}, {-2, 1, 3.0f, 0}, {-2, 1, -3.0f, 1}, // a right turn always
        {-4, 2, 2.5f, 1}, {-4, 2, 2.8f, 0}, {-3, 3, 2.5f, 1}, {-4, 1, 2.5f, 0},  // from point 2 on
        {-1, 2, 2.5f, 0},                                                        // not a curve code
        {-2, 1, 4.0f, 1}, // more than half a turn is the same as 4 - 2 pi to the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " index " << c.index << " turn " << c.turn);
        glyphOffsetCount = 0;
        corner(c.type, c.index);
        text::previousEdgeAngle = 0.5f;
        text::addSegmentOffsetPoints(10, c.index, 0.5f + c.turn, 1.0f);
        EXPECT_EQ(glyphOffsetCount, c.seeds);
    }
}

// An arc or Bezier turning left at its point 2 into an edge longer than 50 pixels gets seeds
// every 20 pixels or so along its first edge (point 0 to 2) and, where the second edge (point 2
// to the last) is at least 50 pixels, along that one too, before its corner seed; each seed a
// pixel to the left of its edge. Edge lengths are |dx| + |dy|.
TEST_F(CornerSeeds, ArcTurningLeftAtPointTwoIntoALongEdgeGetsSeedsAlongIt) {
    constexpr float upRight = 2.3561945f;   // (1, -1) on the canvas
    constexpr float downRight = 0.7853982f; // (1, 1)
    struct Case {
        const char* what;
        int16_t type;
        std::vector<store::Row> points;
        int16_t index;
        float angle; // of the edge leaving point index
        int seeds;
    };
    const Case cases[] = {
        {"Bezier", -3, {{0, 0}, {30, 0}, {100, 0}, {150, -50}, {200, -100}}, 2, upRight, 4 + 9 + 1},
        {"arc of four points", -3, {{0, 0}, {50, -10}, {100, 0}, {200, -100}}, 2, upRight, 4 + 9 + 1},
        // The last point is point 2 itself: the first edge only.
        {"arc of three points", -3, {{0, 0}, {50, -10}, {100, 0}}, 2, up, 4 + 1},
        {"Bezier with a short second edge", -3, {{0, 0}, {30, 0}, {100, 0}, {110, -10}, {125, -25}}, 2, upRight, 1},
        {"Bezier turning right", -3, {{0, 0}, {30, 0}, {100, 0}, {150, 50}, {200, 100}}, 2, downRight, 1},
        {"polyline", -2, {{0, 0}, {50, 0}, {100, 0}, {200, -100}}, 2, upRight, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glyphOffsetCount = 0;
        qmtest::loadSegment(c.type, c.points);
        const store::Row& corner = c.points[static_cast<size_t>(c.index)];
        const store::Row& last = c.points.back();
        const auto length = static_cast<int32_t>(std::fabs(last.x - corner.x) + std::fabs(last.y - corner.y));
        text::previousEdgeAngle = right;
        text::addSegmentOffsetPoints(c.type == -3 && c.points.size() == 3 ? 100 : length, c.index, c.angle, 1.0f);
        EXPECT_EQ(glyphOffsetCount, c.seeds);
    }

    // The Bezier's seeds: above its first edge, then left of its second (up and to the left of
    // a walk up to the right), then the corner's.
    glyphOffsetCount = 0;
    qmtest::loadSegment(-3, cases[0].points);
    text::previousEdgeAngle = right;
    text::addSegmentOffsetPoints(200, 2, upRight, 1.0f);
    ASSERT_EQ(glyphOffsetCount, 14);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NEAR(glyphOffsetPoints[static_cast<size_t>(k - 1)].x, 20 * k, 1e-3) << k;
        EXPECT_NEAR(glyphOffsetPoints[static_cast<size_t>(k - 1)].y, -1, 1e-3) << k;
    }
    for (int k = 1; k <= 9; ++k) {
        EXPECT_NEAR(glyphOffsetPoints[static_cast<size_t>(3 + k)].x, 100 + 10 * k - std::sqrt(0.5), 1e-3) << k;
        EXPECT_NEAR(glyphOffsetPoints[static_cast<size_t>(3 + k)].y, -10 * k - std::sqrt(0.5), 1e-3) << k;
    }
    EXPECT_LT(glyphOffsetPoints[13].y, 0); // the corner's seed inside the turn
}

TEST_F(CornerSeeds, NoMoreThan500SeedsAreKept) {
    corner(-2, 1);
    text::previousEdgeAngle = right;
    glyphOffsetCount = 499;
    text::addSegmentOffsetPoints(40, 1, right, 1.0f);
    EXPECT_EQ(glyphOffsetCount, 500);
    text::addSegmentOffsetPoints(40, 1, right, 1.0f);
    EXPECT_EQ(glyphOffsetCount, 500);
}

} // namespace
