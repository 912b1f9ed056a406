// The two direction functions: bearings from +y toward +x, with the plot engine's rounded pi.
#include "render/movedirection.h"
#include "support/testenv.h"

#include <cmath>

namespace {

// A move from (x1, y1) to (x2, y2) and the bearing expected from each function. The two differ
// only where the signed one would pass half a turn: for -x, 4.7123895 is -1.5707965 plus twice
// 3.141593.
struct DirectionCase {
    float x1, y1, x2, y2;
    float full;    // directionAngle
    float signed_; // directionAngleSigned
};

class MoveDirection : public qmtest::QmTest {};

TEST_F(MoveDirection, BearingsOfTheMainDirectionsAndTheStandStill) {
    const float pi = 3.141593f;
    const DirectionCase cases[] = {
        {5, 5, 5, 5, 0.0f, 0.0f},                  // length 0
        {0, 0, 3, 0, 1.5707965f, 1.5707965f},      // +x
        {0, 0, -3, 0, 4.7123895f, -1.5707965f},    // -x
        {0, 0, 0, 2, 0.0f, 0.0f},                  // +y
        {0, 0, 0, -2, pi, pi},                     // straight down
        {1, 1, 2, 2, 0.78539819f, 0.78539819f},    // up and right
        {0, 0, -1, 1, -0.78539819f, -0.78539819f}, // up and left: negative from both
        {0, 0, 1, -1, static_cast<float>(-0.7853981633974483 + 3.141593),
         static_cast<float>(-0.7853981633974483 + 3.141593)},
        {0, 0, -1, -1, static_cast<float>(0.7853981633974483 + 3.141593),
         static_cast<float>(0.7853981633974483 - 3.141593)},
    };
    for (const DirectionCase& c : cases) {
        // 99 lies outside both ranges, so a function that left its result unwritten, for instance
        // at length 0, would fail.
        float full = 99.0f, sgn = 99.0f;
        plot::directionAngle(c.x1, c.y1, c.x2, c.y2, full);
        plot::directionAngleSigned(c.x1, c.y1, c.x2, c.y2, sgn);
        EXPECT_FLOAT_EQ(full, c.full) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        EXPECT_FLOAT_EQ(sgn, c.signed_) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

TEST_F(MoveDirection, RangesHoldAllRoundTheCircle) {
    // Steps of 7 degrees meet no axis except +y at 0; the table above covers the others. Sine
    // gives x and cosine y because bearings start at +y.
    for (int deg = 0; deg < 360; deg += 7) {
        const double r = deg * 3.14159265358979 / 180.0;
        float full = 0, sgn = 0;
        plot::directionAngle(0, 0, static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r)), full);
        plot::directionAngleSigned(0, 0, static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r)),
                                   sgn);
        // The lower bound is open and the upper one closed: a move up and left stays negative, but
        // exactly -x gives three quarters of a turn.
        EXPECT_GT(full, -1.5707965f);
        EXPECT_LE(full, 4.7123895f);
        EXPECT_GE(sgn, -3.141593f);
        EXPECT_LE(sgn, 3.141593f);
        // Both name the same bearing.
        EXPECT_NEAR(std::remainder(static_cast<double>(full) - sgn, 2 * 3.141593), 0.0, 1e-5) << deg;
    }
}

} // namespace
