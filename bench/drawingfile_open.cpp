// Opening a full drawing: 128,500-row tables filled with polylines and 200 text blocks nearly
// up to the reading limit, saved once, then read again as a new drawing (header, text lines,
// the main section and its continuation blocks, the row dots and the recount).
#include "benchhooks.h"
#include "files/drawingfile.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "platform/dialogs.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/textlines.h"

#include "fulldrawing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void BM_OpenFullDrawing(benchmark::State& state) {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string()); // as after start-up: every text number reads
    const auto folder = std::filesystem::temp_directory_path() / "qm-bench-drawingfile-open";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    layFullDrawing(store::MAXPUNT - 440); // reading leaves 5 free rows before every continuation block: room for them below the limit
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
