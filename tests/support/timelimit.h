// Work that may hang (a damaged file, a loop on huge numbers) runs in a copy of the test process
// with a time limit: a hang kills the copy and fails the one check, not the whole test run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>

namespace qmtest {

// How long an outside program a test runs (a checking tool, a probe of the program on a screen)
// may take before it counts as hung. A run that takes seconds alone can take minutes on a machine
// busy with twice as many tests as cores; the limit only tells a hung run from a slow one.
constexpr int outsideProgramLimitMs = 600000;

struct TimedResult {
    bool finished = false;   // false: stopped at a limit
    int exitCode = -1;       // what the work returned (or 99 when it threw)
    double cpuSeconds = 0.0; // processor time the copy used
    std::string report;      // what the work wrote into its report
};

// Runs work in a child made by fork(), which shares nothing with this process after the fork.
// The limit is on the processor time the child uses (whole seconds), so a machine busy with
// other tests does not turn quick work into a failure; work that waits instead of computing is
// stopped after ten times the limit on the clock. The work may write a short text into report;
// it returns its exit code.
TimedResult runWithTimeLimit(int limitSeconds, const std::function<int(std::string& report)>& work);

// Runs count cases in batches of ten, each batch through run(first, last) (a runWithTimeLimit of
// its own): every batch must end with exit code 0; a batch stopped at its limit is run again one
// case at a time, so the check names the case (name(i)) that does not end.
inline void runInTimedBatches(size_t count, const std::function<TimedResult(size_t first, size_t last)>& run,
                              const std::function<std::string(size_t)>& name) {
    constexpr size_t batch = 10;
    for (size_t first = 0; first < count; first += batch) {
        const size_t last = std::min(count, first + batch);
        const TimedResult r = run(first, last);
        EXPECT_EQ(r.exitCode, 0) << r.report;
        if (r.finished) continue;
        for (size_t i = first; i < last; ++i) EXPECT_TRUE(run(i, i + 1).finished) << name(i) << " did not end";
    }
}

} // namespace qmtest
