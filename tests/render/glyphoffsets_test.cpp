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

TEST_F(CornerSeeds, ArcTurningLeftAtPointTwoIntoALongEdgeGetsSeedsAlongIt) {
    struct Case {
        int16_t type;
        int16_t index;
        int32_t length;
        float turn;
        int seeds;
    };
    const Case cases[] = {
        {-3, 2, 100, 0.5f, 5},  // four along the edge (every 20 pixels) and the corner
        {-3, 2, 50, 0.5f, 1},   // not longer than 50
        {-3, 2, 100, -0.5f, 1}, // a right turn
        {-3, 1, 100, 0.5f, 1},  // another point
        {-2, 2, 100, 0.5f, 1},  // a polyline
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " index " << c.index << " length " << c.length);
        glyphOffsetCount = 0;
        corner(c.type, c.index);
        text::previousEdgeAngle = right - c.turn;
        text::addSegmentOffsetPoints(c.length, c.index, right, 1.0f);
        EXPECT_EQ(glyphOffsetCount, c.seeds);
    }
    // The edge runs right from (50, 50): its seeds lie above it, 20 pixels apart.
    glyphOffsetCount = 0;
    corner(-3, 2);
    text::previousEdgeAngle = right - 0.5f;
    text::addSegmentOffsetPoints(100, 2, right, 1.0f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(glyphOffsetPoints[static_cast<size_t>(k)].x, 70 + 20 * k, 1e-3);
        EXPECT_NEAR(glyphOffsetPoints[static_cast<size_t>(k)].y, 49, 1e-3);
    }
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
