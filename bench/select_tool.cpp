// The select tool's heavy works on 20,000 figures with figure box records, each beside its
// floor in the same iteration: a window over the whole plate selecting every figure and the
// same window with Shift on that full selection (every figure toggled off), beside one plain
// pass over the same rows finding the markers; deleting the 20,000 selected figures, beside
// clearing the same rows. Times are processor time of the thread; the ratios are counters.
#include "benchhooks.h"
#include "render/rubberband.h"
#include "render/selectiontotals.h"
#include "shared/selection.h"
#include "edit/selecttool.h"
#include "edit/windowselect.h"
#include "store/drawingrows.h"

#include "benchprogram.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int32_t figures = 20000, columns = 200, rowsPerFigure = 10;

// 20,000 triangles of 3 units in a grid, each behind its box record; nothing selected.
void layFigures() {
    startBenchProgram(1920, 1080);
    store::MAXPUNT = store::firstFigureRow + figures * rowsPerFigure + 1000;
    store::drawingRows.assign(static_cast<size_t>(store::MAXPUNT) + 1, store::Row{});
    int32_t r = store::firstFigureRow;
    for (int32_t i = 0; i < figures; ++i) {
        const float x = 5.0f + 3.8f * static_cast<float>(i % columns),
                    y = 5.0f + 5.4f * static_cast<float>(i / columns);
        const store::Row rows[rowsPerFigure] = {{-30, 4}, {x, y}, {x + 3, y + 3}, {1, 0}, {1, 4},
                                                {-2, 4},  {x, y}, {x + 3, y},     {x + 1.5f, y + 3}, {x, y}};
        std::copy(std::begin(rows), std::end(rows), store::drawingRows.begin() + r);
        r += rowsPerFigure;
    }
    store::recountUsedRows();
    edit::aantalfiguren = 0;
    edit::selektet = 0;
}

void windowOverThePlate() {
    commands::windowRect = {0, 0, 2000, 2000};
}

// Every row from the first figure row read once and the markers counted.
int32_t findMarkers() {
    int32_t markers = 0;
    for (int32_t r = store::firstFigureRow; r < store::MAXPOINTER; ++r)
        markers += store::isMarker(store::drawingRows[static_cast<size_t>(r)]) ? 1 : 0;
    return markers;
}

void BM_WindowSelectAndShiftWindow(benchmark::State& state) {
    layFigures();
    double select = 0, toggle = 0, floor = 0;
    for (auto _ : state) {
        edit::aantalfiguren = 0;
        edit::selektet = 0;
        edit::selRowTotal = 0;
        windowOverThePlate();
        select += timed([] { edit::selectFiguresInWindow(1); });
        if (edit::aantalfiguren != figures) state.SkipWithError("not every figure selected");
        edit::selektet = 1;
        windowOverThePlate();
        toggle += timed([] { edit::selectFiguresInWindow(1); });
        if (edit::aantalfiguren != 0) state.SkipWithError("not every figure toggled off");
        floor += timed([] { benchmark::DoNotOptimize(findMarkers()); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["select_ms"] = select / n * 1e3;
    state.counters["shift_ms"] = toggle / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "select_x_floor", select / floor, 12);
    qmbench::ratioWithGoal(state, "shift_x_floor", toggle / floor, 14);
}

void BM_DeleteSelection(benchmark::State& state) {
    double del = 0, floor = 0;
    for (auto _ : state) {
        layFigures();
        windowOverThePlate();
        edit::selectFiguresInWindow(1);
        edit::selektet = 1;
        edit::recomputeSelectionTotals();
        int16_t result = 0;
        del += timed([&] { edit::deleteSelection(result); });
        layFigures();
        floor += timed([] {
            for (int32_t i = 0; i < figures; ++i) {
                auto first = store::drawingRows.begin() + store::firstFigureRow + i * rowsPerFigure;
                std::fill(first, first + rowsPerFigure, store::Row{});
            }
            benchmark::DoNotOptimize(store::drawingRows.data());
        });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["delete_ms"] = del / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", del / floor, 370);
}

} // namespace

BENCHMARK(BM_WindowSelectAndShiftWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteSelection)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
