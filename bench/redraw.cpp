// A full redraw of the benchmark drawing (fulldrawing.h: figures of every kind and text blocks
// up to 310 rows below the table's end) on a 1920 x 1080 canvas at zoom 1, in the normal,
// wire-frame and colour view.
#include "benchhooks.h"
#include "render/redraw.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"

#include "benchprogram.h"
#include "fulldrawing.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void fullDrawing() {
    startBenchProgram(1920, 1080);
    layFullDrawing(store::MAXPUNT - 310);
}

void redrawIn(benchmark::State& state, int16_t view) {
    fullDrawing();
    render::viewMode = view;
    for (auto _ : state)
        render::redrawCanvas();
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
