// The suite runs every benchmark program once (ctest's `Benchmark.` tests) with QM_BENCH_SMALL set
// in its environment: each then works on a small input for one iteration, so the run shows that
// the program works and ends (under a time limit), not how fast it is.
#pragma once

#include <cstdlib>

namespace qmbench {

inline bool smallRun() {
    static const bool small = std::getenv("QM_BENCH_SMALL") != nullptr;
    return small;
}

// The full size, or the small one in the suite's run.
template <class T> T sized(T full, T small) {
    return smallRun() ? small : full;
}

// The iterations of a benchmark: one in the suite's run.
inline int iterations(int full) {
    return smallRun() ? 1 : full;
}

} // namespace qmbench
