// Picking and committing on a full drawing (the benchmark drawing up to the last rows): one pick
// of the nearest point and one of the nearest line end, beside a plain loop finding the least
// |dx| + |dy| over the same rows (floor); one commit of a line near the start that grows by one
// point, beside one plain move of the rows its growth shifts (floor). Work and floor are taken in
// turn in every iteration; times are processor time of the thread, the ratios counters.
#include "benchhooks.h"
#include "fulldrawing.h"
#include "workfloor.h"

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

// The floor of a pick: the least |dx| + |dy| over the same rows.
int32_t plainLeastDistance() {
    const float px = 1500, py = 1500;
    float best = 32000;
    int32_t at = 0;
    for (int32_t r = 7; r <= store::MAXZOEK; ++r) {
        const Row& p = store::drawingRows[size_t(r)];
        const float d = std::fabs(p.x - px) + std::fabs(p.y - py);
        if (d < best) best = d, at = r;
    }
    return at;
}

template <class Pick> void pickBesideFloor(benchmark::State& state, Pick pick, double goal) {
    fullDrawing();
    WorkAndFloor pair;
    for (auto _ : state) {
        pair.work += timed(pick);
        pair.floor += timed([] { benchmark::DoNotOptimize(plainLeastDistance()); });
    }
    pair.report(state, "pick", "floor", goal);
    state.counters["rows"] = store::MAXZOEK;
}

void BM_PickNearestPoint(benchmark::State& state) {
    pickBesideFloor(state, [] { pointedit::pickNearestPoint(1); }, 1.25);
}
BENCHMARK(BM_PickNearestPoint)->Unit(benchmark::kMillisecond);

void BM_PickNearestLineEnd(benchmark::State& state) {
    pickBesideFloor(state, [] { pointedit::pickNearestLineEnd(); }, 0.7);
}
BENCHMARK(BM_PickNearestLineEnd)->Unit(benchmark::kMillisecond);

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
    // The rows the growth shifts: from the row after the line to the used end.
    const int32_t from = row + int32_t(store::drawingRows[size_t(row)].y) + 1, to = store::MAXPOINTER;
    WorkAndFloor pair;
    for (auto _ : state) {
        store::drawingRows = drawing;
        pair.floor += timed([&] {
            std::memmove(&store::drawingRows[size_t(from + 1)], &store::drawingRows[size_t(from)],
                         sizeof(Row) * size_t(to - from));
            benchmark::ClobberMemory();
        });
        store::drawingRows = drawing;
        store::recountUsedRows();
        store::curRow = row;
        store::loadCurrentSegment();
        store::segmentBuf[store::curCount + 1] = store::segmentBuf[store::curCount];
        store::segmentBuf[store::curCount + 1].x += 3;
        ++store::curCount;
        int32_t prev = 0, next = 0;
        std::string text = "Edit points";
        pair.work += timed([&] { pointedit::commitEditedLine(text, prev, next); });
    }
    pair.report(state, "commit", "floor", 32);
}
BENCHMARK(BM_CommitGrownLine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
