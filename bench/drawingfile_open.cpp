// Opening a full drawing: 128,500-row tables filled with polylines and 200 text blocks nearly
// up to the reading limit, saved once, then read again as a new drawing (header, text lines,
// the main section and its continuation blocks, the row dots and the recount), beside its
// floor: a plain read of the file into one buffer. Both are processor time of the thread, taken
// in turn in every iteration; the ratio is a counter. The program runs without a Qt
// application, as the program's library can.
#include "benchfolder.h"
#include "benchhooks.h"
#include "files/drawingfile.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "platform/dialogs.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/textlines.h"

#include "fulldrawing.h"
#include "plainfiles.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

void BM_OpenFullDrawing(benchmark::State& state) {
    platform::headlessDialogs = true;
    startup::timedNoteTenths = 0;
    startup::languageTexts.assign(881, std::string()); // as after start-up: every text number reads
    const auto folder = qmbench::benchFolder("qm-bench-drawingfile-open");
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    layFullDrawing(store::MAXPUNT - 440); // reading leaves 5 free rows before every continuation block: room for them below the limit
    std::string path = "full.qlo";
    if (files::writeDrawingFile(path) != files::DrawingWriteResult::written) {
        state.SkipWithError(("write failed: error " + std::to_string(files::lastWriteError)).c_str());
        return;
    }
    // The save's note on open figures, and its warning when its chaining neared the capacity,
    // are no part of the open.
    platform::resetDialogs();
    startup::resetPointLimit();
    const std::string file = path;
    std::vector<char> buffer(std::filesystem::file_size(folder / file) + 1);
    double open = 0, floor = 0;
    for (auto _ : state) {
        open += timed([&] {
            files::loadMode = 1;
            files::selectedFilePath = file;
            files::getfile(file);
        });
        floor += timed([&] { benchmark::DoNotOptimize(plainRead(file, buffer)); });
    }
    if (!platform::shownMessages.empty() || !startup::pointLimitWarnings.empty()) {
        const std::string what = platform::shownMessages.empty() ? "a capacity warning"
                                                                 : platform::shownMessages.front().text;
        state.SkipWithError(("the drawing did not open whole: " + what).c_str());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["open_ms"] = open / n * 1e3;
    state.counters["read_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_read", open / floor, 100);
    state.counters["rows"] = store::MAXPOINTER;
    state.counters["bytes"] = static_cast<double>(buffer.size() - 1);
    state.counters["texts"] = text::textLineCapacity;
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenFullDrawing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
