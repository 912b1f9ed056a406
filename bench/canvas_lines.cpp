// 100,000 random lines of 1 to 200 pixels on a 1920 x 1080 canvas, with the copy pen and with
// the XOR pen of the wire-frame view, beside their floor taken in turn in every iteration: the
// plain Bresenham loop setting (or XOR-ing) the same pixels in a plain picture (plainpicture.h).
// Times are processor time of the thread; the ratio is a counter.
#include "benchhooks.h"
#include "platform/canvas.h"

#include "plainpicture.h"
#include "smallrun.h"
#include "workfloor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

plainpicture::Lines randomLines() {
    std::mt19937 rnd(20240611);
    std::uniform_int_distribution<int32_t> x(0, 1919), y(0, 1079);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    std::uniform_int_distribution<int32_t> length(1, 200);
    plainpicture::Lines lines;
    const size_t count = qmbench::sized<size_t>(100000, 2000);
    lines.reserve(count);
    while (lines.size() < count) {
        const int32_t x1 = x(rnd), y1 = y(rnd), len = length(rnd);
        const double a = angle(rnd);
        const auto x2 = static_cast<int32_t>(std::lround(x1 + len * std::cos(a)));
        const auto y2 = static_cast<int32_t>(std::lround(y1 + len * std::sin(a)));
        // Lines of 1 to 200 pixels: the longer axis decides the pixel count.
        const int32_t pixels = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        if (pixels >= 1 && pixels <= 200) lines.push_back({{x1, y1}, {x2, y2}});
    }
    return lines;
}

void drawLines(benchmark::State& state) {
    const plainpicture::Lines lines = randomLines();
    platform::Canvas canvas(1920, 1080);
    canvas.drawMode = static_cast<int16_t>(state.range(0));
    canvas.penColour = platform::rgb(255, 0, 0);
    const bool xorPen = canvas.drawMode == platform::drawModeXorPen;
    plainpicture::Picture picture;
    WorkAndFloor pair;
    for (auto _ : state) {
        pair.work += timed([&] {
            for (const auto& l : lines)
                canvas.line(l[0].x, l[0].y, l[1].x, l[1].y);
            benchmark::DoNotOptimize(canvas.getPixel(960, 540));
        });
        pair.floor += timed([&] { plainpicture::bresenhamLines(picture, lines, xorPen); });
    }
    // The copy pen at most the plain loop's time (as the canvas lines of floors); the XOR pen
    // reads each pixel too.
    pair.report(state, "lines", "bresenham", xorPen ? 0.95 : 1);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}

} // namespace

BENCHMARK(drawLines)
    ->Arg(platform::drawModeCopyPen)
    ->Arg(platform::drawModeXorPen)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
