// The fitting of synthetic stretches built straight in contourPoints (no bitmap): which parts
// become straight lines and which curves, where the lines start and end, the knots of the curve
// lists as the fitting builds them, and the laying of a curve's end onto a line.
#include "platform/vbrules.h"
#include "support/testenv.h"
#include "trace/contourtrace.h"
#include "trace/curvelist.h"
#include "trace/stretchfit.h"
#include "vectorhelpers.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class StretchFit : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        qmtest::fitTables();
        rawLists.clear();
        trace::knotPlacer = recordList;
    }

  public:
    // The curve lists as the fitting hands them to the knot placement: entries 1 to n.
    static inline std::vector<std::vector<trace::FittedPoint>> rawLists;
    static void recordList(int32_t n) {
        rawLists.emplace_back(trace::fittedPoints.begin() + 1, trace::fittedPoints.begin() + 1 + n);
        trace::fitSegmentConstants(n);
    }
};

constexpr int32_t s = 1;

int32_t pointX(int32_t k) {
    return 100 * k;
}
int32_t pointY(int32_t k) {
    return 10 * (k % 3);
}

// Stretch 1 from point 1 to point e: the turns given by point, 0 elsewhere, endTurn at e (a
// corner's turn, or 0 as the last point of a contour may have).
void stretchOf(int32_t e, const std::vector<std::pair<int32_t, int16_t>>& turns, int16_t endTurn = 2) {
    for (int32_t k = 0; k <= e + 2; ++k)
        trace::contourPoints[static_cast<size_t>(k)] = {pointX(k), pointY(k), 1, 0};
    for (const auto& [k, t] : turns)
        trace::contourPoints[static_cast<size_t>(k)].turn = t;
    trace::contourPoints[static_cast<size_t>(e)].turn = endTurn;
    trace::contourCorners[1] = s;
    trace::contourCorners[2] = e;
}

// A staircase from s: runs of the lengths between steps (a turn undone at the next point) of
// the signs; the last run ends at the returned end corner.
int32_t staircase(const std::vector<int32_t>& runs, const std::vector<int16_t>& signs, int32_t lastRun,
                  std::vector<int32_t>* marks = nullptr) {
    std::vector<std::pair<int32_t, int16_t>> turns;
    int32_t j = s;
    for (size_t i = 0; i < runs.size(); ++i) {
        j += runs[i] + (i == 0 ? 0 : 1);
        turns.push_back({j, signs[i]});
        turns.push_back({j + 1, static_cast<int16_t>(-signs[i])});
        if (marks != nullptr) marks->push_back(j);
    }
    const int32_t e = j + lastRun + 1;
    stretchOf(e, turns);
    return e;
}

// The figures written, as "L" and "C".
std::string kinds(const std::vector<qmtest::OutputFigure>& figures) {
    std::string k;
    for (const qmtest::OutputFigure& f : figures)
        k += f.type == -2 ? 'L' : 'C';
    return k;
}

store::Row drawn(int32_t k) {
    return {static_cast<float>((pointX(k) + 5) / 10.0), static_cast<float>(-(pointY(k) + 5) / 10.0)};
}

bool same(const store::Row& a, const store::Row& b) {
    return a.x == b.x && a.y == b.y;
}

