// The figure row transform and the drawing order on a full drawing, each beside its floor, work
// and floor taken in turn in every iteration: every figure of a 128,500-row drawing sized to
// 150 % (mode 100, one call per figure) beside a plain loop scaling the same rows, and one
// front move of a filled figure from the start of the drawing behind a figure at its end beside
// a plain move of the rows that move shifts. Times are processor time of the thread; the
// ratios are counters.
#include "benchhooks.h"
#include "edit/figuretransform.h"
#include "render/selectiontotals.h"
#include "edit/filldirection.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"

#include "fulldrawing.h"
#include "threadtime.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t lastRow = 128000; // room left for the rows a move opens

void prepare() {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string());
    platform::tekening.reset(1920, 1080);
    render::canvasWidth = 1920;
    render::canvasHeight = 1080;
    render::zoom = 1;
}

// Every figure of the drawing selected, in row order.
void selectEveryFigure() {
    int16_t n = 0;
    store::curRow = store::firstFigureRow;
    while (store::curRow > 0 && store::curRow <= store::MAXZOEK) {
        store::advanceToNextMarker();
        if (store::curRow == 0) break;
        if (store::markerCode(store::rowAt(store::curRow)) == store::figureBoxCode) store::curRow += 5;
        store::findFigureFromStart();
        edit::selectionList[static_cast<size_t>(n++)] = {static_cast<float>(store::figStart),
                                                         static_cast<float>(store::figEnd)};
        store::curRow = store::figEnd + 1;
    }
    edit::aantalfiguren = n;
    edit::selektet = 1;
    edit::recomputeSelectionTotals();
}

void BM_SizeEveryFigure(benchmark::State& state) {
    prepare();
    layFullDrawing(lastRow);
    selectEveryFigure();
    const std::vector<store::Row> rows = store::drawingRows;
    const std::vector<text::TextLineRecord> texts = text::textLines;
    const edit::SelectionBox box = edit::selectionBox;
    const float w = box.xmax - box.xmin, h = box.ymax - box.ymin;
    double work = 0, floor = 0;
    for (auto _ : state) {
        work += timed([&] {
            for (int32_t j = 0; j < edit::aantalfiguren; ++j) {
                const edit::SelectionEntry& e = edit::selectionList[static_cast<size_t>(j)];
                store::figStart = static_cast<int32_t>(e.startRow);
                store::figEnd = static_cast<int32_t>(e.endRow);
                edit::transformFigureRows(j, edit::transformSize, 0, w * 1.5f, -h * 1.5f);
            }
        });
        store::drawingRows = rows;
        text::textLines = texts;
        floor += timed([&] {
            for (int32_t r = store::firstFigureRow; r <= store::MAXPOINTER; ++r) {
                store::Row& p = store::drawingRows[static_cast<size_t>(r)];
                if (p.x > 0.0f) p = {(p.x - box.xmin) * 1.5f + box.xmin, (p.y - box.ymin) * 1.5f + box.ymin};
            }
        });
        benchmark::DoNotOptimize(store::drawingRows.data());
        store::drawingRows = rows;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["figures"] = edit::aantalfiguren;
    state.counters["size_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, 13);
}

void BM_FrontMove(benchmark::State& state) {
    prepare();
    layFullDrawing(lastRow - 20);
    // A square over the whole plate at the end: the first filled figure goes behind it.
    int32_t r = store::MAXPOINTER - 4;
    benchdrawing::putSegment(r, -2, {{0, 0}, {0, 1000}, {1300, 1000}, {1300, 0}, {0, 0}});
    store::recountUsedRows();
    // The drawing's first figure with a box record, filled.
    store::curRow = store::firstFigureRow;
    while (store::markerCode(store::rowAt(store::curRow)) != store::figureBoxCode) {
        ++store::curRow;
        store::advanceToNextMarker();
    }
    const int32_t record = store::curRow;
    store::rowAt(record + 3).y = 255;
    store::curRow = record + 5;
    store::findFigureFromStart();
    const int32_t start = store::figStart, end = store::figEnd;
    const std::vector<store::Row> rows = store::drawingRows;
    const int32_t used = store::MAXPOINTER;
    double work = 0, floor = 0;
    for (auto _ : state) {
        edit::selectionList[0] = {static_cast<float>(start), static_cast<float>(end)};
        edit::aantalfiguren = 1;
        edit::selektet = 1;
        store::figStart = start;
        store::figEnd = end;
        work += timed([] {
            int32_t j = 0;
            float x1 = 32000, x2 = 0, y1 = 32000, y2 = 0;
            edit::moveFigureInOrder(j, 1, x1, x2, y1, y2);
        });
        if (edit::selectionList[0].startRow == static_cast<float>(start)) state.SkipWithError("the figure did not move");
        store::drawingRows = rows;
        store::recountUsedRows();
        // The rows after the block open up and close again, as plainly as it goes.
        floor += timed([&] {
            const int32_t n = end - record + 1;
            auto& d = store::drawingRows;
            std::copy_backward(d.begin() + end + 1, d.begin() + used + 1, d.begin() + used + 1 + n);
            std::copy(d.begin() + end + 1 + n, d.begin() + used + 1 + n, d.begin() + record);
        });
        store::drawingRows = rows;
        store::recountUsedRows();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["move_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, 450);
}

} // namespace

BENCHMARK(BM_SizeEveryFigure)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(3));
BENCHMARK(BM_FrontMove)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(5));
BENCHMARK_MAIN();
