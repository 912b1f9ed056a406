// The outline of a long converted text beside its floor, work and floor taken in turn in every
// iteration: 60 closed letter shapes of Bezier corners and wavy polyline sides (about 20,000
// points once flattened), all selected, outlined 1 unit outside; the floor is the flattening
// alone of the same selection, each figure into its work copy and cleared again. Times are
// processor time of the thread; the ratio is a counter.
#include "benchhooks.h"
#include "edit/outline.h"
#include "shared/selection.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/finders.h"

#include "benchprogram.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using store::Row;

constexpr int letters = 60, perLine = 12;

void put(int32_t& r, Row row) {
    store::drawingRows[static_cast<size_t>(r++)] = row;
}

// A letter shape counter-clockwise from its bottom left: per side a polyline of 5 points with a
// small wave, per corner a quarter-round Bezier of radius rad.
void putLetter(int32_t& r, float x, float y, float w, float h, float rad) {
    const float k = 0.5523f * rad;
    auto side = [&](Row from, Row to, float nx, float ny) {
        put(r, {-2, 5});
        for (int i = 0; i <= 4; ++i) {
            const float t = static_cast<float>(i) / 4, wave = (i % 2 == 1 ? 0.4f : 0.0f);
            put(r, {from.x + t * (to.x - from.x) + wave * nx, from.y + t * (to.y - from.y) + wave * ny});
        }
    };
    auto corner = [&](Row from, Row c1, Row c2, Row to) {
        put(r, {-3, 5});
        put(r, from);
        put(r, c1);
        put(r, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        put(r, c2);
        put(r, to);
    };
    const float x0 = x, x1 = x + rad, x2 = x + w - rad, x3 = x + w;
    const float y0 = y, y1 = y + rad, y2 = y + h - rad, y3 = y + h;
    side({x1, y0}, {x2, y0}, 0, -1);
    corner({x2, y0}, {x2 + k, y0}, {x3, y1 - k}, {x3, y1});
    side({x3, y1}, {x3, y2}, 1, 0);
    corner({x3, y2}, {x3, y2 + k}, {x2 + k, y3}, {x2, y3});
    side({x2, y3}, {x1, y3}, 0, 1);
    corner({x1, y3}, {x1 - k, y3}, {x0, y2 + k}, {x0, y2});
    side({x0, y2}, {x0, y1}, -1, 0);
    corner({x0, y1}, {x0, y1 - k}, {x1 - k, y0}, {x1, y0});
}

// The text: five lines of twelve letters on the plate, every letter selected; the view fits a
// 1920 x 1080 canvas.
void layText() {
    startBenchProgram(1920, 1080);
    store::MAXPUNT = 60000;
    store::drawingRows.resize(static_cast<size_t>(store::MAXPUNT) + 1);
    int32_t r = store::firstFigureRow;
    for (int i = 0; i < letters; ++i) {
        const int32_t first = r;
        const float x = 20.0f + 62.0f * static_cast<float>(i % perLine), y = 40.0f + 100.0f * static_cast<float>(i / perLine);
        putLetter(r, x, y, 40.0f + static_cast<float>(i % 5) * 3, 70.0f, 12.0f + static_cast<float>(i % 3) * 2);
        edit::selectionList[static_cast<size_t>(i)] = {static_cast<float>(first), static_cast<float>(r - 1)};
        r += 3;
    }
    edit::aantalfiguren = letters;
    edit::selektet = 0;
    store::recountUsedRows();
    render::zoom = 1.3f;
    render::offX = 10;
    render::offY = 1000;
}

// Every selected figure flattened into its work copy past the used end under the identity view,
// as the outline does it, and the copy cleared.
int32_t flattenSelection() {
    const render::SavedView view = render::setIdentityView();
    int32_t points = 0;
    for (int16_t e = 0; e < edit::aantalfiguren; ++e) {
        store::figStart = static_cast<int32_t>(edit::selectionList[static_cast<size_t>(e)].startRow);
        store::figEnd = static_cast<int32_t>(edit::selectionList[static_cast<size_t>(e)].endRow);
        int32_t row = store::MAXPOINTER + 30;
        int16_t overflow = 0;
        edit::flattenFigureToRecord(row, overflow);
        const auto n = static_cast<int32_t>(store::drawingRows[static_cast<size_t>(row)].y);
        points += n;
        std::fill(store::drawingRows.begin() + row, store::drawingRows.begin() + row + n + 1, Row{});
    }
    render::restoreView(view);
    return points;
}

void BM_OutlineOfConvertedText(benchmark::State& state) {
    layText();
    const std::vector<Row> drawing = store::drawingRows;
    const int32_t usedEnd = store::MAXPOINTER;
    const float zoom = render::zoom, offX = render::offX, offY = render::offY;
    const int32_t points = flattenSelection();
    double outline = 0, floor = 0;
    int32_t outlineRows = 0;
    for (auto _ : state) {
        outline += timed([] {
            float d = -1;
            edit::makeOutlineOfSelection(d);
        });
        outlineRows = store::MAXPOINTER - usedEnd;
        state.PauseTiming();
        store::drawingRows = drawing;
        store::recountUsedRows();
        render::zoom = zoom;
        render::offX = offX;
        render::offY = offY;
        state.ResumeTiming();
        floor += timed([] { benchmark::DoNotOptimize(flattenSelection()); });
    }
    // Every letter's outline is about as long as its flattened copy.
    if (outlineRows < points) state.SkipWithError("letters without an outline");
    const auto n = static_cast<double>(state.iterations());
    state.counters["points"] = points;
    state.counters["outline_rows"] = outlineRows;
    state.counters["outline_ms"] = outline / n * 1e3;
    state.counters["flatten_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_flatten", outline / floor, 4);
}

} // namespace

BENCHMARK(BM_OutlineOfConvertedText)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
