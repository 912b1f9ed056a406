// Turns, corners and smoothing of traced contours: the half-pixel shifts, the diagonal pair
// repair, the staircase rules, the new start of a closed contour, the smoothing passes, the
// hand-off to the fitting, and a contour of more than a thousand corners.
#include "contourhelpers.h"
#include "support/testenv.h"
#include "trace/contourcorners.h"
#include "trace/contourtrace.h"
#include "trace/scanform.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ContourCorners : public qmtest::QmTest {};

// The tables of a run with the contour walked from pixel (100, 100) by the codes: point k on its
// pixel's centre with code k; the last point has code 0. The codes bring it back to its start
// pixel when their moves add up to nothing: then it is closed.
void contourOfCodes(const std::vector<int16_t>& codes) {
    trace::contourPoints.assign(static_cast<size_t>(trace::contourCapacity) + 3, {});
    trace::contourCorners.assign(801, 0);
    int32_t x = 1000, y = 1000;
    for (size_t k = 0; k < codes.size(); ++k) {
        trace::contourPoints[k + 1] = {x, y, codes[k], 0};
        const trace::Step s = trace::stepOf(codes[k]);
        x += 10 * s.dx;
        y += 10 * s.dy;
    }
    trace::contourPoints[codes.size() + 1] = {x, y, 0, 0};
    trace::contourPointCount = static_cast<int32_t>(codes.size()) + 1;
}

std::vector<int16_t> runs(const std::vector<std::pair<int16_t, int32_t>>& codeRuns) {
    std::vector<int16_t> codes;
    for (const auto& [code, length] : codeRuns)
        codes.insert(codes.end(), static_cast<size_t>(length), code);
    return codes;
}

std::vector<int32_t> corners(int32_t cornerCount) {
    return {trace::contourCorners.begin() + 1, trace::contourCorners.begin() + 1 + cornerCount};
}

TEST_F(ContourCorners, SharpTurnsShiftAPointHalfAPixelByItsCode) {
    // By code 0 to 8: the shift for a turn below -1 and for a turn above 1.
    const char* const below[9] = {"", "+y", "+y", "-x", "-x", "-y", "-y", "+x", "+x"};
    const char* const above[9] = {"", "", "-x", "", "-y", "", "+x", "", "+y"};
    for (int16_t turn = -4; turn <= 4; ++turn)
        for (int16_t code = 0; code <= 8; ++code) {
            trace::ContourPoint p{200, 300, code, turn};
            trace::shiftAtSharpTurn(p);
            const std::string shift = turn < -1 ? below[code] : turn > 1 ? above[code] : "";
            const int32_t dx = shift == "+x" ? 5 : shift == "-x" ? -5 : 0;
            const int32_t dy = shift == "+y" ? 5 : shift == "-y" ? -5 : 0;
            EXPECT_EQ(p.x, 200 + dx) << "turn " << turn << ", code " << code;
            EXPECT_EQ(p.y, 300 + dy) << "turn " << turn << ", code " << code;
            EXPECT_EQ(p.turn, turn);
        }
}

