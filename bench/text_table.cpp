// The text-line table editor on a drawing of 5,000 text lines (DejaVu Sans, 10 characters, height
// 12, one block each): the list filled with a row per line, then every row selected and one width
// applied to all of them with OK, which erases, rewrites, re-measures and redraws each text and
// rewrites its row, as one undo step. The floor: re-measuring the same 5,000 blocks from their
// records alone. Counters: milliseconds of thread processor time for the listing, for OK and for
// the floor, and the ratio of listing plus OK to the floor.
#include "platform/canvas.h"
#include "shared/selection.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "text/multilineform.h"
#include "text/textengine.h"
#include "text/textremeasure.h"

#include "benchprogram.h"
#include "threadtime.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

const int lines = qmbench::sized(5000, 100);
constexpr int32_t firstBlockRow = 7;
constexpr int32_t blockRows = 6;

namespace m = text::multilineform;

void remeasureAll() {
    for (int i = 0; i < lines; ++i) {
        store::curRow = firstBlockRow + blockRows * i;
        store::restoreTextParameters();
    }
}

bool makeDrawing() {
    text::textLines.assign(lines + 1, text::TextLineRecord{});
    text::textLineCapacity = lines;
    for (int i = 0; i < lines; ++i) {
        text::TextLineRecord& r = text::textLineAt(i + 1);
        r.fontKind = 1;
        text::stringToFaceName(r, "DejaVu Sans");
        r.weight = 400;
        r.height = 12;
        r.widthPercent = 100;
        r.interline = 1.2f;
        r.outputMode = 2;
        r.colour = -1;
        r.text = "Signs " + std::to_string(1000 + i % 9000);
        r.origin = r.baseStart = {static_cast<float>(5 + (i % 50) * 30), static_cast<float>(10 + (i / 50) * 10)};
        const int32_t row = firstBlockRow + blockRows * i;
        store::drawingRows[static_cast<size_t>(row)] = {-20, 5};
        store::drawingRows[static_cast<size_t>(row + 5)] = {static_cast<float>(i + 1), static_cast<float>(i + 1)};
    }
    store::recountUsedRows();
    remeasureAll();
    return text::textFont && text::textFont.info().face == "DejaVu Sans";
}

void BM_TableOf5000TextLinesOneWidthForAll(benchmark::State& state) {
    startBenchProgram(1920, 1080);
    render::zoom = 1;
    render::offX = 0;
    render::offY = 1070;
    if (!makeDrawing()) return state.SkipWithError("DejaVu Sans is not installed");
    m::show();
    std::vector<int32_t> all(lines);
    std::iota(all.begin(), all.end(), 0);
    double listing = 0, ok = 0, floorTime = 0;
    int round = 0;
    bool applied = true;
    for (auto _ : state) {
        floorTime += timed(remeasureAll);
        listing += timed(m::fillTextLineList);
        m::selectRows(all, 0);
        const std::string width = round++ % 2 == 0 ? "80" : "90";
        m::typeInBox(m::NumberBox::width, width);
        ok += timed(m::okbutton_Click);
        applied = applied && text::textLineAt(lines).widthPercent == std::stof(width);
    }
    if (!applied) return state.SkipWithError("OK did not apply the width to every line");
    const auto n = static_cast<double>(state.iterations());
    state.counters["list_ms"] = listing / n * 1e3;
    state.counters["ok_ms"] = ok / n * 1e3;
    state.counters["floor_ms"] = floorTime / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", (listing + ok) / floorTime, 1.6);
}
BENCHMARK(BM_TableOf5000TextLinesOneWidthForAll)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
