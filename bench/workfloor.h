// A work and its floor timed in turn in every iteration, in processor time of the thread: the sums
// reported as milliseconds per iteration and their ratio, beside its goal when it has one (a
// ratio that only shows a part of another has none).
#pragma once

#include "ratiogoal.h"
#include "threadtime.h"

#include <benchmark/benchmark.h>

#include <string>

struct WorkAndFloor {
    double work = 0, floor = 0;
    void report(benchmark::State& state, const std::string& workName, const std::string& floorName,
                double goal = 0) const {
        const auto n = static_cast<double>(state.iterations());
        state.counters[workName + "_ms"] = work / n * 1e3;
        state.counters[floorName + "_ms"] = floor / n * 1e3;
        if (goal > 0)
            qmbench::ratioWithGoal(state, "x_" + floorName, work / floor, goal);
        else
            state.counters["x_" + floorName] = work / floor;
    }
};
