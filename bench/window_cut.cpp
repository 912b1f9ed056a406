// The window cut beside its floor, work and floor taken in turn in every iteration: a window
// across a hatch of 1,000 lines at the start of the full benchmark drawing (2,000 crossings, on
// its left and right edges), beside a plain loop testing every point pair of the same rows
// against the four edges plus one copy of the rows. The canvas is in colour view, where the cut
// itself draws nothing. Times are processor time of the thread; the ratio is a counter.
#include "benchhooks.h"
#include "render/rubberband.h"
#include "edit/windowcut.h"
#include "shared/view.h"
#include "store/drawingrows.h"

#include "benchprogram.h"
#include "fulldrawing.h"
#include "threadtime.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t hatchLines = 1000, hatchRows = 3 * hatchLines;
constexpr float left = 2020, right = 2080, bottom = -10, top = 1010;

// The full drawing moved up behind a hatch of horizontal lines x 2000..2100, y 1..1000.
void layHatchedDrawing() {
    layFullDrawing(128500 - 400 - 2 * hatchRows - 1000);
    std::vector<store::Row>& rows = store::drawingRows;
    const int32_t first = store::firstFigureRow, end = store::MAXPOINTER;
    std::copy_backward(rows.begin() + first, rows.begin() + end + 1, rows.begin() + end + 1 + hatchRows);
    int32_t r = first;
    for (int k = 1; k <= hatchLines; ++k) {
        const auto y = static_cast<float>(k);
        benchdrawing::putSegment(r, -2, {{2000, y}, {2100, y}});
    }
    store::recountUsedRows();
}

int crossingsOf(const store::Row& p, const store::Row& q) {
    int n = 0;
    for (const float y : {top, bottom})
        if ((p.y - y) * (q.y - y) <= 0 && p.y != q.y) {
            const float x = p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y);
            n += x >= left && x <= right;
        }
    for (const float x : {left, right})
        if ((p.x - x) * (q.x - x) <= 0 && p.x != q.x) {
            const float y = p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
            n += y >= bottom && y <= top;
        }
    return n;
}

void BM_WindowCutAcrossHatch(benchmark::State& state) {
    startBenchProgram(1000, 800);
    render::viewMode = 10;
    layHatchedDrawing();
    const std::vector<store::Row> saved = store::drawingRows;
    const int32_t usedEnd = store::MAXPOINTER;
    std::vector<store::Row> copy;
    double work = 0, floor = 0;
    int crossings = 0;
    for (auto _ : state) {
        store::drawingRows = saved;
        store::recountUsedRows();
        commands::windowRect = {left, top, right, bottom};
        work += timed([] { benchmark::DoNotOptimize(edit::cutDrawingAtWindow()); });
        floor += timed([&] {
            crossings = 0;
            const std::vector<store::Row>& rows = saved;
            for (int32_t r = store::firstFigureRow; r < usedEnd; ++r)
                if (rows[r].x > 0 && rows[r + 1].x > 0) crossings += crossingsOf(rows[r], rows[r + 1]);
            copy.assign(rows.begin(), rows.begin() + usedEnd + 1);
            benchmark::DoNotOptimize(copy.data());
        });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["rows"] = usedEnd;
    state.counters["crossings"] = crossings;
    state.counters["cut_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, 27);
}

} // namespace

BENCHMARK(BM_WindowCutAcrossHatch)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(3));
BENCHMARK_MAIN();
