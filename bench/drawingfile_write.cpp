// Writing a full drawing: 128,500-row tables filled up to the append limit with polylines and
// 200 text lines, saved to a file in a temporary folder.
#include "files/drawingfile.h"
#include "platform/dialogs.h"
#include "startup/languagetexts.h"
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
    const int32_t last = store::MAXPUNT - 405; // MAXPOINTER ends on the append limit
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

void BM_WriteFullDrawing(benchmark::State& state) {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string()); // as after start-up: every text number reads
    const auto folder = std::filesystem::temp_directory_path() / "qm-bench-drawingfile";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    layFullDrawing();
    for (auto _ : state) {
        std::string path = "full.qlo";
        if (files::writeDrawingFile(path) != files::DrawingWriteResult::written)
            state.SkipWithError("write failed");
    }
    state.counters["rows"] = store::MAXPOINTER;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / "full.qlo"));
    state.counters["texts"] = text::textLineCapacity;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteFullDrawing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
