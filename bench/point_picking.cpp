// Picking and committing on a full drawing (the benchmark drawing up to the last rows): one pick
// of the nearest point and one of the nearest line end, beside a plain loop finding the least
// |dx| + |dy| over the same rows (floor); one commit of a line near the start that grows by one
// point, beside one plain move of the rows its growth shifts (floor).
#include "benchhooks.h"
#include "fulldrawing.h"

#include "shared/windowsettings.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "pointedit/editedline.h"
#include "pointedit/picking.h"
#include "render/arcgeometry.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "files/newdrawing.h"
#include "store/segmentbuffer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using store::Row;

void fullDrawing() {
    platform::headlessDialogs = true;
    platform::tekening.reset(1280, 1024);
    store::newDrawing(0);
    startup::languageTexts.assign(881, std::string());
    layFullDrawing(store::MAXPUNT - 405);
    store::MAXPOINTER = 0;
    store::recountUsedRows();
    render::zoom = 1;
    render::offX = 0;
    render::offY = 1000;
    commands::editMode = commands::editSelect;
    // A click far from every point, so that the scan meets many candidates.
    render::pickX = 1500;
    render::pickY = -500;
}

void BM_PickNearestPoint(benchmark::State& state) {
    fullDrawing();
    for (auto _ : state) pointedit::pickNearestPoint(1);
    state.counters["rows"] = store::MAXZOEK;
}
BENCHMARK(BM_PickNearestPoint)->Unit(benchmark::kMillisecond);

void BM_PickNearestLineEnd(benchmark::State& state) {
    fullDrawing();
    for (auto _ : state) pointedit::pickNearestLineEnd();
}
BENCHMARK(BM_PickNearestLineEnd)->Unit(benchmark::kMillisecond);

void BM_FloorLeastDistance(benchmark::State& state) {
    fullDrawing();
    const float px = 1500, py = 1500;
    for (auto _ : state) {
        float best = 32000;
        int32_t at = 0;
        for (int32_t r = 7; r <= store::MAXZOEK; ++r) {
            const Row& p = store::drawingRows[size_t(r)];
            const float d = std::fabs(p.x - px) + std::fabs(p.y - py);
            if (d < best) best = d, at = r;
        }
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_FloorLeastDistance)->Unit(benchmark::kMillisecond);

// The first polyline of the drawing, grown by one point at its end.
int32_t firstLine() {
    int32_t r = 7;
    while (!(store::drawingRows[size_t(r)].x == -2)) ++r;
    return r;
}

void BM_CommitGrownLine(benchmark::State& state) {
    fullDrawing();
    const std::vector<Row> drawing = store::drawingRows;
    const int32_t row = firstLine();
    for (auto _ : state) {
        state.PauseTiming();
        store::drawingRows = drawing;
        store::recountUsedRows();
        store::curRow = row;
        store::loadCurrentSegment();
        store::segmentBuf[store::curCount + 1] = store::segmentBuf[store::curCount];
        store::segmentBuf[store::curCount + 1].x += 3;
        ++store::curCount;
        int32_t prev = 0, next = 0;
        std::string text = "Edit points";
        state.ResumeTiming();
        pointedit::commitEditedLine(text, prev, next);
    }
}
BENCHMARK(BM_CommitGrownLine)->Unit(benchmark::kMillisecond);

void BM_FloorMoveShiftedRows(benchmark::State& state) {
    fullDrawing();
    const int32_t row = firstLine();
    const int32_t from = row + int32_t(store::drawingRows[size_t(row)].y) + 1, to = store::MAXPOINTER;
    for (auto _ : state) {
        std::memmove(&store::drawingRows[size_t(from + 1)], &store::drawingRows[size_t(from)],
                     sizeof(Row) * size_t(to - from));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloorMoveShiftedRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
