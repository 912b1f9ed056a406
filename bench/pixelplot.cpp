// The pixel plot of a 3000 x 2000 photograph-like picture (overlapping waves of grey) placed
// 1 m wide at the default widths (0.4 and 2.0 mm): the grey preview, and the engine of Make
// Vectors, which stops at the drawing's capacity. Each is timed beside a plain loop in the same
// iteration: for the preview, one sample per preview pixel written into the preview; for the
// engine, the same five-pixel samples of the bands it wrote and the same number of rows written;
// the two take turns at going first.
// Goal: each at most twice its floor; the ratios are the counters x_floor.
#include "benchhooks.h"
#include "benchprogram.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/pixelplotstate.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "threadtime.h"
#include "trace/edgebitmap.h"
#include "trace/pixelplotdialog.h"
#include "trace/pixelplotengine.h"
#include "trace/scanform.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

const int32_t width = qmbench::sized(3000, 300), height = qmbench::sized(2000, 200);
namespace sf = trace::scanform;

void paintPhotograph() {
    platform::Canvas& pic = render::Masterpicture;
    pic.reset(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const double v = std::sin(x * 0.013) * std::cos(y * 0.021) + 0.5 * std::sin((x + 2 * y) * 0.004) +
                             0.25 * std::sin(x * 0.09 + y * 0.05) + 0.5 * std::sin(y * 0.31 + x * 0.02);
            const int g = std::clamp(static_cast<int>(127.5 + 60 * v), 0, 255);
            pic.setPixel(x, y, platform::rgb(g, g, (g * 3) / 4));
        }
    render::bitmapPath = "photograph.png";
    render::bitmapScale = 3; // 3000 pixels over 1000 mm
    render::bitmapOriginX = 20;
    render::bitmapOriginY = 60;
}

// The dialog in its Pixelplot layout with its preview ready.
void openPixelplot() {
    sf::resetScanform();
    trace::pixelWhite = trace::pixelBlack = 0;
    sf::Form_Load();
    trace::pixelplotMode = 1;
    sf::loadBitmapPreview();
}

int32_t nearest(double v) {
    return static_cast<int32_t>(vb::roundHalfEven(v));
}

// One grey per preview pixel, written into the preview.
void plainPreview() {
    platform::Canvas& preview = sf::scanbox.picture;
    const double s = trace::greyPreviewScale;
    for (int32_t i = 0; i < preview.height(); ++i)
        for (int32_t j = 0; j < preview.width(); ++j) {
            const int32_t g = trace::greyAt(nearest(j * s), nearest(i * s));
            preview.setPixel(j, i, platform::rgb(g, g, g));
        }
}

void BM_GreyPreview(benchmark::State& state) {
    startBenchProgram(800, 600);
    paintPhotograph();
    openPixelplot();
    double work = 0, floor = 0;
    for (auto _ : state) {
        work += timed([] { trace::previewPixelplot(); });
        floor += timed([] { plainPreview(); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["preview_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, 2);
}

// The bands the engine wrote: figures that start at a band's lower tail.
int32_t bandsWritten(int32_t from, float tailY) {
    int32_t n = 0;
    for (int32_t r = from; r < store::curRow; ++r) {
        const store::Row& m = store::drawingRows[static_cast<size_t>(r)];
        if (m.x != -2) continue;
        n += store::drawingRows[static_cast<size_t>(r) + 1].y == tailY ? 1 : 0;
        r += static_cast<int32_t>(m.y);
    }
    return n;
}

// The same five-pixel samples of that many bands, and the same number of rows written.
int64_t plainPlot(int32_t bands, int32_t samplesAlong, float step, int32_t from, int32_t rows) {
    int64_t sum = 0;
    for (int32_t r = 1; r <= bands; ++r)
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t j = 2; j <= samplesAlong - 2; ++j) {
                const int32_t x = nearest(step * static_cast<float>(r)), y = nearest(step * static_cast<float>(j));
                sum += nearest((trace::greyAt(x, y) + trace::greyAt(x + 1, y) + trace::greyAt(x - 1, y) +
                                trace::greyAt(x, y + 1) + trace::greyAt(x, y - 1)) /
                               5.0);
            }
    for (int32_t r = from; r < from + rows; ++r)
        store::drawingRows[static_cast<size_t>(r)] = {static_cast<float>(r), static_cast<float>(sum & 7)};
    return sum;
}

void BM_MakeVectors(benchmark::State& state) {
    startBenchProgram(800, 600);
    paintPhotograph();
    openPixelplot();
    const int32_t start = store::MAXPOINTER;
    double work = 0, floor = 0;
    int32_t rows = 0, bands = 0;
    const trace::PixelplotSettings settings = trace::pixelplotSettingsFromDialog();
    const float pitch = 2.4f, tailY = vb::CSng(render::bitmapOriginY - 0.3 * pitch);
    const float step = static_cast<float>(width) / 417; // 1000 mm / 2.4 mm
    const int32_t samplesAlong = 278;                  // 666.7 mm / 2.4 mm
    const auto clearRun = [&] {
        for (int32_t r = start; r <= store::curRow && r < static_cast<int32_t>(store::drawingRows.size()); ++r)
            store::drawingRows[static_cast<size_t>(r)] = {};
        store::MAXPOINTER = start;
        trace::vectoriseAbort = 0;
    };
    // A first run, untimed, tells how many bands and rows the floor takes.
    trace::buildPixelplot(settings);
    rows = store::curRow - start;
    bands = bandsWritten(start, tailY);
    // The two take turns at going first, so neither always finds the picture in the cache.
    int64_t iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearRun();
        state.ResumeTiming();
        const auto engine = [&] { work += timed([&] { trace::buildPixelplot(settings); }); };
        const auto plain = [&] {
            floor += timed([&] { benchmark::DoNotOptimize(plainPlot(bands, samplesAlong, step, start, rows)); });
        };
        if (iteration++ % 2 == 0) {
            engine();
            plain();
        } else {
            plain();
            state.PauseTiming();
            clearRun();
            state.ResumeTiming();
            engine();
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, 2);
    state.counters["rows"] = rows;
    state.counters["bands"] = bands;
    state.counters["stopped"] = trace::vectoriseAbort;
}

} // namespace

BENCHMARK(BM_GreyPreview)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(20));
BENCHMARK(BM_MakeVectors)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(10));

BENCHMARK_MAIN();
