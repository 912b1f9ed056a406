// Chaining every figure as after an import: about 100,000 rows of 8,000 closed outlines cut into
// polylines and smooth curves, the lines shuffled over the rows and each running either way, all
// chained quietly (mode 1). The floor is one plain copy of the same rows, taken in turn with the
// chaining in every iteration as processor time of the thread; x_floor is a counter.
//
// Beside it, 20,000 copies of one stroke, as plot files draw a line over and over, chained in
// the same run as 20,000 strokes that lie apart: coincident_x_distinct is the ratio of the two
// times (goal at most 3).
#include "benchhooks.h"
#include "platform/dialogs.h"
#include "pointedit/figurechaining.h"
#include "shared/languagetexts.h"
#include "shared/messages.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/workarea.h"
#include "smallrun.h"
#include "threadtime.h"
#include "ratiogoal.h"
#include "workfloor.h"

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
    std::vector<Row> copy(drawing.size());
    WorkAndFloor pair;
    for (auto _ : state) {
        store::drawingRows = drawing;
        store::MAXPOINTER = used;
        store::recountUsedRows();
        commands::resetMessages();
        startup::resetUserMessage();
        platform::resetDialogs();
        pair.work += timed([] { pointedit::chainAllFigures(1); });
        pair.floor += timed([&] {
            std::copy(drawing.begin(), drawing.end(), copy.begin());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        });
    }
    pair.report(state, "chain", "floor", 18000);
    state.counters["rows"] = used;
    state.counters["open_notes"] = static_cast<double>(startup::userMessageCalls.size());
}
BENCHMARK(BM_ChainImportedOutlines)->Unit(benchmark::kMillisecond);

constexpr int strokes = 20000;

// The strokes from row 7: all from (9, 6) to (1, 9), or each on a place of its own.
std::vector<Row> strokeRows(bool coincident) {
    store::resetDrawingRows();
    store::writeOutlineRows(786, 563, 0);
    int32_t r = store::firstFigureRow;
    for (int k = 0; k < strokes; ++k) {
        const float x = 2.0f + static_cast<float>(k % 150) * 5.0f,
                    y = 2.0f + static_cast<float>(k / 150) * 4.0f;
        const Row from = coincident ? Row{9, 6} : Row{x, y}, to = coincident ? Row{1, 9} : Row{x + 2, y + 1};
        for (const Row& row : {Row{-2, 2}, from, to})
            store::drawingRows[static_cast<size_t>(r++)] = row;
    }
    store::MAXPOINTER = 0;
    store::recountUsedRows();
    return store::drawingRows;
}

double chainedSeconds(const std::vector<Row>& drawing) {
    store::drawingRows = drawing;
    store::MAXPOINTER = 0;
    store::recountUsedRows();
    commands::resetMessages();
    startup::resetUserMessage();
    platform::resetDialogs();
    return timed([] { pointedit::chainAllFigures(1); });
}

void BM_ChainCoincidentBesideDistinctStrokes(benchmark::State& state) {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string());
    const std::vector<Row> coincident = strokeRows(true), distinct = strokeRows(false);
    double coincidentSeconds = 0, distinctSeconds = 0;
    for (auto _ : state) {
        coincidentSeconds += chainedSeconds(coincident);
        distinctSeconds += chainedSeconds(distinct);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["strokes"] = strokes;
    state.counters["coincident_ms"] = coincidentSeconds / n * 1e3;
    state.counters["distinct_ms"] = distinctSeconds / n * 1e3;
    qmbench::ratioWithGoal(state, "coincident_x_distinct", coincidentSeconds / distinctSeconds, 3);
}
BENCHMARK(BM_ChainCoincidentBesideDistinctStrokes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
