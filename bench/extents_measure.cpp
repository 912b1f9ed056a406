// Measuring a drawing filled to its 128,500-row capacity, as the tight fit of a save does:
// polylines alone, and with every fourth segment a smooth curve that the path walker flattens.
// Each beside its floor taken in turn in every iteration: a plain pass over the same rows taking
// the least and greatest x and y of the points. Times are processor time of the thread; the
// ratio is a counter.
#include "benchhooks.h"
#include "shared/messages.h"
#include "render/extentsmeasure.h"
#include "platform/dialogs.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/workarea.h"

#include "workfloor.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <random>
#include <string>
#include <vector>

namespace {

using store::Row;

void fillFullDrawing(bool withCurves) {
    store::resetDrawingRows();
    auto& rows = store::drawingRows;
    store::writeOutlineRows(786, 563, 0);

    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pointCount(2, 40);
    std::uniform_real_distribution<float> coordinate(1.0f, 780.0f);
    int32_t r = store::firstFigureRow;
    for (int segment = 0;; ++segment) {
        const int n = pointCount(rng);
        if (r + n >= store::MAXPUNT - 10) break;
        const float code = withCurves && segment % 4 == 0 ? -1.0f : -2.0f;
        rows[static_cast<size_t>(r)] = {code, static_cast<float>(n)};
        for (int i = 1; i <= n; ++i)
            rows[static_cast<size_t>(r + i)] = {coordinate(rng), coordinate(rng)};
        r += n + 1;
    }
    store::recountUsedRows();
}

// The plain pass: every point's x and y against the box, markers passed over.
float plainBox() {
    float minX = 8000, minY = 8000, maxX = -5000, maxY = -5000;
    for (int32_t r = store::firstFigureRow; r <= store::MAXZOEK; ++r) {
        const Row& p = store::drawingRows[static_cast<size_t>(r)];
        if (p.x < 0) continue;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return minX + minY + maxX + maxY;
}

void measureFullDrawing(benchmark::State& state, bool withCurves, double goal) {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string());
    fillFullDrawing(withCurves);
    WorkAndFloor pair;
    for (auto _ : state) {
        commands::resetMessages();
        pair.work += timed([] {
            store::measureExtents(store::firstFigureRow, store::MAXZOEK);
            benchmark::DoNotOptimize(store::extMaxX);
        });
        pair.floor += timed([] { benchmark::DoNotOptimize(plainBox()); });
    }
    pair.report(state, "measure", "floor", goal);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(store::MAXZOEK));
    state.counters["rows"] = static_cast<double>(store::MAXZOEK);
}

void BM_MeasurePolylines(benchmark::State& state) {
    measureFullDrawing(state, false, 4.2);
}
void BM_MeasureWithSmoothCurves(benchmark::State& state) {
    measureFullDrawing(state, true, 20);
}

BENCHMARK(BM_MeasurePolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureWithSmoothCurves)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