TEST_F(StretchFit, StraightRunsBecomeLinesAndTheRestCurves) {
    std::vector<int32_t> marks;
    struct Case {
        const char* what;
        std::function<int32_t()> build; // the end corner
        std::string kinds;
        int32_t curveStartsAt; // the second curve list's half-step knot after a line (0: none)
    };
    std::vector<int32_t> runs3(9, 3), same3(10, 3);
    std::vector<int16_t> up(12, 1);
    const Case cases[] = {
        {"no turn, long", [] { stretchOf(40, {}); return 40; }, "L", 0},
        {"no turn, two points", [] { stretchOf(2, {}); return 2; }, "L", 0},
        {"runs of 3, 4, 3, 5 one way", [&] { return staircase({3, 4, 3, 5, 3, 4, 3, 5, 3, 4, 3, 5}, up, 4); }, "L", 0},
        {"a run over twice the shortest",
         [&] {
             marks.clear();
             std::vector<int32_t> r = runs3;
             r.push_back(7);
             r.push_back(3);
             return staircase(r, up, 3, &marks);
         },
         "LC", -8},
        {"a step the other way",
         [&] {
             marks.clear();
             std::vector<int16_t> signs(11, 1);
             signs[10] = -1;
             std::vector<int32_t> r = same3;
             r.push_back(3);
             return staircase(r, signs, 3, &marks);
         },
         "LC", -9},
        {"a straight run of L points", [] { stretchOf(s + 40, {{s + 30, 1}}); return s + 40; }, "C", 0},
        {"a straight run of L + 1 points", [] { stretchOf(s + 41, {{s + 31, 1}}); return s + 41; }, "LC", s + 31},
        {"a straight run to the end corner", [] { stretchOf(s + 43, {{s + 3, 1}}); return s + 43; }, "CL", 0},
    };
    for (const Case& c : cases) {
        startState();
        qmtest::fitTables();
        rawLists.clear();
        trace::knotPlacer = recordList;
        const int32_t e = c.build();
        trace::fitSegments(1);
        const std::vector<qmtest::OutputFigure> figures = qmtest::outputFigures(store::curRow - 1);
        ASSERT_EQ(kinds(figures), c.kinds) << c.what;
        EXPECT_EQ(trace::vectoriseAbort, 0) << c.what;
        // The figures run from the start corner to the end corner, each from where the one
        // before ended.
        EXPECT_TRUE(same(figures.front().points.front(), drawn(s))) << c.what;
        EXPECT_TRUE(same(figures.back().points.back(), drawn(e))) << c.what;
        for (size_t i = 1; i < figures.size(); ++i)
            EXPECT_TRUE(same(figures[i].points.front(), figures[i - 1].points.back())) << c.what << ": figure " << i;
        if (c.curveStartsAt != 0) {
            // A line that stops short of the end corner ends two points before the run's end T,
            // where the next curve list starts: (T - 2, 5), then the exact knot (T, 0).
            const int32_t T = c.curveStartsAt > 0 ? c.curveStartsAt : marks[static_cast<size_t>(-c.curveStartsAt)];
            const std::vector<trace::FittedPoint>& list = rawLists.back();
            ASSERT_GE(list.size(), 4u) << c.what;
            EXPECT_EQ(list[1].x, T - 2) << c.what;
            EXPECT_EQ(list[1].y, 5) << c.what;
            EXPECT_EQ(list[2].x, T) << c.what;
            EXPECT_EQ(list[2].y, 0) << c.what;
        }
    }
}

TEST_F(StretchFit, KnotsAreSpacedByTheRunsBetweenTurns) {
    using Knots = std::vector<std::pair<int32_t, int>>;
    struct Case {
        const char* what;
        int32_t e;
        std::vector<std::pair<int32_t, int16_t>> turns;
        int16_t endTurn;
        Knots knots; // entries 2 to n - 1
    };
    const Case cases[] = {
        // The last point of a contour without a turn: the rest after the last turn gets the
        // end's half-step knot only.
        {"b = 5: no middle knot", s + 15, {{s + 5, 1}}, 0, {{s, 5}, {s + 5, 0}, {s + 14, 5}}},
        {"b = 6: a middle knot at a + 3", s + 16, {{s + 6, 1}}, 0, {{s, 5}, {s + 3, 5}, {s + 6, 0}, {s + 15, 5}}},
        {"b = 23: m = 2, step 7",
         s + 33,
         {{s + 23, -1}},
         0,
         {{s, 5}, {s + 1, 5}, {s + 8, 5}, {s + 15, 5}, {s + 22, 5}, {s + 23, 0}, {s + 32, 5}}},
        {"a long rest: m = 3, step nearest(8.5) = 8",
         s + 40,
         {{s + 4, 1}},
         0,
         {{s, 5}, {s + 4, 0}, {s + 5, 5}, {s + 13, 5}, {s + 21, 5}, {s + 29, 5}, {s + 39, 5}}},
        // A corner closes at e: its exact knot (e, 0) becomes (e - 1, 5).
        {"the end corner's exact knot becomes (e - 1, 5)", s + 10, {{s + 4, 1}}, 2, {{s, 5}, {s + 4, 0}, {s + 7, 5}, {s + 9, 5}}},
    };
    for (const Case& c : cases) {
        startState();
        qmtest::fitTables();
        rawLists.clear();
        trace::knotPlacer = recordList;
        stretchOf(c.e, c.turns, c.endTurn);
        trace::fitSegments(1);
        ASSERT_EQ(rawLists.size(), 1u) << c.what;
        const std::vector<trace::FittedPoint>& list = rawLists[0];
        ASSERT_EQ(list.size(), c.knots.size() + 2) << c.what;
        EXPECT_EQ(list.front().x, pointX(s)) << c.what;
        EXPECT_EQ(list.back().x, pointX(c.e)) << c.what;
        for (size_t i = 0; i < c.knots.size(); ++i) {
            EXPECT_EQ(list[i + 1].x, c.knots[i].first) << c.what << ": knot " << i + 2;
            EXPECT_EQ(list[i + 1].y, c.knots[i].second) << c.what << ": knot " << i + 2;
        }
    }
}

