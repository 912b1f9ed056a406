// A drawing of 200 text blocks of 10 characters (DejaVu Sans and Liberation Sans in turn, height
// 12, on a 1920 x 1080 canvas) redrawn block by block as the redraw hands each to the text
// engine, which loads its record, makes its font and lays it out, in normal view and in colour
// view (glyphs filled). The floor: the plain polyline and Bezier calls of the same outlines on
// the same canvas. Counters: milliseconds of thread processor time per redraw and each view's
// ratio to the floor.
#include "platform/canvas.h"
#include "render/pens.h"
#include "render/segmentrenderer.h"
#include "render/textfigures.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "text/textengine.h"
#include "text/textremeasure.h"

#include "benchhooks.h"
#include "benchprogram.h"
#include "plaincalls.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int blocks = 200;
constexpr int32_t firstBlockRow = 7;
constexpr int32_t blockRows = 6;

void view(int16_t mode) {
    render::zoom = 2;
    render::offX = 10;
    render::offY = 1070;
    render::viewMode = mode;
    platform::tekening.drawMode = platform::drawModeCopyPen;
}

// The drawing: block i at row 7 + 6 i naming record i + 1, measured as the program measures it.
bool makeDrawing() {
    for (int i = 0; i < blocks; ++i) {
        const int16_t slot = text::findFreeTextLineSlot();
        text::TextLineRecord& r = text::textLineAt(slot);
        r = text::TextLineRecord{};
        r.fontKind = 1;
        text::stringToFaceName(r, i % 2 == 0 ? "DejaVu Sans" : "Liberation Sans");
        r.weight = 400;
        r.height = 12;
        r.widthPercent = 100;
        r.interline = 1.2f;
        r.outputMode = 2;
        r.colour = platform::rgb(200, 40, 40);
        r.text = "Signs " + std::to_string(1000 + i);
        r.origin = r.baseStart = {static_cast<float>(5 + (i % 10) * 95), static_cast<float>(10 + (i / 10) * 26)};
        const int32_t row = firstBlockRow + blockRows * i;
        store::drawingRows[static_cast<size_t>(row)] = {-20, 5};
        store::drawingRows[static_cast<size_t>(row + 5)] = {static_cast<float>(slot), static_cast<float>(slot)};
        store::curRow = row;
        store::restoreTextParameters();
    }
    store::recountUsedRows();
    return text::textFont && text::textFont.info().face == "Liberation Sans";
}

void redraw() {
    for (int i = 0; i < blocks; ++i) {
        store::curRow = firstBlockRow + blockRows * i;
        int16_t code = store::textBlockCode - 100;
        render::drawRecordAtIndex(code);
    }
}

// The outlines as plain calls, from the figures the texts convert into.
std::vector<PlainCall> plainCalls() {
    const int32_t first = store::MAXPOINTER;
    for (int i = 0; i < blocks; ++i) {
        store::curRow = firstBlockRow + blockRows * i;
        store::loadCurrentSegment();
        store::curRow = store::MAXPOINTER;
        int16_t code = 33;
        text::renderTextFigure(code);
    }
    const int32_t end = store::MAXPOINTER;
    std::vector<PlainCall> calls;
    readPlainCalls(first, end, calls);
    store::clearRows(first, end);
    store::recountUsedRows();
    return calls;
}

void BM_RedrawADrawingOf200Texts(benchmark::State& state) {
    startBenchProgram(1920, 1080);
    view(0);
    if (!makeDrawing()) return state.SkipWithError("DejaVu Sans or Liberation Sans is not installed");
    const std::vector<PlainCall> calls = plainCalls();
    platform::Canvas& canvas = platform::tekening;
    double floorTime = 0, normal = 0, colour = 0;
    for (auto _ : state) {
        canvas.clear();
        view(0);
        canvas.penColour = 0;
        floorTime += timed([&] { drawPlainCalls(canvas, calls); });
        canvas.clear();
        view(0);
        normal += timed(redraw);
        canvas.clear();
        view(10);
        colour += timed(redraw);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorTime / n * 1e3;
    state.counters["normal_ms"] = normal / n * 1e3;
    state.counters["colour_ms"] = colour / n * 1e3;
    qmbench::ratioWithGoal(state, "x_normal", normal / floorTime, 5);
    qmbench::ratioWithGoal(state, "x_colour", colour / floorTime, 12);
}
BENCHMARK(BM_RedrawADrawingOf200Texts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
