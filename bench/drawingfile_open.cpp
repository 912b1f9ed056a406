// Opening a full drawing: 128,500-row tables filled with polylines and 200 text blocks nearly
// up to the reading limit, saved once, then read again as a new drawing (header, text lines,
// the main section and its continuation blocks, the row dots and the recount).
#include "files/drawingfile.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "platform/dialogs.h"
#include "startup/languagetexts.h"
#include "startup/pointlimit.h"
#include "store/drawingrows.h"
#include "text/textlines.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void layFullDrawing() {
    store::resetDrawingRows();
    text::resetTextLines();
    text::textLineCapacity = 200;
    text::textLines.assign(201, text::TextLineRecord{});
    const store::Row outline[] = {{-2, 5}, {0.1f, 0.1f}, {786, 0.1f}, {786, 563}, {0.1f, 563}, {0.1f, 0.1f}};
    for (int r = 1; r <= 6; ++r)
        store::drawingRows[static_cast<size_t>(r)] = outline[r - 1];
    // Reading leaves 5 free rows before every continuation block; this leaves room for them
    // below the reading limit, so the whole drawing comes back.
    const int32_t last = store::MAXPUNT - 440;
    int32_t r = 7;
    int16_t textsPlaced = 0;
    while (r + 1 <= last) {
        if (textsPlaced < 200 && r % 600 < 101 && r + 5 <= last) {
            const int16_t t = ++textsPlaced;
            text::TextLineRecord& rec = text::textLines[static_cast<size_t>(t)];
            rec.text = "Text line " + std::to_string(t);
            rec.height = 10;
            rec.x1 = 10;
            rec.y1 = 20;
            rec.x2 = 110;
            rec.y2 = 10;
            rec.colour = -1;
            const store::Row block[] = {{-20, 5},  {10, 10}, {110, 10},
                                        {110, 20}, {10, 20}, {static_cast<float>(t), static_cast<float>(t)}};
            for (int k = 0; k < 6; ++k)
                store::drawingRows[static_cast<size_t>(r + k)] = block[k];
            r += 6;
            continue;
        }
        const int n = std::min<int32_t>(100, last - r);
        store::drawingRows[static_cast<size_t>(r)] = store::Row{-2.0f, static_cast<float>(n)};
        for (int k = 1; k <= n; ++k)
            store::drawingRows[static_cast<size_t>(r + k)] = store::Row{
                static_cast<float>((r + k) % 786) + 0.5f, static_cast<float>((r + k) % 563) + 0.5f};
        r += n + 1;
    }
    store::MAXPOINTER = store::MAXPUNT - 1;
    store::recountUsedRows();
    store::recountOverlayRows();
}

void BM_OpenFullDrawing(benchmark::State& state) {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string()); // as after start-up: every text number reads
    const auto folder = std::filesystem::temp_directory_path() / "qm-bench-drawingfile-open";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    layFullDrawing();
    std::string path = "full.qlo";
    if (files::writeDrawingFile(path) != files::DrawingWriteResult::written) {
        state.SkipWithError(("write failed: error " + std::to_string(files::lastWriteError)).c_str());
        return;
    }
    const std::string file = path;
    for (auto _ : state) {
        files::loadMode = 1;
        files::selectedFilePath = file;
        files::getfile(file);
    }
    if (!platform::shownMessages.empty() || !startup::pointLimitWarnings.empty())
        state.SkipWithError("the drawing did not open whole");
    state.counters["rows"] = store::MAXPOINTER;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / file));
    state.counters["texts"] = text::textLineCapacity;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenFullDrawing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
