// Hostile stretches built straight in the vectoriser's tables, as outside pictures could make
// them and worse: 30,000-point zig-zags, turns of 4 everywhere, all points on one spot (chords and
// x differences of 0), coordinates at the limits of the table's fields, random turns between
// random corners, and a stretch at the table's end. Each is fitted stretch by stretch in a copy
// of the test with a time limit, under the sanitizers: no index outside a table (every table
// access is checked and none may fail), no row written that is not a finite number, no hang.
#include "platform/runtimeerror.h"
#include "support/testenv.h"
#include "support/timelimit.h"
#include "trace/contourtrace.h"
#include "trace/stretchfit.h"
#include "vectorhelpers.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Each case fills the contour points and picks corner indices, then fits the stretches between
// neighbouring corners one after another and checks the rows that reach the drawing. The tables
// are sized before a case's builder runs, because the builder writes straight into them. The
// result travels as an exit code with a short report, and the parent process turns these into test
// expectations, so one hanging or failing case does not stop the rest.
class VectorFitFuzz : public qmtest::QmTest {};

constexpr int32_t big = std::numeric_limits<int32_t>::max(), small = std::numeric_limits<int32_t>::min();

// Neighbouring stretches share a corner, so five corners give four stretches.
struct Stretches {
    std::vector<int32_t> corners; // ascending contour indices
};

// Points first..last from the functions of k.
void fillPoints(int32_t first, int32_t last, const std::function<trace::ContourPoint(int32_t)>& at) {
    // Both ends are included. The table holds contourCapacity + 3 entries, so last may be at most
    // contourCapacity + 2.
    for (int32_t k = first; k <= last; ++k)
        trace::contourPoints[static_cast<size_t>(k)] = at(k);
}

