// The outline buffers and widths of DejaVu Sans' 224 printable codes (32 to 255) through the font
// layer: on a font just made, so that every glyph is read from the file ("first"), and again on
// the same font ("repeated"), each beside FreeType's own loading of the same glyphs, unscaled,
// and the walk over their outlines (the floor), work and floor taken in turn in every iteration.
// The first pass's floor reads from a face just opened too ("floor"), and also from a face that
// has read them before ("warm_floor"). Counters: milliseconds of thread processor time per pass
// and the ratios of work to floor.
#include "platform/fonts.h"

#include "freetypefloor.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

platform::Font makeDejaVuSans() {
    platform::FontRequest request;
    request.face = "DejaVu Sans";
    request.weight = 400;
    return platform::makeFont(request);
}

size_t fetchAll(const platform::Font& font) {
    std::vector<uint8_t> buffer;
    platform::CharWidths widths;
    size_t sum = 0;
    for (int32_t code = 32; code <= 255; ++code) {
        const int32_t size = font.glyphOutline(code, buffer);
        if (size > 0) sum += static_cast<size_t>(size);
        if (font.charWidths(code, widths)) sum += static_cast<size_t>(widths.b);
    }
    return sum;
}

// The printable codes 32 to 255.
std::vector<unsigned char> printableCodes() {
    std::vector<unsigned char> codes;
    for (int code = 32; code <= 255; ++code) codes.push_back(static_cast<unsigned char>(code));
    return codes;
}

class Floor : public FreeTypeFloor {
public:
    explicit Floor(const std::string& file) : FreeTypeFloor(file, printableCodes()) {}
};

struct Pair {
    double work = 0, floor = 0;
    void report(benchmark::State& state, const std::string& name, double goal) const {
        const auto n = static_cast<double>(state.iterations());
        state.counters[name + "_ms"] = work / n * 1e3;
        state.counters["floor_ms"] = floor / n * 1e3;
        qmbench::ratioWithGoal(state, "x_floor", work / floor, goal);
    }
};

// The font layer's DejaVu Sans and its file, or why the benchmark cannot run.
bool prepare(benchmark::State& state, std::string& file) {
    platform::resetFonts();
    const std::vector<platform::FontStyleInfo> styles = platform::listFontStyles("DejaVu Sans");
    if (styles.empty() || styles[0].style != "Book" || makeDejaVuSans().info().face != "DejaVu Sans") {
        state.SkipWithError("DejaVu Sans is not installed (fonts-dejavu-core)");
        return false;
    }
    file = styles[0].file;
    return true;
}

void BM_FirstFetch(benchmark::State& state) {
    std::string file;
    if (!prepare(state, file)) return;
    Floor warm(file);
    if (!warm.ready()) return state.SkipWithError("FreeType cannot open DejaVu Sans");
    Pair t;
    double warmFloor = 0;
    for (auto _ : state) {
        platform::clearFontCaches();
        const platform::Font font = makeDejaVuSans();
        auto cold = std::make_unique<Floor>(file);
        t.work += timed([&] { benchmark::DoNotOptimize(fetchAll(font)); });
        t.floor += timed([&] { benchmark::DoNotOptimize(cold->pass()); });
        warmFloor += timed([&] { benchmark::DoNotOptimize(warm.pass()); });
    }
    t.report(state, "first", 3.5);
    const auto n = static_cast<double>(state.iterations());
    state.counters["warm_floor_ms"] = warmFloor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_warm_floor", t.work / warmFloor, 13);
}
BENCHMARK(BM_FirstFetch)->Unit(benchmark::kMillisecond);

void BM_RepeatedFetch(benchmark::State& state) {
    std::string file;
    if (!prepare(state, file)) return;
    Floor floor(file);
    if (!floor.ready()) return state.SkipWithError("FreeType cannot open DejaVu Sans");
    const platform::Font font = makeDejaVuSans();
    fetchAll(font);
    Pair t;
    for (auto _ : state) {
        t.work += timed([&] { benchmark::DoNotOptimize(fetchAll(font)); });
        t.floor += timed([&] { benchmark::DoNotOptimize(floor.pass()); });
    }
    t.report(state, "repeated", 0.1);
}
BENCHMARK(BM_RepeatedFetch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
