// A full redraw of the benchmark drawing (fulldrawing.h: figures of every kind and text blocks
// up to 310 rows below the table's end) on a 1920 x 1080 canvas at zoom 1, in the normal,
// wire-frame and colour view, beside its floor taken in turn in every iteration: a clear of a
// plain picture, one read pass over the rows and a plain Bresenham loop painting the redraw's own
// line moves (plainpicture.h). Times are processor time of the thread; the ratio is a counter.
#include "benchhooks.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "store/drawingrows.h"

#include "benchprogram.h"
#include "fulldrawing.h"
#include "plainpicture.h"
#include "workfloor.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void redrawIn(benchmark::State& state, int16_t view) {
    startBenchProgram(1920, 1080);
    layFullDrawing(store::MAXPUNT - 310);
    render::viewMode = view;
    const plainpicture::Lines moves = plainpicture::redrawMoves();
    plainpicture::Picture picture;
    WorkAndFloor pair;
    for (auto _ : state) {
        pair.work += timed([] { render::redrawCanvas(); });
        pair.floor += timed([&] { plainpicture::pixelFloor(picture, moves); });
    }
    // Normal and colour view at most 2.5 times the floor, the wire-frame's XOR pen 4 times.
    pair.report(state, "redraw", "pixelFloor", view == 1 ? 4 : 2.5);
    state.counters["rows"] = store::MAXPOINTER;
}

void normalView(benchmark::State& state) {
    redrawIn(state, 0);
}
void wireFrameView(benchmark::State& state) {
    redrawIn(state, 1);
}
void colourView(benchmark::State& state) {
    redrawIn(state, 10);
}

} // namespace

BENCHMARK(normalView)->Unit(benchmark::kMillisecond);
BENCHMARK(wireFrameView)->Unit(benchmark::kMillisecond);
BENCHMARK(colourView)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
