// The circle of a text on an arc: the radius that belongs to a round, from a stored record or
// from the working record, and the start angle and sweep over which the glyphs are laid.
#include "support/testenv.h"
#include "text/textarc.h"
#include "text/textengine.h"
#include "render/textfigures.h"
#include "store/textlines.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979;

// A straight baseline of length 100 from (10, 20) at rotation 0.
text::TextLineRecord lineOfLength100() {
    text::TextLineRecord t;
    t.text = "ARC";
    t.height = 12;
    t.widthPercent = 100;
    t.origin = t.baseStart = {10, 20};
    t.baseEnd = {110, 20};
    return t;
}

class TextArc : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        text::rotationSin = 0;
        text::rotationCos = 1;
        text::textLineAt(1) = lineOfLength100();
    }
};

TEST_F(TextArc, TheRadiusOfARound) {
    // Below 30 degrees: from the end to the centre of the circle through the ends and the middle
    // pushed off the chord by round x 100 / 450.
    const double push = 20 * 100 / 120.0 / 3.75;
    const double k = (push * push - 50 * 50) / (2 * push);
    struct Case {
        float round;
        double radius;
    };
    for (const Case& c : {Case{0, 0}, Case{20, std::hypot(50, k)}, Case{-20, std::hypot(50, k)},
                          Case{60, 100 * 3 / pi}, Case{-180, 100 / pi}, Case{360, 100 / (2 * pi)}}) {
        float radius = -1;
        text::radiusFromRound(1, 1, c.round, radius);
        EXPECT_NEAR(radius, c.radius, 1e-3 * (1 + c.radius)) << c.round;
    }
}

TEST_F(TextArc, SourceOneReadsTheRecordOthersTheWorkingRecord) {
    text::currentTextLine = lineOfLength100();
    text::currentTextLine.baseEnd = {210, 20}; // twice as long
    text::currentTextLine.round = 60;
    float fromRecord = 0, fromWorking = 0;
    text::radiusFromRound(1, 1, 60, fromRecord);
    text::radiusFromRound(2, 1, 180, fromWorking); // the working record's round, not 180
    EXPECT_NEAR(fromRecord, 300 / pi, 1e-3);
    EXPECT_NEAR(fromWorking, 600 / pi, 1e-3);
    text::currentTextLine.round = 0;
    text::radiusFromRound(0, 99, 60, fromWorking); // no record is read
    EXPECT_EQ(fromWorking, 0);
}

TEST_F(TextArc, StartAngleSweepAndCentre) {
    struct Case {
        float round, widthPercent;
        double start, sweep;
    };
    for (const Case& c : {Case{45, 100, pi / 2 - pi / 8, pi / 4}, Case{-45, 100, -(pi / 2 - pi / 8), -pi / 4},
                          Case{45, -100, pi / 2 + pi / 8, pi / 4}, Case{360, 100, -pi / 2, 2 * pi}}) {
        text::currentTextLine = lineOfLength100();
        text::currentTextLine.round = c.round;
        text::currentTextLine.widthPercent = c.widthPercent;
        text::computeArcGeometry();
        EXPECT_NEAR(text::textArcStartAngle, c.start, 1e-5) << c.round;
        EXPECT_NEAR(text::textArcSweep, c.sweep, 1e-5) << c.round;
        EXPECT_NEAR(text::textArcRadius, std::fabs(100 / c.round * 360 / pi / 2), 1e-3);
        // The centre lies below a baseline bowing upward; for a downward bow above it, moved up
        // by the height so that the letters stand inside the circle.
        EXPECT_NEAR(text::textArcCentreX, 60, 1e-3) << c.round;
        if (c.round == 45) {
            EXPECT_LT(text::textArcCentreY, 20);
        }
        if (c.round == -45) {
            EXPECT_GT(text::textArcCentreY, 20 + 12);
        }
    }
}

TEST_F(TextArc, AStraightLineLeavesTheArcAlone) {
    text::textArcRadius = 7;
    text::currentTextLine = lineOfLength100();
    text::computeArcGeometry();
    EXPECT_EQ(text::textArcRadius, 7);
}

} // namespace
