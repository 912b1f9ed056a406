// The selection's heavy works beside their floors, work and floor taken in turn in every
// iteration: the area redraw of colour view after one figure changed among 20,000 filled
// figures with figure box records (beside a plain loop reading every record and testing it
// against the window, and beside a full redraw), and the totals of 20,000 selected figures
// (beside one plain min/max pass over their rows). Times are processor time of the thread;
// the ratios are counters.
#include "benchhooks.h"
#include "edit/arearedraw.h"
#include "render/selectiontotals.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"

#include "benchprogram.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

constexpr int32_t figures = 20000, columns = 200, rowsPerFigure = 10;

// 20,000 filled triangles of 3 units in a grid over the plate, each behind its box record, all
// of them selected; the view in colour on a 1920 x 1080 canvas.
void layFilledFigures() {
    startBenchProgram(1920, 1080);
    store::MAXPUNT = store::firstFigureRow + figures * rowsPerFigure + 1000;
    store::drawingRows.resize(static_cast<size_t>(store::MAXPUNT) + 1);
    int32_t r = store::firstFigureRow;
    for (int32_t i = 0; i < figures; ++i) {
        const float x = 5.0f + 3.8f * static_cast<float>(i % columns),
                    y = 5.0f + 5.4f * static_cast<float>(i / columns);
        const store::Row rows[rowsPerFigure] = {
            {-30, 4}, {x, y}, {x + 3, y + 3}, {1, 255.0f * (i % 7)}, {1, 4},
            {-2, 4},  {x, y}, {x + 3, y},     {x + 1.5f, y + 3},     {x, y}};
        std::copy(std::begin(rows), std::end(rows), store::drawingRows.begin() + r);
        edit::selectionList[static_cast<size_t>(i)] = {static_cast<float>(r + 5), static_cast<float>(r + 9)};
        r += rowsPerFigure;
    }
    edit::aantalfiguren = figures;
    edit::selektet = 0; // no frame on the canvas
    store::recountUsedRows();
    render::viewMode = 10;
}

// Every record read and its box tested against the window, as plainly as it goes.
int32_t readAndTestRecords(float x1, float x2, float y1, float y2) {
    int32_t overlapping = 0;
    for (int32_t r = store::firstFigureRow; r < store::MAXPOINTER; r += rowsPerFigure) {
        const store::Row* b = store::drawingRows.data() + r;
        const bool x = b[1].x < x2 && b[2].x > x1, y = b[1].y < y2 && b[2].y > y1;
        overlapping += x && y ? 1 : 0;
    }
    return overlapping;
}

void BM_AreaRedrawAfterOneChange(benchmark::State& state) {
    layFilledFigures();
    render::redrawCanvas();
    // The figure in the middle of the grid changed.
    const int32_t changed = store::firstFigureRow + (figures / 2 + columns / 2) * rowsPerFigure;
    const store::Row* box = store::drawingRows.data() + changed;
    double area = 0, floor = 0, full = 0;
    for (auto _ : state) {
        area += timed([&] {
            int16_t mode = 3;
            edit::redrawFiguresInWindow(mode, box[1].x, box[2].x, box[1].y, box[2].y);
        });
        floor += timed(
            [&] { benchmark::DoNotOptimize(readAndTestRecords(box[1].x, box[2].x, box[1].y, box[2].y)); });
        full += timed([] { render::redrawCanvas(); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["area_ms"] = area / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    state.counters["full_ms"] = full / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", area / floor, 100);
    state.counters["full_x_area"] = full / area;
}

void BM_RecomputeSelectionTotals(benchmark::State& state) {
    layFilledFigures();
    double totals = 0, floor = 0;
    for (auto _ : state) {
        totals += timed([] { edit::recomputeSelectionTotals(); });
        floor += timed([] {
            edit::SelectionBox b{32000, 32000, 0, 0};
            for (int32_t j = 0; j < figures; ++j) {
                const edit::SelectionEntry& e = edit::selectionList[static_cast<size_t>(j)];
                for (auto r = static_cast<int32_t>(e.startRow) + 1; r <= static_cast<int32_t>(e.endRow);
                     ++r) {
                    const store::Row& p = store::drawingRows[static_cast<size_t>(r)];
                    b = {std::min(b.xmin, p.x), std::min(b.ymin, p.y), std::max(b.xmax, p.x),
                         std::max(b.ymax, p.y)};
                }
            }
            benchmark::DoNotOptimize(b);
        });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["totals_ms"] = totals / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", totals / floor, 40);
}

} // namespace

BENCHMARK(BM_AreaRedrawAfterOneChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecomputeSelectionTotals)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
