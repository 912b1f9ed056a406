// Work that may hang (a damaged file, a loop on huge numbers) runs in a copy of the test process
// with a time limit: a hang kills the copy and fails the one check, not the whole test run.
#pragma once

#include <functional>
#include <string>

namespace qmtest {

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

} // namespace qmtest