TEST_F(VectorFitFuzz, HostileStretchesAreFittedInsideTheTablesIntoFiniteRows) {
    struct Case {
        const char* what;
        // Index from 0 to 3 into the threshold and spacing arrays below.
        int16_t straightOption;
        std::function<Stretches(std::mt19937&)> build;
    };
    const auto pointsAndCorners = [](int32_t n, std::function<trace::ContourPoint(int32_t)> at, std::vector<int32_t> corners) {
        // Filling 0 to n + 2 gives the entries just outside corners 1 and n hostile values too,
        // rather than the zeros left by fitTables.
        fillPoints(0, n + 2, at);
        return Stretches{std::move(corners)};
    };
    const int32_t n = 30000;
    const Case cases[] = {
        {"a 30,000-point zig-zag of steps", 2,
         [&](std::mt19937&) {
             return pointsAndCorners(n, [](int32_t k) { return trace::ContourPoint{10 * k, 10 * (k % 2), 1, static_cast<int16_t>(k % 2 ? 1 : -1)}; },
                                     {1, n});
         }},
        {"a 30,000-point zig-zag of real turns", 3,
         [&](std::mt19937&) {
             return pointsAndCorners(n, [](int32_t k) {
                 // Heights change every second point: (0,0), (10,0), (20,10), (30,10), (40,0),
                 // with turns 1, 0, -1, 0, 1.
                 const int16_t t[4] = {1, 0, -1, 0};
                 return trace::ContourPoint{10 * k, 10 * ((k / 2) % 2), 1, t[k % 4]};
             }, {1, n});
         }},
        {"turns of 4 everywhere", 2,
         [&](std::mt19937&) { return pointsAndCorners(n, [](int32_t k) { return trace::ContourPoint{7 * k, 3 * k, 1, 4}; }, {1, n}); }},
        {"turns of 4 and -4 in turn", 0,
         [&](std::mt19937&) {
             return pointsAndCorners(n, [](int32_t k) { return trace::ContourPoint{7 * k, 3 * k, 1, static_cast<int16_t>(k % 2 ? 4 : -4)}; },
                                     {1, n});
         }},
        {"all points on one spot", 2,
         [&](std::mt19937& r) {
             // Corners 5000 and 5001 bound a stretch of just two points, which also coincide.
             return pointsAndCorners(n, [&](int32_t) { return trace::ContourPoint{50, 50, 1, static_cast<int16_t>(static_cast<int>(r() % 3) - 1)}; },
                                     {1, 5000, 5001, 20000, n});
         }},
        {"coordinates at the fields' limits", 1,
         [&](std::mt19937& r) {
             return pointsAndCorners(n, [&](int32_t k) {
                 // Neighbours lie as far apart as int32_t allows: x goes from big at k = 0 to
                 // small at k = 1, a difference of 4294967295 that does not fit the type.
                 const int32_t v = k % 3 == 0 ? big : k % 3 == 1 ? small : 0;
                 return trace::ContourPoint{v, k % 2 ? big : small, 1, static_cast<int16_t>(static_cast<int>(r() % 5) - 2)};
             }, {1, 1000, n});
         }},
        {"long straight runs between steps and turns", 2,
         [&](std::mt19937& r) {
             std::vector<int16_t> turns(static_cast<size_t>(n + 3), 0);
             for (int32_t k = 2; k < n;) {
                 k += static_cast<int32_t>(r() % 200) + 1;
                 // Stopping here keeps k + 1 below n, so the turn at the end corner stays 0.
                 if (k >= n - 1) break;
                 const int16_t s = r() % 2 ? 1 : -1;
                 turns[static_cast<size_t>(k)] = s;
                 // Half the time the opposite turn follows at once, making a step; otherwise the
                 // turn stands alone.
                 if (r() % 2) turns[static_cast<size_t>(k + 1)] = static_cast<int16_t>(-s);
             }
             return pointsAndCorners(n, [&](int32_t k) {
                 return trace::ContourPoint{10 * k, static_cast<int32_t>(r() % 30), 1, turns[static_cast<size_t>(k)]};
             }, {1, n});
         }},
        {"random turns between random corners", 3,
         [&](std::mt19937& r) {
             std::vector<int32_t> corners{1};
             // The last corner drawn is at most n - 301 + 300 = n - 1, so adding n keeps the list
             // strictly ascending.
             while (corners.back() < n - 300)
                 corners.push_back(corners.back() + 1 + static_cast<int32_t>(r() % 300));
             corners.push_back(n);
             return pointsAndCorners(n, [&](int32_t) {
                 return trace::ContourPoint{static_cast<int32_t>(r() % 20000), static_cast<int32_t>(r() % 20000), 1,
                                            static_cast<int16_t>(static_cast<int>(r() % 9) - 4)};
             }, corners);
         }},
        {"a stretch at the table's end", 2,
         [&](std::mt19937& r) {
             const int32_t last = trace::contourCapacity;
             // last + 2 is the final entry of the table.
             fillPoints(0, last + 2, [&](int32_t k) {
                 return trace::ContourPoint{10 * k, static_cast<int32_t>(r() % 50), 1, static_cast<int16_t>(static_cast<int>(r() % 3) - 1)};
             });
             return Stretches{{last - 400, last - 3, last}};
         }},
    };
    for (const Case& c : cases) {
        const qmtest::TimedResult result = qmtest::runWithTimeLimit(30, [&](std::string& report) {
            qmtest::fitTables();
            const int16_t option = c.straightOption;
            // Option 2, for example, selects threshold 30 and spacing 22.
            const int16_t thresholds[4] = {100, 60, 30, 10}, spacings[4] = {22, 22, 22, 14};
            trace::straightThreshold = thresholds[option];
            trace::knotSpacing = spacings[option];
            // A fixed seed for each case makes its input the same on every run, whatever cases ran
            // before.
            std::mt19937 random(89);
            const Stretches st = c.build(random);
            // Corner numbers start at 1, so slot 0 stays unused.
            for (size_t i = 0; i < st.corners.size(); ++i)
                trace::contourCorners.at(i + 1) = st.corners[i];
            try {
                // Corners {1, n} give the single call fitSegments(1). An abort ends the loop
                // without failing the case, and the rows written so far are still checked.
                for (int32_t k = 1; k + 1 <= static_cast<int32_t>(st.corners.size()) && trace::vectoriseAbort == 0; ++k)
                    trace::fitSegments(k);
            } catch (const platform::RuntimeError& e) {
                report = "error " + std::to_string(e.number());
                return 1;
            }
            // curRow is the next free row, so it is excluded here and the last row passed below is
            // curRow - 1.
            for (int32_t r = store::firstFigureRow; r < store::curRow; ++r) {
                const store::Row& row = store::drawingRows[static_cast<size_t>(r)];
                if (!std::isfinite(row.x) || !std::isfinite(row.y)) {
                    report = "row " + std::to_string(r) + " is not finite";
                    return 2;
                }
            }
            const std::vector<qmtest::OutputFigure> figures = qmtest::outputFigures(store::curRow - 1);
            report = std::to_string(figures.size()) + " figures, " + std::to_string(trace::fittedPoints.size()) +
                     " list slots";
            // Code 3 keeps a fit that wrote no figure from passing merely because there were no
            // rows to reject.
            return figures.empty() ? 3 : 0;
        });
        std::printf("%s: %s\n", c.what, result.report.c_str());
        EXPECT_TRUE(result.finished) << c.what << " did not end";
        EXPECT_EQ(result.exitCode, 0) << c.what << ": " << result.report;
    }
}

} // namespace
