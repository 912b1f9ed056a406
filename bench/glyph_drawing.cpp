// A text of 2,000 characters (40 lines of 50) in DejaVu Sans drawn on a 1920 x 1080 canvas as
// the screen glyph drawing draws it, in normal view (outlines), wire-frame view (the XOR pen) and
// colour view (outlines, seeds, the flood fill with its leak test, thickening marks; at this
// size a glyph gets all of them). The floor: the plain polyline and Bezier calls of the same
// outlines on the same canvas. Counters: milliseconds of thread processor time per drawing and
// each view's ratio to the floor.
#include "platform/canvas.h"
#include "render/pens.h"
#include "render/textfigures.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "text/textengine.h"
#include "text/textlayout.h"

#include "benchhooks.h"
#include "benchprogram.h"
#include "plaincalls.h"
#include "fortylines.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// DejaVu Sans for a text of height 20 at (0, 1020), selected as the text figures select it.
bool selectFont(const std::string& text) {
    text::TextLineRecord r;
    r.fontKind = 1;
    text::stringToFaceName(r, "DejaVu Sans");
    r.weight = 400;
    r.height = 20;
    r.widthPercent = 100;
    r.interline = 1.2f;
    r.outputMode = 2;
    r.origin = {0, 1020};
    text::currentTextLine = r;
    double x = 0, y = 0;
    text::selectTextFont(2, x, y);
    if (!text::textFont || text::textFont.info().face != "DejaVu Sans") return false;
    text::selectTextFontIntoPreview();
    text::currentTextLine.text = text;
    return true;
}

void layOut(uint8_t mode) {
    const text::TextLineRecord& t = text::currentTextLine;
    text::textOutputMode = mode;
    text::rotationSin = 0;
    text::rotationCos = 1;
    double x = t.origin.x, y = t.origin.y;
    text::layoutText(x, y, t.interline * t.height, t.text, 17);
}

void view(int16_t mode) {
    render::zoom = 1;
    render::offX = 10;
    render::offY = 1070;
    render::viewMode = mode;
    render::fillColour = platform::rgb(230, 40, 40);
    render::borderColour = platform::rgb(20, 20, 160);
    platform::tekening.drawMode = mode == 1 ? platform::drawModeXorPen : platform::drawModeCopyPen;
}

std::vector<PlainCall> plainCalls() {
    const text::TextLineRecord t = text::currentTextLine;
    const float pitch = t.interline * t.height;
    std::vector<PlainCall> calls;
    size_t start = 0;
    for (int line = 0; start < t.text.size(); ++line) {
        size_t stop = t.text.find("\r\n", start);
        if (stop == std::string::npos) stop = t.text.size();
        store::curRow = 7;
        text::textOutputMode = 33;
        double x = t.origin.x, y = t.origin.y - line * pitch;
        text::layoutText(x, y, pitch, t.text.substr(start, stop - start), 17);
        readPlainCalls(7, store::curRow, calls);
        start = stop + 2;
    }
    return calls;
}

void BM_DrawATextOf2000CharactersOnTheCanvas(benchmark::State& state) {
    startBenchProgram(1920, 1080);
    const std::string text = fortyLines();
    if (!selectFont(text)) return state.SkipWithError("DejaVu Sans is not installed");
    view(0);
    const std::vector<PlainCall> calls = plainCalls();
    platform::Canvas& canvas = platform::tekening;
    double floorTime = 0, normal = 0, wire = 0, colour = 0;
    for (auto _ : state) {
        canvas.clear();
        view(0);
        canvas.penColour = 0;
        floorTime += timed([&] { drawPlainCalls(canvas, calls); });
        canvas.clear();
        view(0);
        normal += timed([] { layOut(2); });
        canvas.clear();
        view(1);
        wire += timed([] { layOut(2); });
        canvas.clear();
        view(10);
        colour += timed([] { layOut(2); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorTime / n * 1e3;
    state.counters["normal_ms"] = normal / n * 1e3;
    state.counters["wire_ms"] = wire / n * 1e3;
    state.counters["colour_ms"] = colour / n * 1e3;
    qmbench::ratioWithGoal(state, "x_normal", normal / floorTime, 3);
    qmbench::ratioWithGoal(state, "x_wire", wire / floorTime, 3);
    qmbench::ratioWithGoal(state, "x_colour", colour / floorTime, 9);
}
BENCHMARK(BM_DrawATextOf2000CharactersOnTheCanvas)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
