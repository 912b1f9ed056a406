// A text of 2,000 characters (40 lines of 50) in the shipped single-line stroke font, laid out
// as the program lays texts out: measured into the extents (mode 99) and drawn on a 1920 x 1080
// canvas (mode 2). The floor: reading the font file's stroke records of the same 2,000
// characters once with a plain loop (the file opened, every character's index entry and records
// read, the file closed). Counters: milliseconds of thread processor time per pass and each
// pass's ratio to the floor.
#include "platform/canvas.h"
#include "platform/files.h"
#include "render/textfigures.h"
#include "shared/view.h"
#include "store/textlines.h"
#include "text/strokefonts.h"
#include "text/textengine.h"
#include "text/textlayout.h"

#include "benchhooks.h"
#include "fortylines.h"
#include "benchprogram.h"
#include "threadtime.h"

#include <benchmark/benchmark.h>

#include "guibenchmarkmain.h"
#include "ratiogoal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The floor: one pass over the file reading each character's index entry and its records.
int64_t readRecordsOnce(const std::string& file, const std::string& text) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return -1;
    int64_t sum = 0;
    std::vector<int16_t> records;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32 || c > 175) continue;
        unsigned char entry[8];
        std::fseek(f, 128 + 8 * (c - 32), SEEK_SET);
        if (std::fread(entry, 1, 8, f) != 8) break;
        const int32_t p = entry[0] | entry[1] << 8 | entry[2] << 16 | entry[3] << 24;
        const int16_t n = static_cast<int16_t>(entry[6] | entry[7] << 8);
        if (p <= 20000 || n <= 0) continue;
        records.resize(static_cast<size_t>(2 * n));
        std::fseek(f, p - 1, SEEK_SET);
        if (std::fread(records.data(), 4, static_cast<size_t>(n), f) != static_cast<size_t>(n)) break;
        for (const int16_t v : records) sum += v;
    }
    std::fclose(f);
    return sum;
}

void useStrokeText(const std::string& text) {
    text::TextLineRecord r;
    r.fontKind = 0;
    r.height = 10;
    r.widthPercent = 100;
    r.interline = 1.2f;
    r.text = text;
    text::currentTextLine = r;
    text::ownFontActive = -1;
    text::ownFontPath = "c:\\qlofonts\\QMLINE.QLF";
}

void drawOnCanvas() {
    const text::TextLineRecord& t = text::currentTextLine;
    render::zoom = 2;
    render::offX = 5;
    render::offY = 1075;
    render::viewMode = 0;
    text::textOutputMode = 2;
    text::rotationSin = 0;
    text::rotationCos = 1;
    double x = t.origin.x, y = t.origin.y + 470;
    text::layoutText(x, y, t.interline * t.height, t.text, 17);
}

void BM_LayOutAStrokeTextOf2000Characters(benchmark::State& state) {
    startBenchProgram(1920, 1080);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "qm-stroke-text";
    std::filesystem::create_directories(root / "qlofonts");
    const std::string font = (root / "qlofonts" / "QMLINE.QLF").string();
    std::filesystem::copy_file(QM_SOURCE_DATA_DIR "/qlofonts/QMLINE.QLF", font,
                               std::filesystem::copy_options::overwrite_existing);
    platform::driveRoot = root.string();
    const std::string text = fortyLines();
    useStrokeText(text);

    double measured = 0, drawn = 0, floorTime = 0;
    for (auto _ : state) {
        floorTime += timed([&] { benchmark::DoNotOptimize(readRecordsOnce(font, text)); });
        measured += timed([] { text::measureTextExtents(99); });
        drawn += timed([] { drawOnCanvas(); });
    }
    if (text::currentTextLine.x2 <= text::currentTextLine.x1) state.SkipWithError("the text measured nothing");
    const auto n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorTime / n * 1e3;
    state.counters["measure_ms"] = measured / n * 1e3;
    state.counters["canvas_ms"] = drawn / n * 1e3;
    qmbench::ratioWithGoal(state, "x_measure", measured / floorTime, 0.22);
    qmbench::ratioWithGoal(state, "x_canvas", drawn / floorTime, 0.15);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LayOutAStrokeTextOf2000Characters)->Unit(benchmark::kMillisecond);

} // namespace

QM_GUI_BENCHMARK_MAIN()
