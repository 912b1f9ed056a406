// Dragging and copying the selection beside their floors, work and floor taken in turn in every
// iteration: one step of the move preview (the old preview erased, the new one drawn) on
// selections of 1,200 and 6,000 rows of the benchmark drawing, beside the same points drawn as
// plain XOR polylines (1,200) or XOR pixels (6,000); and a copy of a selection of 60,000 rows
// beside a plain copy of those rows. Times are processor time of the thread; the ratios are
// counters.
#include "benchhooks.h"
#include "edit/dragpreview.h"
#include "shared/selection.h"
#include "edit/selectionmove.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "store/drawingrows.h"

#include "fullselection.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// The selected rows as canvas points moved by (dx, dy), one polyline per segment.
std::vector<std::vector<platform::CanvasPoint>> movedLines(float dx, float dy) {
    std::vector<std::vector<platform::CanvasPoint>> lines;
    for (int32_t j = 0; j < edit::aantalfiguren; ++j) {
        const edit::SelectionEntry& e = edit::selectionList[static_cast<size_t>(j)];
        auto& line = lines.emplace_back();
        for (auto r = static_cast<int32_t>(e.startRow) + 1; r <= static_cast<int32_t>(e.endRow); ++r) {
            const store::Row& p = store::drawingRows[static_cast<size_t>(r)];
            line.push_back({vb::CLng(p.x * render::zoom + render::offX + dx),
                            vb::CLng(render::offY - p.y * render::zoom + dy)});
        }
    }
    return lines;
}

void previewStep(benchmark::State& state, int32_t rows, bool asPixels) {
    selectFullDrawing(rows);
    platform::Canvas& canvas = platform::tekening;
    const auto before = movedLines(10, 10), after = movedLines(11, 12);
    edit::drawScaleDragPreview(1, 0, 10, 10);
    double work = 0, floor = 0;
    for (auto _ : state) {
        work += timed([] {
            edit::drawScaleDragPreview(1, 0, 10, 10);
            edit::drawScaleDragPreview(1, 0, 11, 12);
        });
        edit::drawScaleDragPreview(1, 0, 11, 12);
        edit::drawScaleDragPreview(1, 0, 10, 10);
        floor += timed([&] {
            canvas.drawMode = platform::drawModeXorPen;
            for (const auto* set : {&before, &after})
                for (const auto& line : *set) {
                    if (!asPixels) {
                        canvas.polyline(line);
                        continue;
                    }
                    for (const platform::CanvasPoint& p : line)
                        canvas.pset(p.x, p.y, 0xFFFFFF);
                }
            canvas.drawMode = platform::drawModeCopyPen;
        });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["selected_rows"] = edit::selRowTotal;
    state.counters["step_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, asPixels ? 3 : 4);
}

void BM_PreviewStep1200Rows(benchmark::State& state) { previewStep(state, 1200, false); }
void BM_PreviewStep6000Rows(benchmark::State& state) { previewStep(state, 6000, true); }

void BM_CopySelectionOf60000Rows(benchmark::State& state) {
    selectFullDrawing(60000);
    const std::vector<store::Row> kept = store::drawingRows;
    const std::vector<edit::SelectionEntry> entries(edit::selectionList.begin(),
                                                    edit::selectionList.begin() + edit::aantalfiguren);
    const int16_t figures = edit::aantalfiguren;
    const int32_t end = store::MAXPOINTER;
    const std::vector<text::TextLineRecord> keptTexts = text::textLines;
    const int16_t keptCapacity = text::textLineCapacity;
    std::vector<store::Row> plain(static_cast<size_t>(end));
    double work = 0, floor = 0;
    for (auto _ : state) {
        work += timed([] {
            int32_t slot = 0;
            edit::duplicateSelection(1, 10, 10, slot);
        });
        floor += timed([&] {
            std::transform(store::drawingRows.begin(), store::drawingRows.begin() + end, plain.begin(),
                           [](const store::Row& r) { return store::Row{r.x + 5, r.y - 5}; });
            benchmark::DoNotOptimize(plain.data());
        });
        state.PauseTiming();
        store::drawingRows = kept;
        std::copy(entries.begin(), entries.end(), edit::selectionList.begin());
        edit::aantalfiguren = figures;
        edit::selektet = 1;
        store::recountUsedRows();
        text::textLines = keptTexts;
        text::textLineCapacity = keptCapacity;
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["copy_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, 28);
}

} // namespace

BENCHMARK(BM_PreviewStep1200Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewStep6000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySelectionOf60000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
