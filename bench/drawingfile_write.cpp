// Writing a full drawing: 128,500-row tables filled up to the append limit with polylines and
// 200 text lines, saved to a file in a temporary folder.
#include "benchhooks.h"
#include "files/drawingfile.h"
#include "platform/dialogs.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/textlines.h"

#include "fulldrawing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void BM_WriteFullDrawing(benchmark::State& state) {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string()); // as after start-up: every text number reads
    const auto folder = std::filesystem::temp_directory_path() / "qm-bench-drawingfile";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    layFullDrawing(store::MAXPUNT - 405); // MAXPOINTER ends on the append limit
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
