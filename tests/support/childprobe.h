// Tests that need a real display run part of their work in a copy of the test program started
// on that display: the copy runs the probe named in QM_CHILD_PROBE instead of the tests and
// reports on its standard output.
#pragma once

#include <string>

namespace qmtest {

// Runs the named probe in this process (its QApplication is already on the probe's display)
// and returns the process's exit code: 0 done, 2 no such probe, others the probe's failures.
int runChildProbe(const std::string& name);

// Makes a probe known by its name; QM_CHILD_PROBE_REGISTER does it beside the probe's test.
bool registerChildProbe(const std::string& name, int (*probe)());

} // namespace qmtest

// Registers probe function fn under name, at the test program's start (once per line).
#define QM_CHILD_PROBE_JOIN2(a, b) a##b
#define QM_CHILD_PROBE_JOIN(a, b) QM_CHILD_PROBE_JOIN2(a, b)
#define QM_CHILD_PROBE_REGISTER(name, fn) \
    [[maybe_unused]] static const bool QM_CHILD_PROBE_JOIN(childProbeRegistered, __LINE__) = \
        ::qmtest::registerChildProbe(name, fn)
