// Make Vectors on the 3000 x 2000 scan of shapes and text (scanpicture.h): from the edge bitmap
// through tracing, corners, fitting and output into the drawing, with the chaining of the new
// figures that follows timed apart, beside potrace's whole run on the same bitmap written as a
// PBM, in turn in every iteration. Goal: Make Vectors at most twice potrace's run; the ratio is
// the counter x_potrace. All are processor time: ours the thread's, potrace's its own (user and
// system).
#include "benchhooks.h"
#include "benchprogram.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "pointedit/figurechaining.h"
#include "render/bitmapoverlay.h"
#include "shared/languagetexts.h"
#include "shared/messages.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "threadtime.h"
#include "trace/contourtrace.h"
#include "trace/edgebitmap.h"
#include "trace/scanform.h"
// After the program's headers: Qt's names would clash with theirs.
#include "potracerun.h"
#include "scanpicture.h"

#include "guibenchmarkmain.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void emptyDrawing() {
    store::resetDrawingRows();
    store::writeOutlineRows(786, 563, 0);
    store::recountUsedRows();
}

void BM_MakeVectors(benchmark::State& state) {
    skipReadingPauses();
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string()); // as after start-up: every text number reads
    emptyDrawing();
    render::Masterpicture.takePicture(qmbench::benchmarkScan());
    render::bitmapScale = 1;
    render::bitmapPath = "shapes.png";
    trace::scanform::resetScanform();
    trace::scanform::Form_Load();
    trace::scanform::loadBitmapPreview();
    const std::string pbm = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") +
                            "/make_vectors_bench.pbm";
    qmbench::writeScanPbm(pbm);
    double work = 0, chaining = 0, other = 0, wallWork = 0, wallChaining = 0;
    int32_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        emptyDrawing();
        commands::resetMessages();
        startup::resetUserMessage();
        platform::resetDialogs();
        state.ResumeTiming();
        const auto wall0 = std::chrono::steady_clock::now();
        work += timed([] {
            trace::loadVectoriseSettings();
            trace::buildEdgeBitmap();
            trace::traceAllContours();
            trace::releaseVectoriseArrays();
        });
        const auto wall1 = std::chrono::steady_clock::now();
        rows = store::curRow - store::firstFigureRow;
        chaining += timed([] { pointedit::chainAllFigures(0); });
        wallWork += std::chrono::duration<double>(wall1 - wall0).count();
        wallChaining += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall1).count();
        const double p = qmbench::potraceSeconds(pbm);
        if (p < 0) {
            state.SkipWithError("potrace could not be run (Debian package potrace)");
            break;
        }
        other += p;
    }
    std::remove(pbm.c_str());
    std::remove((pbm + ".svg").c_str());
    const auto n = static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
    state.counters["vectors_ms"] = work / n * 1e3;
    state.counters["chaining_ms"] = chaining / n * 1e3;
    state.counters["potrace_ms"] = other / n * 1e3;
    state.counters["vectors_wall_ms"] = wallWork / n * 1e3;
    state.counters["chaining_wall_ms"] = wallChaining / n * 1e3;
    qmbench::ratioWithGoal(state, "x_potrace", other > 0 ? work / other : 0, 2);
}

} // namespace

BENCHMARK(BM_MakeVectors)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(5));

QM_GUI_BENCHMARK_MAIN()
