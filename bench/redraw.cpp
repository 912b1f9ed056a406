// A full redraw of a full drawing: 128,500 rows of polylines, smooth curves, arcs and Beziers
// mixed, on a 1920 x 1080 canvas fitted to the plate, in the normal, wire-frame and colour view.
#include "render/redraw.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "render/view.h"
#include "startup/languagetexts.h"
#include "store/drawingrows.h"
#include "store/newdrawing.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>

namespace {

void putSegment(int32_t& r, int16_t code, std::initializer_list<store::Row> points) {
    store::drawingRows[static_cast<size_t>(r++)] = {static_cast<float>(code),
                                                    static_cast<float>(points.size())};
    for (const store::Row& p : points)
        store::drawingRows[static_cast<size_t>(r++)] = p;
}

void fullDrawing() {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string());
    platform::tekening.reset(1920, 1080);
    store::newDrawing(0);
    const int32_t last = store::MAXPUNT - 310;
    int32_t r = store::firstFigureRow;
    int n = 0;
    while (r + 25 <= last) {
        const float x = 20.0f + static_cast<float>((n * 37) % 1100),
                    y = 20.0f + static_cast<float>((n * 53) % 900);
        switch (n++ % 4) {
        case 0: {
            store::drawingRows[static_cast<size_t>(r++)] = {-2.0f, 20.0f};
            for (int k = 0; k < 20; ++k)
                store::drawingRows[static_cast<size_t>(r++)] = {x + 3.0f * k, y + static_cast<float>(k % 7)};
            break;
        }
        case 1:
            putSegment(r, -1,
                       {{x, y},
                        {x + 10, y + 8},
                        {x + 20, y + 3},
                        {x + 30, y + 12},
                        {x + 40, y},
                        {x + 50, y + 9},
                        {x + 60, y + 2},
                        {x + 70, y + 10},
                        {x + 80, y + 4},
                        {x + 90, y + 11}});
            break;
        case 2:
            putSegment(r, -3, {{x, y}, {x + 20, y + 20}, {x + 40, y}});
            break;
        default:
            putSegment(r, -3, {{x, y}, {x + 10, y + 30}, {x + 25, y + 15}, {x + 40, y - 20}, {x + 50, y}});
            break;
        }
    }
    store::recountUsedRows();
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
