// Turning the selection beside its floors, work and floor taken in turn in every iteration:
// every figure of the full 128,500-row benchmark drawing turned by 30 degrees, beside a plain
// loop turning the same rows; and one step of the turn preview (the old one erased, the new one
// drawn) on 6,000 selected rows, beside the same points set as XOR pixels in a plain loop.
// Times are processor time of the thread; the ratios are counters.
#include "benchhooks.h"
#include "edit/dragpreview.h"
#include "shared/selection.h"
#include "edit/selectionrotate.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "store/drawingrows.h"

#include "fullselection.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr float thirtyDegrees = 0.5235987756f;

// The rows of the selected figures, marker rows included, as the plain loops walk them.
std::vector<int32_t> selectedRows() {
    std::vector<int32_t> rows;
    for (int32_t j = 0; j < edit::aantalfiguren; ++j) {
        const edit::SelectionEntry& e = edit::selectionList[static_cast<size_t>(j)];
        for (auto r = static_cast<int32_t>(e.startRow) + 1; r <= static_cast<int32_t>(e.endRow); ++r)
            rows.push_back(r);
    }
    return rows;
}

void BM_RotateFullDrawing(benchmark::State& state) {
    selectFullDrawing(128500);
    const edit::SelectionBox& b = edit::selectionBox;
    const float cx = (b.xmin + b.xmax) / 2, cy = (b.ymin + b.ymax) / 2;
    const std::vector<int32_t> rows = selectedRows();
    std::vector<store::Row> plain(rows.size());
    const double c = std::cos(-thirtyDegrees), s = std::sin(-thirtyDegrees);
    double work = 0, floor = 0;
    for (auto _ : state) {
        work += timed([&] { edit::rotateSelection(cx, cy, thirtyDegrees); });
        floor += timed([&] {
            for (size_t k = 0; k < rows.size(); ++k) {
                const store::Row& p = store::drawingRows[static_cast<size_t>(rows[k])];
                const double dx = p.x - cx, dy = p.y - cy;
                plain[k] = {static_cast<float>(cx + dx * c - dy * s), static_cast<float>(cy + dx * s + dy * c)};
            }
            benchmark::DoNotOptimize(plain.data());
        });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["selected_rows"] = edit::selRowTotal;
    state.counters["turn_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, 115);
}

// The selected points turned by angle about (cx, cy), as canvas pixels.
std::vector<platform::CanvasPoint> turnedPixels(const std::vector<int32_t>& rows, float cx, float cy, double angle) {
    std::vector<platform::CanvasPoint> out;
    out.reserve(rows.size());
    const double c = std::cos(-angle), s = std::sin(-angle);
    for (int32_t r : rows) {
        const store::Row& p = store::drawingRows[static_cast<size_t>(r)];
        const double dx = p.x - cx, dy = p.y - cy;
        out.push_back({vb::CLng((cx + dx * c - dy * s) * render::zoom + render::offX),
                       vb::CLng(render::offY - (cy + dx * s + dy * c) * render::zoom)});
    }
    return out;
}

void BM_TurnPreviewStep6000Rows(benchmark::State& state) {
    selectFullDrawing(6000);
    platform::Canvas& canvas = platform::tekening;
    const edit::SelectionBox& b = edit::selectionBox;
    const float cx = (b.xmin + b.xmax) / 2, cy = (b.ymin + b.ymax) / 2;
    const std::vector<int32_t> rows = selectedRows();
    const auto before = turnedPixels(rows, cx, cy, 0.30), after = turnedPixels(rows, cx, cy, 0.31);
    edit::selRowTotal = 6000; // the pixel level, as every selection of 1,201 to 6,000 rows
    edit::drawRotateDragPreview(cx, cy, 0.30f);
    double work = 0, floor = 0;
    for (auto _ : state) {
        work += timed([&] {
            edit::drawRotateDragPreview(cx, cy, 0.30f);
            edit::drawRotateDragPreview(cx, cy, 0.31f);
        });
        edit::drawRotateDragPreview(cx, cy, 0.31f);
        edit::drawRotateDragPreview(cx, cy, 0.30f);
        floor += timed([&] {
            canvas.drawMode = platform::drawModeXorPen;
            for (const auto* set : {&before, &after})
                for (const platform::CanvasPoint& p : *set)
                    canvas.pset(p.x, p.y, 0xFFFFFF);
            canvas.drawMode = platform::drawModeCopyPen;
        });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["selected_rows"] = static_cast<double>(rows.size());
    state.counters["step_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, 6);
}

} // namespace

BENCHMARK(BM_RotateFullDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnPreviewStep6000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