TEST_F(ContourCorners, TwoPositiveTurnsAroundADiagonalBecomeOneTurnOfTwo) {
    struct Case {
        const char* what;
        int32_t i, last;
        int16_t code;                 // of point i - 1
        std::vector<int16_t> turns;   // points i - 2 to i + 1
        std::vector<int16_t> after;   // the same after the repair
        int32_t moved;                // the point moved half a pixel (0: none)
    };
    const Case cases[] = {
        {"at point 2", 2, 9, 2, {0, 1, 1, 1}, {0, 0, 2, 1}, 2},
        {"before a straight run", 4, 9, 4, {1, 1, 1, 0}, {1, 0, 2, 0}, 4},
        {"after a straight run", 4, 9, 6, {0, 1, 1, 0}, {0, 2, 0, 0}, 3},
        {"turning on after it", 4, 9, 8, {1, 1, 1, 1}, {1, 2, 0, 1}, 3},
        {"one before the last point", 4, 5, 2, {1, 1, 1, 0}, {1, 2, 0, 0}, 3},
        {"larger turns", 5, 9, 4, {-1, 2, 3, 0}, {-1, 1, 4, 0}, 5},
        {"a straight move between", 4, 9, 3, {1, 1, 1, 0}, {1, 1, 1, 0}, 0},
        {"a turn the other way", 4, 9, 2, {1, -1, 1, 0}, {1, -1, 1, 0}, 0},
        {"no turn at i", 4, 9, 2, {1, 1, 0, 0}, {1, 1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        trace::contourPoints.assign(12, {});
        for (int32_t k = 1; k <= 10; ++k)
            trace::contourPoints[static_cast<size_t>(k)] = {100 * k, 1000 + 7 * k, 1, 0};
        for (int32_t j = 0; j < 4; ++j)
            trace::contourPoints[static_cast<size_t>(c.i - 2 + j)].turn = c.turns[static_cast<size_t>(j)];
        trace::contourPoints[static_cast<size_t>(c.i - 1)].code = c.code;
        const std::vector<trace::ContourPoint> before = trace::contourPoints;
        trace::repairDiagonalPair(c.i, c.last);
        for (int32_t j = 0; j < 4; ++j)
            EXPECT_EQ(trace::contourPoints[static_cast<size_t>(c.i - 2 + j)].turn, c.after[static_cast<size_t>(j)])
                << c.what << ": turn of point " << c.i - 2 + j;
        // Half a pixel along the move one code before the diagonal.
        const trace::Step along = trace::stepOf(c.code - 1);
        for (int32_t k = 1; k <= 10; ++k) {
            const trace::ContourPoint &p = trace::contourPoints[static_cast<size_t>(k)],
                                      &was = before[static_cast<size_t>(k)];
            if (k != c.moved) {
                EXPECT_TRUE(p.x == was.x && p.y == was.y) << c.what << ": point " << k << " stays";
            } else if (k == c.i) {
                const trace::ContourPoint& prev = before[static_cast<size_t>(k - 1)];
                EXPECT_EQ(p.x, prev.x + 5 * along.dx) << c.what << ": point i beside point i - 1";
                EXPECT_EQ(p.y, prev.y + 5 * along.dy) << c.what;
            } else {
                EXPECT_EQ(p.x, was.x + 5 * along.dx) << c.what << ": point i - 1 moves";
                EXPECT_EQ(p.y, was.y + 5 * along.dy) << c.what;
            }
        }
    }
}

TEST_F(ContourCorners, StaircasesAndJogsAreNoCorners) {
    // Turns of points 2 to 6 around j = 4 (points 1 and 7 have no turn), before and after the
    // refinement, for turns towards higher codes; the same negated for the other way.
    struct Case {
        const char* rule;
        std::vector<int16_t> turns, after;
    };
    const Case cases[] = {
        {"A", {0, -1, 2, -1, 0}, {0, 0, 1, 0, 0}},
        {"A on a turn of 3, which stays a corner", {0, -1, 3, -1, 0}, {0, 0, 2, 0, 0}},
        {"B", {0, 1, 2, -2, 0}, {0, -1, 1, 1, 0}},
        {"C1", {-1, 0, 2, -1, 0}, {-1, 1, 1, -1, 0}},
        {"C2", {0, -1, 2, 0, -1}, {0, -1, 1, 1, -1}},
        {"C3", {-1, 0, 2, 0, -1}, {0, 0, 1, 0, 0}},
        {"C4", {0, 1, 2, 0, -2}, {0, 0, 0, 0, 1}},
        {"a neighbour of -3 is not one of -2 (B)", {0, 1, 2, -3, 0}, {0, 1, 2, -3, 0}},
        {"a turn of -3 two on is not one of -2 (C4)", {0, 1, 2, 0, -3}, {0, 1, 2, 0, -3}},
        {"a corner between straight runs", {0, 0, 2, 0, 0}, {0, 0, 2, 0, 0}},
    };
    for (const Case& c : cases)
        for (int sign : {1, -1}) {
            trace::contourPoints.assign(12, {});
            for (int32_t k = 1; k <= 7; ++k)
                trace::contourPoints[static_cast<size_t>(k)].code = 1; // no diagonal pairs
            for (size_t j = 0; j < 5; ++j)
                trace::contourPoints[j + 2].turn = static_cast<int16_t>(sign * c.turns[j]);
            trace::refineCorners(1, 7);
            for (size_t j = 0; j < 5; ++j)
                EXPECT_EQ(trace::contourPoints[j + 2].turn, sign * c.after[j])
                    << c.rule << (sign < 0 ? ", negated" : "") << ": point " << j + 2;
        }
}

TEST_F(ContourCorners, AClosedContourStartsAtItsFirstCorner) {
    // a + b = 15995: a rectangle of 31991 points whose first corner is point 20.
    const auto rectangle = [](int32_t a, int32_t b) { return runs({{1, 19}, {3, b}, {5, a}, {7, b}, {1, a - 19}}); };
    struct Case {
        const char* what;
        std::vector<int16_t> codes;
        int32_t start, count;
        std::vector<int32_t> firstCorners; // the first corners, up to 5
    };
    const Case cases[] = {
        {"a run of seven equal turns at points 1 to 7: after its middle",
         runs({{1, 8}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}, {1, 2}}),
         5,
         85,
         {5, 85}},
        {"a turn of 2 at point 1: no new start", runs({{1, 10}, {3, 10}, {5, 10}, {7, 10}}), 1, 41, {1, 11, 21, 31, 41}},
        {"no corner and no run of seven: no new start",
         runs({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}),
         1,
         17,
         {1, 17}},
        {"the first corner at point 7", runs({{1, 6}, {3, 10}, {5, 10}, {7, 10}, {1, 4}}), 7, 47, {7, 17, 27, 37, 47}},
        {"the first corner past the table: the run's start", rectangle(8000, 7995), 5, 31995, {5, 20}},
        {"neither fits: no new start", rectangle(8000, 7999), 1, 31999, {1, 20}},
    };
    for (const Case& c : cases) {
        contourOfCodes(c.codes);
        const int32_t n = trace::contourPointCount;
        ASSERT_EQ(trace::contourPoints[1].x, trace::contourPoints[static_cast<size_t>(n)].x) << c.what;
        const std::vector<trace::ContourPoint> traced = trace::contourPoints;
        int32_t count = n, cornerCount = 0, start = 0;
        trace::computeTurnsAndCorners(count, cornerCount, start);
        EXPECT_EQ(start, c.start) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        const std::vector<int32_t> found = corners(cornerCount);
        const size_t shown = std::min(found.size(), c.firstCorners.size());
        EXPECT_EQ(std::vector<int32_t>(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(shown)),
                  c.firstCorners)
            << c.what;
        EXPECT_EQ(found.back(), count) << c.what;
        // The points up to the new start follow the old end, in their places.
        for (int32_t j = 1; j <= start; ++j) {
            const trace::ContourPoint& copy = trace::contourPoints[static_cast<size_t>(n - 1 + j)];
            const trace::ContourPoint& was = trace::contourPoints[static_cast<size_t>(j)];
            EXPECT_TRUE(copy.x == was.x && copy.y == was.y && copy.code == was.code && copy.turn == was.turn)
                << c.what << ": point " << j << " copied to " << n - 1 + j;
        }
        if (start == 1) {
            EXPECT_EQ(trace::contourPoints[static_cast<size_t>(n) + 1].x, traced[static_cast<size_t>(n) + 1].x) << c.what;
        }
    }
}

TEST_F(ContourCorners, AnOpenContourRunsFromItsFirstToItsLastPoint) {
    // Right, down, right: corners at both turns and at both ends.
    contourOfCodes(runs({{1, 6}, {3, 6}, {1, 6}}));
    int32_t count = trace::contourPointCount, cornerCount = 0, start = 0;
    trace::computeTurnsAndCorners(count, cornerCount, start);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(count, 19);
    EXPECT_EQ(corners(cornerCount), (std::vector<int32_t>{1, 7, 13, 19}));
    EXPECT_EQ(trace::contourPoints[19].code, 0);
    EXPECT_EQ(trace::contourPoints[1].turn, 1) << "against slot 0, which an open contour leaves at 0";
    EXPECT_EQ(trace::contourPoints[7].turn, 2);
    EXPECT_EQ(trace::contourPoints[13].turn, -2);
    EXPECT_EQ(trace::contourPoints[13].y, 1060 + 5) << "a sharp turn shifts its point half a pixel";
}

TEST_F(ContourCorners, SmoothingMovesInnerPointsTowardsTheirNeighbours) {
    struct Case {
        const char* what;
        int16_t passes;
        float weight;
        std::vector<int32_t> y, after; // of the stretch's points, corner to corner
    };
    const Case cases[] = {
        {"neighbours 10 and 20 away: nearest(7.5) = 8", 1, 0.5f, {10, 0, 20}, {10, 8, 20}},
        {"one pass, from the points as they were", 1, 0.5f, {0, 0, 40, 0, 0}, {0, 10, 20, 10, 0}},
        {"the second pass works on the first's results", 2, 0.5f, {0, 0, 40, 0, 0}, {0, 10, 15, 10, 0}},
        {"strong", 2, 0.6f, {0, 0, 40, 0, 0}, {0, 10, 14, 10, 0}},
        {"the weight is 0.6 in single precision: 0.6 x 2.5 rounds up", 1, 0.6f, {0, 0, 5}, {0, 2, 5}},
        {"adjacent corners: nothing to smooth", 2, 0.5f, {0, 40}, {0, 40}},
    };
    for (const Case& c : cases) {
        const int32_t n = static_cast<int32_t>(c.y.size());
        trace::contourPoints.assign(12, {});
        trace::contourCorners.assign(4, 0);
        // The stretch from point 2 to point n + 1, between points that must stay.
        trace::contourPoints[1] = {-500, -500, 1, 0};
        for (int32_t k = 0; k < n; ++k)
            trace::contourPoints[static_cast<size_t>(k + 2)] = {10 * k, c.y[static_cast<size_t>(k)], 1, 0};
        trace::contourPoints[static_cast<size_t>(n + 2)] = {900, 900, 1, 0};
        trace::contourCorners[2] = 2;
        trace::contourCorners[3] = n + 1;
        trace::smoothingSettings.smoothPasses = c.passes;
        trace::smoothingSettings.smoothWeight = c.weight;
        trace::smoothContour(2);
        for (int32_t k = 0; k < n; ++k) {
            EXPECT_EQ(trace::contourPoints[static_cast<size_t>(k + 2)].y, c.after[static_cast<size_t>(k)])
                << c.what << ": point " << k;
            EXPECT_EQ(trace::contourPoints[static_cast<size_t>(k + 2)].x, 10 * k) << c.what;
        }
        EXPECT_EQ(trace::contourPoints[1].x, -500) << c.what;
        EXPECT_EQ(trace::contourPoints[static_cast<size_t>(n + 2)].x, 900) << c.what;
    }
}

// What the fitting saw of the point before the second corner when it was handed each stretch.
std::vector<int32_t> pointBeforeSecondCorner;

void noteStretch(int32_t stretch) {
    qmtest::recordStretch(stretch);
    pointBeforeSecondCorner.push_back(trace::contourPoints[12].y);
}

TEST_F(ContourCorners, EachStretchIsSmoothedJustBeforeItIsFittedInOrder) {
    // Right, down, right: the turn down at point 13 shifts it, so smoothing moves point 12.
    contourOfCodes(runs({{1, 6}, {3, 6}, {1, 6}}));
    const int32_t y12 = trace::contourPoints[12].y;
    pointBeforeSecondCorner.clear();
    qmtest::recordStretches();
    trace::stretchFitter = noteStretch;
    trace::processContour();
    ASSERT_EQ(qmtest::handedStretches.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        const qmtest::HandedStretch& s = qmtest::handedStretches[static_cast<size_t>(i)];
        EXPECT_EQ(s.stretch, i + 1);
        EXPECT_EQ(s.firstCorner, 1 + 6 * i);
        EXPECT_EQ(s.lastCorner, 7 + 6 * i);
    }
    EXPECT_EQ(pointBeforeSecondCorner[0], y12) << "stretch 2 is not yet smoothed while stretch 1 is fitted";
    EXPECT_NE(pointBeforeSecondCorner[1], y12) << "stretch 2 is smoothed before it is fitted";
    EXPECT_EQ(trace::vectoriseAbort, 0);

    // A stop from the fitting leaves the rest of the contour.
    qmtest::recordStretches();
    qmtest::stopAfterStretches = 2;
    contourOfCodes(runs({{1, 6}, {3, 6}, {1, 6}}));
    trace::processContour();
    EXPECT_EQ(qmtest::handedStretches.size(), 2u);
    EXPECT_EQ(trace::vectoriseAbort, 1);
}

TEST_F(ContourCorners, AContourOfMoreThanAThousandCornersIsProcessedWhole) {
    // A comb of 500 teeth two pixels wide on a bar.
    qmtest::scanOfPicture(2012, 40, [](int32_t x, int32_t y) {
        const bool bar = y >= 26 && y <= 32 && x >= 4 && x < 2008;
        const bool tooth = y >= 8 && y < 26 && x >= 5 && x < 2005 && (x - 5) % 4 < 2;
        return bar || tooth;
    });
    qmtest::recordStretches();
    trace::traceAllContours();
    const std::vector<qmtest::HandedStretch>& s = qmtest::handedStretches;
    ASSERT_GT(s.size(), 1000u);
    // One closed contour: each stretch starts where the one before ended, the last ends where
    // the first started.
    for (size_t i = 1; i < s.size(); ++i)
        ASSERT_EQ(s[i].firstCorner, s[i - 1].lastCorner) << "stretch " << i;
    EXPECT_EQ(s.front().stretch, 1);
    EXPECT_EQ(s.back().stretch, static_cast<int32_t>(s.size()));
    EXPECT_EQ(s.front().points.front().x, s.back().points.back().x);
    EXPECT_EQ(s.front().points.front().y, s.back().points.back().y);
    EXPECT_EQ(trace::vectoriseAbort, 0);
}

} // namespace
