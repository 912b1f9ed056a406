// Tests that need a real display run part of their work in a copy of the test program started
// on that display: the copy runs the probe named in QM_CHILD_PROBE instead of the tests and
// reports on its standard output.
#pragma once

#include <string>

namespace qmtest {

// Runs the named probe in this process (its QApplication is already on the probe's display)
// and returns the process's exit code: 0 done, 2 no such probe, others the probe's failures.
int runChildProbe(const std::string& name);

} // namespace qmtest
