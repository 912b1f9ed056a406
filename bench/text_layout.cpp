// A text of 2,000 characters (40 lines of 50) in DejaVu Sans laid out as the program lays texts
// out: measured into the extents (mode 99), traced into a running plot's path (mode 2, the moves
// going to a recorder in place of the plotter), bent on an arc (measured), and its width measured.
// The floor: FreeType loading the same 2,000 glyphs unscaled and decomposing their outlines.
// Counters: milliseconds of thread processor time per pass and each pass's ratio to the floor.
#include "platform/fonts.h"
#include "render/plotmoves.h"
#include "render/textfigures.h"
#include "shared/view.h"
#include "store/textlines.h"
#include "text/fontviewform.h"
#include "text/textengine.h"
#include "text/textlayout.h"

#include "benchhooks.h"
#include "fortylines.h"
#include "freetypefloor.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string dejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Selects DejaVu Sans for the record as the text figures do (text emptied for the selection,
// the font left selected in the preview's context).
bool selectFont(const std::string& text, float round) {
    text::TextLineRecord r;
    r.fontKind = 1;
    text::stringToFaceName(r, "DejaVu Sans");
    r.weight = 400;
    r.height = 10;
    r.widthPercent = 100;
    r.interline = 1.2f;
    r.round = round;
    r.outputMode = 2;
    text::currentTextLine = r;
    double x = 0, y = 0;
    text::selectTextFont(2, x, y);
    if (!text::textFont || text::textFont.info().face != "DejaVu Sans") return false;
    text::selectTextFontIntoPreview();
    text::currentTextLine.text = text;
    return true;
}

size_t recordedMoves = 0;
void countMove(plot::PlotCommand&, double, double) {
    ++recordedMoves;
}

void measure() {
    text::measureTextExtents(99);
}

size_t traceIntoPlot() {
    const text::TextLineRecord& t = text::currentTextLine;
    render::setIdentityView();
    plot::plottingActive = 1;
    plot::plotSink = countMove;
    recordedMoves = 0;
    text::textOutputMode = 2;
    text::rotationSin = 0;
    text::rotationCos = 1;
    double x = t.origin.x, y = t.origin.y;
    text::layoutText(x, y, t.interline * t.height, t.text, 17);
    plot::plottingActive = 0;
    return recordedMoves;
}

double width() {
    double w = 0;
    text::measureTextWidth(text::currentTextLine.text, w);
    return w;
}

// The codes of the text's characters, line breaks left out.
std::vector<unsigned char> charactersOf(const std::string& text) {
    std::vector<unsigned char> codes;
    for (const char c : text)
        if (c != '\r' && c != '\n') codes.push_back(static_cast<unsigned char>(c));
    return codes;
}

void BM_LayOutATextOf2000Characters(benchmark::State& state) {
    platform::resetFonts();
    const std::string text = fortyLines();
    FreeTypeFloor floor(dejaVuSansFile, charactersOf(text));
    if (!floor.ready() || floor.glyphs() != 2000) return state.SkipWithError("DejaVu Sans is not installed");
    if (!selectFont(text, 0)) return state.SkipWithError("DejaVu Sans cannot be made");
    double measured = 0, traced = 0, bent = 0, widths = 0, floorTime = 0;
    for (auto _ : state) {
        floorTime += timed([&] { benchmark::DoNotOptimize(floor.pass()); });
        selectFont(text, 0);
        measured += timed([&] { measure(); });
        traced += timed([&] { benchmark::DoNotOptimize(traceIntoPlot()); });
        widths += timed([&] { benchmark::DoNotOptimize(width()); });
        selectFont(text, 90);
        bent += timed([&] { measure(); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorTime / n * 1e3;
    state.counters["measure_ms"] = measured / n * 1e3;
    state.counters["plot_ms"] = traced / n * 1e3;
    state.counters["arc_ms"] = bent / n * 1e3;
    state.counters["width_ms"] = widths / n * 1e3;
    qmbench::ratioWithGoal(state, "x_measure", measured / floorTime, 23);
    qmbench::ratioWithGoal(state, "x_plot", traced / floorTime, 37);
    qmbench::ratioWithGoal(state, "x_arc", bent / floorTime, 16);
    qmbench::ratioWithGoal(state, "x_width", widths / floorTime, 0.2);
}
BENCHMARK(BM_LayOutATextOf2000Characters)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
