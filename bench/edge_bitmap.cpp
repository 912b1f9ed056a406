// The vectorise dialog's passes over a 3000 x 2000 picture of shapes (discs, bars and a grey
// fringe): the edge bitmap, make thicker and Invert, each timed beside a plain loop that reads
// every pixel of the same canvas once, in turn in every iteration. Goal: each pass at most twice
// its floor; the ratios are the counters x_floor.
#include "benchhooks.h"
#include "platform/canvas.h"
#include "render/bitmapoverlay.h"
#include "threadtime.h"
#include "trace/edgebitmap.h"
#include "trace/scanform.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

const int32_t width = qmbench::sized(3000, 300), height = qmbench::sized(2000, 200);

void paintShapes() {
    platform::Canvas& pic = render::Masterpicture;
    pic.reset(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const double cx = (x % 300) - 150.0, cy = (y % 250) - 125.0;
            const double r = std::hypot(cx, cy);
            int32_t c = 0xFFFFFF;
            if (r < 90) c = 0;
            else if (r < 92) c = platform::rgb(160, 160, 160); // the fringe of the disc
            else if ((x / 40) % 7 == 0 && y % 250 > 200) c = platform::rgb(30, 30, 30);
            pic.setPixel(x, y, c);
        }
}

// The dialog as it stands once its preview is ready.
void openDialog() {
    trace::scanform::resetScanform();
    render::bitmapPath = "shapes.png";
    trace::scanform::Form_Load();
    trace::scanform::loadBitmapPreview();
}

// Reads every pixel of the picture once through the canvas.
int64_t readEveryPixel() {
    const platform::Canvas& pic = render::Masterpicture;
    int64_t sum = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            sum += pic.getPixel(x, y) & 0xFF;
    return sum;
}

template <void (*Pass)()> void timePass(benchmark::State& state) {
    paintShapes();
    openDialog();
    double work = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        paintShapes();
        state.ResumeTiming();
        work += timed([] { Pass(); });
        floor += timed([] { benchmark::DoNotOptimize(readEveryPixel()); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["pass_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, 2);
}

void BM_EdgeBitmap(benchmark::State& state) {
    timePass<trace::buildEdgeBitmap>(state);
}
void BM_MakeThicker(benchmark::State& state) {
    timePass<trace::makeBitmapThicker>(state);
}
void BM_Invert(benchmark::State& state) {
    timePass<trace::invertBitmap>(state);
}

} // namespace

BENCHMARK(BM_EdgeBitmap)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(5));
BENCHMARK(BM_MakeThicker)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(5));
BENCHMARK(BM_Invert)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(5));

BENCHMARK_MAIN();
