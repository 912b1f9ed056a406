// Turning and mirroring the whole of a full drawing beside their floor, work and floor taken in
// turn in every iteration: the benchmark drawing (fulldrawing.h: 128,500 rows with 200 text
// blocks and box records) and an overlay filled with polylines. The floor is a plain loop that
// applies the same point transform to every point row of both tables. The command's redraw of
// the canvas is timed on its own as well. Times are processor time of the thread; the ratios
// are counters.
#include "benchhooks.h"
#include "edit/wholedrawing.h"
#include "render/redraw.h"
#include "store/drawingrows.h"
#include "store/workarea.h"
#include "store/textlines.h"

#include "benchprogram.h"
#include "fulldrawing.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using store::Row;

void layDrawingAndOverlay() {
    startBenchProgram(1920, 1080);
    layFullDrawing(store::MAXPUNT - 405);
    int32_t r = 1;
    float x = 30;
    while (r + 21 <= store::overlayCapacity - 405) {
        store::overlayRows[static_cast<size_t>(r++)] = {-2.0f, 20.0f};
        for (int k = 0; k < 20; ++k) store::overlayRows[static_cast<size_t>(r++)] = {x + static_cast<float>(k), 40.0f + static_cast<float>(k % 7)};
        x = x > 700 ? 30 : x + 0.5f;
    }
    store::recountOverlayRows();
}

// Every point row of both tables through the transform.
template <class F> void transformEveryPoint(F&& f) {
    for (std::vector<Row>* table : {&store::drawingRows, &store::overlayRows})
        for (Row& p : *table)
            if (p.x > 0) f(p);
}

struct Saved {
    std::vector<Row> rows, overlay;
    std::vector<text::TextLineRecord> texts;
    float length, width;
    void save() {
        rows = store::drawingRows;
        overlay = store::overlayRows;
        texts = text::textLines;
        length = store::workAreaLength;
        width = store::workAreaWidth;
    }
    void restore() const {
        store::drawingRows = rows;
        store::overlayRows = overlay;
        text::textLines = texts;
        store::workAreaLength = length;
        store::workAreaWidth = width;
        store::recountUsedRows();
        store::recountOverlayRows();
    }
};

template <class Command, class Floor> void measure(benchmark::State& state, Command command, Floor floorTransform) {
    layDrawingAndOverlay();
    Saved saved;
    saved.save();
    double work = 0, floor = 0, redraw = 0;
    bool changedPlate = true;
    for (auto _ : state) {
        work += timed(command);
        state.PauseTiming();
        changedPlate = changedPlate && store::workAreaLength != saved.length;
        redraw += timed([] { render::redrawCanvas(); });
        saved.restore();
        state.ResumeTiming();
        floor += timed([&] { transformEveryPoint(floorTransform); });
        state.PauseTiming();
        saved.restore();
        state.ResumeTiming();
    }
    if (!changedPlate) state.SkipWithError("the command left the plate as it was");
    const auto n = static_cast<double>(state.iterations());
    state.counters["command_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    state.counters["redraw_ms"] = redraw / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, 65);
    qmbench::ratioWithGoal(state, "x_floor_without_redraw", (work - redraw) / floor, 6);
}

void BM_TurnDrawingClockwise(benchmark::State& state) {
    measure(state, [] { edit::rotateDrawing90(1); },
            [L = 1300.0f](Row& p) {
                const float x = p.x;
                p.x = p.y;
                p.y = L - x + 1;
            });
}

void BM_MirrorDrawing(benchmark::State& state) {
    measure(state, [] { edit::mirrorDrawing(); }, [L = 1300.3f](Row& p) { p.x = L - p.x; });
}

} // namespace

BENCHMARK(BM_TurnDrawingClockwise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MirrorDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
