// Writing a full drawing: 128,500-row tables filled up to the append limit with polylines and
// 200 text lines, saved to a file in a temporary folder, beside its floor: a write and fsync of
// the same bytes through a temporary file and a rename, as a save puts its file. Both are
// processor time of the thread, taken in turn in every iteration; the ratio is a counter. The
// program runs without a Qt application, as the program's library can: the save's note on open
// figures is recorded, not shown, and closes at once.
#include "benchfolder.h"
#include "benchhooks.h"
#include "files/drawingfile.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shared/languagetexts.h"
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

namespace {

void BM_WriteFullDrawing(benchmark::State& state) {
    platform::headlessDialogs = true;
    startup::timedNoteTenths = 0;
    startup::languageTexts.assign(881, std::string()); // as after start-up: every text number reads
    const auto folder = qmbench::benchFolder("qm-bench-drawingfile");
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    layFullDrawing(store::MAXPUNT - 405); // MAXPOINTER ends on the append limit
    // The first save chains the drawing's open figures; every save after it finds them chained,
    // and that is the save timed.
    std::string first = "full.qlo";
    if (files::writeDrawingFile(first) != files::DrawingWriteResult::written) {
        state.SkipWithError("write failed");
        return;
    }
    double save = 0, floor = 0;
    for (auto _ : state) {
        save += timed([&] {
            std::string path = "full.qlo";
            if (files::writeDrawingFile(path) != files::DrawingWriteResult::written)
                state.SkipWithError("write failed");
        });
        const std::string bytes = platform::readWholeFile("full.qlo");
        floor += timed([&] { plainWrite(bytes); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = save / n * 1e3;
    state.counters["writeFsync_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_writeFsync", save / floor, 25);
    state.counters["rows"] = store::MAXPOINTER;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / "full.qlo"));
    state.counters["texts"] = text::textLineCapacity;
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteFullDrawing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