TEST_F(StretchFit, TheKnotsOfALongRestStayInOrderInsideTheStretch) {
    // 30,004 points after the last turn: m = 2728 knots 11 points apart would reach past the end
    // corner; those are left out.
    const int32_t e = s + 4 + 30004;
    stretchOf(e, {{s + 4, 1}}, 0);
    trace::fitSegments(1);
    ASSERT_EQ(rawLists.size(), 1u);
    const std::vector<trace::FittedPoint>& list = rawLists[0];
    ASSERT_GT(list.size(), 2700u);
    double before = s;
    for (size_t i = 1; i + 1 < list.size(); ++i) {
        const double place = list[i].x + list[i].y / 10;
        ASSERT_GT(place, before) << "knot " << i + 1;
        before = place;
    }
    EXPECT_EQ(list[list.size() - 2].x, e - 1);
}

TEST_F(StretchFit, TheEndsOfACurveAreLaidOntoTheLineBesideIt) {
    // Points off any line, so both modes move them.
    const int32_t px[] = {0, 13, 31, 52, 70, 96, 118, 133, 150, 171, 190, 214, 233};
    const int32_t py[] = {0, 7, -4, 19, 3, 28, 11, 40, 22, 57, 35, 61, 49};
    const auto load = [&] {
        for (int32_t k = 0; k <= 12; ++k)
            trace::contourPoints[static_cast<size_t>(k)] = {px[k], py[k], 1, 0};
    };
    const auto nearest = [](double v) { return static_cast<int32_t>(vb::roundHalfEven(v)); };
    struct Case {
        int16_t mode;
        int32_t i, q, b;
    };
    for (const Case c : {Case{1, 5, 12, 9}, Case{1, 4, 11, 13}, Case{2, 6, 1, 11}, Case{2, 2, 10, 17}}) {
        load();
        trace::adjustSegmentEnd(c.mode, c.i, c.q, c.b);
        const bool one = c.mode == 1;
        const int32_t p0 = one ? c.i - 3 : c.i + 2, p1 = one ? c.i - 2 : c.i + 3, other = one ? c.i - 1 : c.i + 1;
        const double ax = (2.0 * px[p0] + px[p1]) / 3, ay = (2.0 * py[p0] + py[p1]) / 3;
        const double dx = (px[c.q] - ax) / c.b, dy = (py[c.q] - ay) / c.b;
        const double f = one ? 2.2 : 1.4;
        const std::string what = "mode " + std::to_string(c.mode) + ", i " + std::to_string(c.i);
        EXPECT_EQ(trace::contourPoints[static_cast<size_t>(c.i)].x, nearest(ax + 3 * dx)) << what;
        EXPECT_EQ(trace::contourPoints[static_cast<size_t>(c.i)].y, nearest(ay + 3 * dy)) << what;
        EXPECT_EQ(trace::contourPoints[static_cast<size_t>(other)].x, nearest(ax + f * dx)) << what;
        EXPECT_EQ(trace::contourPoints[static_cast<size_t>(other)].y, nearest(ay + f * dy)) << what;
        for (int32_t k = 0; k <= 12; ++k)
            if (k != c.i && k != other) {
                EXPECT_EQ(trace::contourPoints[static_cast<size_t>(k)].x, px[k]) << what;
            }
    }
}

TEST_F(StretchFit, AStretchLongerThanTheCurveListIsWrittenWhole) {
    // 30,000 points without a corner, turning every few points one way and then the other: far
    // more knots than the list's 4000 entries.
    const int32_t e = 30000;
    std::vector<std::pair<int32_t, int16_t>> turns;
    for (int32_t k = 4, i = 0; k < e - 2; k += 4, ++i)
        turns.push_back({k, static_cast<int16_t>(i % 2 == 0 ? 1 : -1)});
    stretchOf(e, turns);
    trace::fitSegments(1);
    EXPECT_EQ(trace::vectoriseAbort, 0);
    ASSERT_EQ(rawLists.size(), 1u);
    EXPECT_GT(rawLists[0].size(), 4000u);
    const std::vector<qmtest::OutputFigure> figures = qmtest::outputFigures(store::curRow - 1);
    ASSERT_GT(figures.size(), 20u);
    EXPECT_EQ(kinds(figures), std::string(figures.size(), 'C'));
    EXPECT_TRUE(same(figures.front().points.front(), drawn(s)));
    EXPECT_TRUE(same(figures.back().points.back(), drawn(e)));
    for (size_t i = 1; i < figures.size(); ++i) {
        ASSERT_TRUE(same(figures[i].points.front(), figures[i - 1].points.back())) << "figure " << i;
        ASSERT_LE(figures[i].points.size(), 199u);
    }
}

} // namespace
