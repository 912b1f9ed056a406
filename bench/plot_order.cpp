// The greedy plot order of 20,000 figures with random start and end points. The floor is the
// distance arithmetic a plain nearest scan cannot avoid: every remaining start measured from
// one end point per round, n(n+1)/2 distances, with nothing taken out of the list, taken in turn
// with the order in every iteration. Times are processor time of the thread; the ratio is a
// counter.
#include "benchhooks.h"
#include "plot/plotorder.h"
#include "smallrun.h"
#include "workfloor.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

const size_t figureCount = qmbench::sized<size_t>(20000, 500);

struct Figures {
    std::vector<plot::OrderPoint> starts, ends;
};

const Figures& randomFigures() {
    static const Figures figures = [] {
        Figures f;
        std::mt19937 random(11);
        std::uniform_real_distribution<float> coordinate(1.0f, 3000.0f);
        for (size_t i = 0; i < figureCount; ++i) {
            f.starts.push_back({coordinate(random), coordinate(random)});
            f.ends.push_back({coordinate(random), coordinate(random)});
        }
        return f;
    }();
    return figures;
}

// The floor: the distances of a plain nearest scan.
float distancesOfAGreedyScan(const Figures& f) {
    float least = 0;
    for (size_t round = 0; round < figureCount; ++round) {
        const plot::OrderPoint at = f.ends[round];
        for (size_t i = round; i < figureCount; ++i) least += plot::orderDistance(at, f.starts[i]);
    }
    return least;
}

void BM_GreedyPlotOrder(benchmark::State& state) {
    const Figures& f = randomFigures();
    WorkAndFloor pair;
    for (auto _ : state) {
        pair.work += timed([&] {
            double travel = 0;
            benchmark::DoNotOptimize(plot::greedyPlotOrder(f.starts, f.ends, travel));
        });
        pair.floor += timed([&] { benchmark::DoNotOptimize(distancesOfAGreedyScan(f)); });
    }
    pair.report(state, "order", "floor", 1.3);
}
BENCHMARK(BM_GreedyPlotOrder)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
