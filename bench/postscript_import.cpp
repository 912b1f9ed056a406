// Importing a generated 4 MB Illustrator-style file (about 340,000 rows), in a drawing made large
// enough to take them all: as a new drawing and added to an empty drawing at its true size, every path drawn
// on the canvas as it comes in. The floor is the pre-scan of the same file (the PostScript start, the drawing start and the
// extents), which reads it once as the import's loop does. Work and floor are taken in turn in
// every iteration, as processor time of the thread; the ratios are counters.
#include "benchprogram.h"
#include "illustratorfile.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "import/postscript/importfile.h"
#include "import/postscript/postscriptimport.h"
#include "import/postscript/prescans.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"

#include "threadtime.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void prescan(const std::string& path) {
    postscript::ImportFile file;
    file.open(path);
    const postscript::PostScriptStart start = postscript::findPostScriptStart(file, postscript::startSearchQuiet);
    file.seek(start.position);
    int64_t position = start.position;
    std::string creator;
    postscript::findDrawingStart(file, postscript::drawingSearchQuiet, position, creator);
    postscript::PathExtents extents;
    postscript::scanPathExtents(file, position, extents);
    benchmark::DoNotOptimize(extents.maxX);
}

void BM_PostScriptImport(benchmark::State& state) {
    const bool adding = state.range(0) == 1;
    state.SetLabel(adding ? "added" : "new drawing");
    const std::string path = "generated.ai";
    {
        const std::string bytes = qmbench::illustratorFile("\r\n");
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    double work = 0, floor = 0;
    int32_t rows = 0;
    for (auto _ : state) {
        // Room for the whole file: the import's capacity stop would end it early.
        store::MAXPUNT = 1000000;
        store::newDrawing(0);
        startup::userMessageCalls.clear();
        files::addToDrawing = adding ? 1 : 0;
        files::importScale = 0;
        files::importOffsetX = files::importOffsetY = -10;
        work += timed([&] { postscript::importPostScriptFile(path); });
        rows = store::MAXPOINTER;
        floor += timed([&] { prescan(path); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
    state.counters["import_ms"] = work / n * 1e3;
    state.counters["prescan_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "import_x_prescan", work / floor, 3);
}
BENCHMARK(BM_PostScriptImport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(3));

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv); // the import pumps the program's events
    startBenchProgram(1010, 610);
    return runBenchmarksInFolder(argc, argv, "qm-bench-postscript-import");
}
