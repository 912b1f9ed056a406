// The DXF and DesignCAD text exports of a full drawing: 128,500-row tables filled up to the
// append limit with polylines, arcs and Beziers, written to files in a temporary folder. The
// floor is the least any text export of those rows costs: every used row's two numbers in their
// shortest form, one row a line, built in memory and put in place the same way, taken in turn
// with the export in every iteration. Times are processor time of the thread; the ratio is a
// counter.
#include "benchfolder.h"
#include "benchhooks.h"
#include "files/dc2writer.h"
#include "files/dxfwriter.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"

#include "fulldrawing.h"
#include "workfloor.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path folder = qmbench::benchFolder("qm-bench-cadexport");

void prepare() {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string()); // as after start-up: every text number reads
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    layFullDrawingOfPolylinesAndArcs(store::MAXPUNT - 405); // MAXPOINTER ends on the append limit
}

// The floor: the text of every used row, put in place; its length.
size_t textOfEveryRow() {
    std::string out;
    out.reserve(static_cast<size_t>(store::MAXPOINTER) * 24);
    char buf[32];
    for (int32_t r = 1; r < store::MAXPOINTER; ++r) {
        const store::Row& row = store::drawingRows[static_cast<size_t>(r)];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, row.x).ptr);
        out += ' ';
        out.append(buf, std::to_chars(buf, buf + sizeof buf, row.y).ptr);
        out += "\r\n";
    }
    platform::writeFileAtomically("floor.txt", out);
    return out.size();
}

template <files::DrawingWriteResult (*write)(const std::string&)>
void exportFullDrawing(benchmark::State& state, const char* path, double goal) {
    prepare();
    WorkAndFloor pair;
    size_t floorBytes = 0;
    for (auto _ : state) {
        platform::resetDialogs();
        files::DrawingWriteResult result{};
        pair.work += timed([&] { result = write(path); });
        if (result != files::DrawingWriteResult::written) state.SkipWithError("export failed");
        pair.floor += timed([&] { floorBytes = textOfEveryRow(); });
    }
    pair.report(state, "export", "floor", goal);
    state.counters["rows"] = store::MAXPOINTER;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / path));
    state.counters["floor_bytes"] = static_cast<double>(floorBytes);
    std::filesystem::remove_all(folder);
}

void BM_WriteDxf(benchmark::State& state) {
    exportFullDrawing<files::writeDxf>(state, "full.dxf", 110);
}
BENCHMARK(BM_WriteDxf)->Unit(benchmark::kMillisecond);

void BM_WriteDc2(benchmark::State& state) {
    exportFullDrawing<files::writeDc2>(state, "full.dc2", 22);
}
BENCHMARK(BM_WriteDc2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
