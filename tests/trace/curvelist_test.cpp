// Curve lists in fittedPoints: the knots placed on the contour (moved towards the middle between
// their neighbours), the smoothing passes with their fixed and moving points, the thinning, and
// the turn angle.
#include "platform/vbrules.h"
#include "support/testenv.h"
#include "trace/contourtrace.h"
#include "trace/curvelist.h"
#include "vectorhelpers.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class CurveList : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        qmtest::fitTables();
        // Contour points no three of which lie on a line, so every placement shows.
        for (int32_t k = 0; k <= 60; ++k)
            trace::contourPoints[static_cast<size_t>(k)] = {100 * k, k * k, 1, 0};
    }
};

using trace::FittedPoint;

void loadList(const std::vector<FittedPoint>& entries) {
    for (size_t i = 0; i < entries.size(); ++i)
        trace::putFitted(static_cast<int32_t>(i + 1), entries[i].x, entries[i].y);
}

FittedPoint at(int32_t i) {
    return trace::fittedPoints[static_cast<size_t>(i)];
}

FittedPoint P(int32_t k) {
    const trace::ContourPoint& p = trace::contourPoints[static_cast<size_t>(k)];
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

FittedPoint mid(int32_t k) {
    return {(P(k).x + P(k + 1).x) / 2, (P(k).y + P(k + 1).y) / 2};
}

bool same(const FittedPoint& a, const FittedPoint& b) {
    return a.x == b.x && a.y == b.y;
}

std::string text(const FittedPoint& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

TEST_F(CurveList, KnotsArePlacedOnTheContourTowardsTheMiddleOfTheirNeighbours) {
    const FittedPoint start{1, 2}, end{3, 4};
    struct Case {
        const char* what;
        std::vector<FittedPoint> knots; // entries 2 to n - 1 as (index, tenths)
        std::vector<FittedPoint> placed;
    };
    const Case cases[] = {
        {"evenly spaced knots stay",
         {{10, 5}, {11, 0}, {11, 5}, {12, 0}, {12, 5}},
         {mid(10), P(11), mid(11), P(12), P(12)}},
        // Knot 2's neighbours 1 and 9 points away: span 10, off 4, moved nearest(4 * 0.5) = 2;
        // knot 3 the same backwards.
        {"span 10, off 4 moves 2", {{20, 5}, {29, 5}, {30, 5}}, {mid(22), mid(27), P(30)}},
        {"span 6, off 2 moves nearest(1.4) = 1", {{20, 5}, {25, 5}, {26, 5}}, {mid(21), mid(24), P(26)}},
        {"an off below 1 stays", {{20, 5}, {21, 5}, {23, 5}}, {mid(20), mid(21), P(23)}},
        // An exact knot moves half a point, forward or back, however far off it lies.
        {"an exact knot pulled forward", {{20, 5}, {21, 0}, {30, 5}, {31, 5}}, {mid(20), mid(21), mid(28), P(31)}},
        {"an exact knot pulled back", {{20, 5}, {29, 0}, {30, 0}, {30, 5}}, {mid(22), mid(28), P(30), P(30)}},
        {"the second-last entry lands on its point whatever its tenths", {{40, 5}, {45, 5}}, {mid(41), P(45)}},
    };
    for (const Case& c : cases) {
        std::vector<FittedPoint> list{start};
        list.insert(list.end(), c.knots.begin(), c.knots.end());
        list.push_back(end);
        loadList(list);
        const int32_t n = static_cast<int32_t>(list.size());
        trace::fitSegmentConstants(n);
        EXPECT_TRUE(same(at(1), start)) << c.what;
        EXPECT_TRUE(same(at(n), end)) << c.what;
        for (size_t i = 0; i < c.placed.size(); ++i)
            EXPECT_TRUE(same(at(static_cast<int32_t>(i + 2)), c.placed[i]))
                << c.what << ": entry " << i + 2 << " at " << text(at(static_cast<int32_t>(i + 2))) << ", expected "
                << text(c.placed[i]);
    }
}

TEST_F(CurveList, SmoothingMovesTheInnerPointsAndOnlyAClosedListsEnds) {
    // An open list: its ends stay; a point farther from the point before it than the next one is
    // left alone (entry 3, far out, with entry 4 close to entry 2).
    loadList({{0, 0}, {100, 0}, {1000, 0}, {100, 10}});
    int32_t n = 4;
    trace::fitSegmentCurve(n);
    EXPECT_EQ(n, 4) << "four entries are never thinned";
    EXPECT_TRUE(same(at(1), {0, 0}));
    EXPECT_TRUE(same(at(4), {100, 10}));
    EXPECT_TRUE(same(at(3), {1000, 0})) << text(at(3));
    EXPECT_FALSE(same(at(2), {100, 0})) << "pulled towards the chord's middle";

    // An open arc: every inner point moves, the ends do not.
    std::vector<FittedPoint> arc;
    for (int i = 0; i <= 8; ++i)
        arc.push_back({static_cast<float>(400 * std::cos(i * 0.2)), static_cast<float>(400 * std::sin(i * 0.2) + 3 * (i % 2))});
    loadList(arc);
    n = 9;
    trace::fitSegmentCurve(n);
    EXPECT_TRUE(same(at(1), arc.front()));
    EXPECT_TRUE(same(at(n), arc.back()));

    // A closed list without any pull (curveWeight 0): the closing point becomes the average of
    // itself and its two neighbours, entry 1 the same.
    trace::smoothingSettings.curveWeight = 0;
    const std::vector<FittedPoint> ring = {{0, 0}, {300, 30}, {330, 300}, {30, 330}, {0, 0}};
    loadList(ring);
    n = 5;
    trace::fitSegmentCurve(n);
    const FittedPoint average{(300.0f + 30 + 0) / 3, (30.0f + 330 + 0) / 3};
    EXPECT_TRUE(same(at(5), average)) << text(at(5));
    EXPECT_TRUE(same(at(1), average)) << text(at(1));
    EXPECT_TRUE(same(at(2), ring[1]) && same(at(3), ring[2]) && same(at(4), ring[3]));
}

TEST_F(CurveList, ThinningDropsPointsWhereTheCurveHardlyTurnsNeverTwoNeighbours) {
    // Evenly spaced points on a line (no turn anywhere), and one with a sharp bend at entry 3.
    const auto line = [](int n) {
        std::vector<FittedPoint> l;
        for (int i = 0; i < n; ++i)
            l.push_back({static_cast<float>(50 * i + 7), 20});
        return l;
    };
    struct Case {
        const char* what;
        std::vector<FittedPoint> list;
        std::vector<int> kept; // entry numbers from before
    };
    std::vector<FittedPoint> bent = line(6);
    bent[2] = {107, 120};
    std::vector<FittedPoint> sparse = line(6);
    for (FittedPoint& p : sparse)
        p.x *= 4; // 200 tenths apart: 15 pixels or more
    const Case cases[] = {
        {"4 entries", line(4), {1, 2, 3, 4}},
        {"5 entries", line(5), {1, 2, 3, 4, 5}},
        {"6 entries lose entry 3", line(6), {1, 2, 4, 5, 6}},
        {"8 entries lose 3 and 5, never 4 beside 3", line(8), {1, 2, 4, 6, 7, 8}},
        {"a sharp bend stays", bent, {1, 2, 3, 4, 5, 6}},
        {"points 15 pixels apart stay", sparse, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        loadList(c.list);
        int32_t n = static_cast<int32_t>(c.list.size());
        trace::fitSegmentStep(n);
        ASSERT_EQ(n, static_cast<int32_t>(c.kept.size())) << c.what;
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_TRUE(same(at(static_cast<int32_t>(i + 1)), c.list[static_cast<size_t>(c.kept[i] - 1)])) << c.what << ": entry " << i + 1;
    }
}

TEST_F(CurveList, TheTurnAngleCountsAZeroXDifferenceAsATenThousandthAndWrapsPast1500) {
    const auto nearest = [](double v) { return static_cast<int32_t>(vb::roundHalfEven(v)); };
    struct Case {
        const char* what;
        FittedPoint pv, c, nx;
        int32_t expected;
    };
    const Case cases[] = {
        {"straight on", {0, 0}, {10, 5}, {20, 10}, 0},
        {"up, then right", {0, 0}, {0, 10}, {10, 10}, nearest(573 * (0 - std::atan(10 / 0.0001)))},
        {"all three equal", {5, 5}, {5, 5}, {5, 5}, 0},
        {"steeply down, then steeply up: past 1500", {0, 0}, {1, -1000}, {2, 0},
         nearest(573 * (std::atan(1000.0) - std::atan(-1000.0))) - 1800},
        {"steeply up, then steeply down: below -1500", {0, 0}, {1, 1000}, {2, 0},
         nearest(573 * (std::atan(-1000.0) - std::atan(1000.0))) + 1800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trace::turnAngle(c.pv, c.c, c.nx), c.expected) << c.what;
    EXPECT_EQ(cases[1].expected, -900);
}

} // namespace
