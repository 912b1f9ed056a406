// A ratio of work to its floor or peer, printed beside its goal: the counters "<name>" and
// "<name>_goal" (the most the ratio may be), next to each other in the output.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace qmbench {

inline void ratioWithGoal(benchmark::State& state, const std::string& name, double ratio, double goal) {
    state.counters[name] = ratio;
    state.counters[name + "_goal"] = goal;
}

} // namespace qmbench
