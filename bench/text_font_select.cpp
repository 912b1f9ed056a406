// The fonts of 1,000 stored texts selected one after another, alternating between three faces as
// a redraw of many texts does (each text's own font made, read back and its record refilled,
// kerning pairs loaded; the text emptied for the selection, as the text figures do), beside the
// font layer making the three fonts once from a clear cache (the floor). Counters: milliseconds
// of thread processor time per pass and the ratio of work to floor.
#include "platform/fonts.h"
#include "store/textlines.h"
#include "text/textengine.h"

#include "benchhooks.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> faces = {"DejaVu Sans", "Liberation Sans", "DejaVu Serif"};

std::vector<text::TextLineRecord> storedTexts() {
    std::vector<text::TextLineRecord> out;
    for (int i = 0; i < 1000; ++i) {
        text::TextLineRecord r;
        r.fontKind = 1;
        text::stringToFaceName(r, faces[static_cast<size_t>(i) % faces.size()]);
        r.weight = i % 2 ? 700 : 400;
        r.pitchAndFamily = 0x22;
        r.height = static_cast<float>(5 + i % 7);
        r.widthPercent = 100;
        r.interline = 1.5f;
        r.origin = {static_cast<float>(i % 40) * 10, static_cast<float>(i / 40) * 10};
        r.outputMode = 2;
        out.push_back(r);
    }
    return out;
}

size_t selectAll(const std::vector<text::TextLineRecord>& texts) {
    size_t sum = 0;
    for (const text::TextLineRecord& t : texts) {
        text::currentTextLine = t;
        double x = t.origin.x, y = t.origin.y;
        text::selectTextFont(2, x, y);
        sum += text::kerningPairs.size() + text::currentTextLine.fontMismatch;
    }
    return sum;
}

size_t makeThree() {
    platform::clearFontCaches();
    size_t sum = 0;
    for (const std::string& face : faces) {
        platform::FontRequest r;
        r.face = face;
        r.weight = 400;
        r.pitchAndFamily = 0x22;
        sum += platform::makeFont(r).info().face.size();
    }
    return sum;
}

void BM_SelectFontsOfStoredTexts(benchmark::State& state) {
    platform::resetFonts();
    for (const std::string& face : faces)
        if (platform::listFontStyles(face).empty()) return state.SkipWithError((face + " is not installed").c_str());
    const std::vector<text::TextLineRecord> texts = storedTexts();
    double work = 0, floor = 0;
    for (auto _ : state) {
        floor += timed([&] { benchmark::DoNotOptimize(makeThree()); });
        work += timed([&] { benchmark::DoNotOptimize(selectAll(texts)); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["select_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, 5);
}
BENCHMARK(BM_SelectFontsOfStoredTexts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
