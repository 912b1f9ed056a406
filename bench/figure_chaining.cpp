// Chaining every figure as after an import: about 100,000 rows of 8,000 closed outlines cut into
// polylines and smooth curves, the lines shuffled over the rows and each running either way, all
// chained quietly (mode 1). The floor is one plain copy of the same rows.
#include "benchhooks.h"
#include "shared/messages.h"
#include "platform/dialogs.h"
#include "pointedit/figurechaining.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/workarea.h"
#include "smallrun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using store::Row;

const int outlines = qmbench::sized(8000, 200);

std::vector<Row> importedOutlines() {
    store::resetDrawingRows();
    store::writeOutlineRows(786, 563, 0);
    std::mt19937 rng(44);
    std::uniform_real_distribution<float> place(1.0f, 780.0f), step(-20.0f, 20.0f);
    std::uniform_int_distribution<int> corners(4, 8), pointsPerLine(2, 4), coin(0, 1);
    std::vector<std::vector<Row>> lines;
    for (int o = 0; o < outlines; ++o) {
        // A closed outline of corners near a random place.
        const float x0 = place(rng), y0 = place(rng) * 0.7f;
        std::vector<Row> path;
        for (int c = corners(rng); c > 0; --c)
            path.push_back({std::clamp(x0 + step(rng), 1.0f, 785.0f), std::clamp(y0 + step(rng), 1.0f, 562.0f)});
        path.push_back(path.front());
        for (size_t at = 0; at + 1 < path.size();) {
            const size_t n = std::min<size_t>(pointsPerLine(rng), path.size() - at);
            std::vector<Row> line{{coin(rng) ? -2.0f : -1.0f, static_cast<float>(n)}};
            line.insert(line.end(), path.begin() + static_cast<long>(at), path.begin() + static_cast<long>(at + n));
            if (coin(rng)) std::reverse(line.begin() + 1, line.end());
            lines.push_back(line);
            at += n - 1;
        }
    }
    std::shuffle(lines.begin(), lines.end(), rng);
    int32_t r = store::firstFigureRow;
    for (const std::vector<Row>& line : lines)
        for (const Row& row : line) store::drawingRows[static_cast<size_t>(r++)] = row;
    store::MAXPOINTER = 0;
    store::recountUsedRows();
    return store::drawingRows;
}

void BM_ChainImportedOutlines(benchmark::State& state) {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string()); // as after start-up: every text number reads
    const std::vector<Row> drawing = importedOutlines();
    const int32_t used = store::MAXPOINTER;
    for (auto _ : state) {
        state.PauseTiming();
        store::drawingRows = drawing;
        store::MAXPOINTER = used;
        store::recountUsedRows();
        commands::resetMessages();
        startup::resetUserMessage();
        platform::resetDialogs();
        state.ResumeTiming();
        pointedit::chainAllFigures(1);
    }
    state.counters["rows"] = used;
    state.counters["open_notes"] = static_cast<double>(startup::userMessageCalls.size());
}
BENCHMARK(BM_ChainImportedOutlines)->Unit(benchmark::kMillisecond);

void BM_FloorCopyRows(benchmark::State& state) {
    const std::vector<Row> drawing = importedOutlines();
    std::vector<Row> copy(drawing.size());
    for (auto _ : state) {
        std::copy(drawing.begin(), drawing.end(), copy.begin());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = store::MAXPOINTER;
}
BENCHMARK(BM_FloorCopyRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
