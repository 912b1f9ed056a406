// The vectoriser's tracing of a 3000 x 2000 scan of shapes and text (discs, rings, squares and
// lines of DejaVu Sans), with a fitting that does nothing, beside potrace's whole run on the
// same bitmap written as a PBM, in turn in every iteration. Goal: the tracing at most half of
// potrace's run; the ratio is the counter x_potrace. Both are processor time: the tracing the
// thread's, potrace's its own (user and system).
#include "benchhooks.h"
#include "scanpicture.h"
#include "potracerun.h"
#include "platform/canvas.h"
#include "render/bitmapoverlay.h"
#include "store/drawingrows.h"
#include "threadtime.h"
#include "trace/contourcorners.h"
#include "trace/contourtrace.h"
#include "trace/edgebitmap.h"
#include "trace/scanform.h"

#include <QFont>
#include <QFontDatabase>
#include "guibenchmarkmain.h"
#include "smallrun.h"
#include "ratiogoal.h"
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>


#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using qmbench::width;
using qmbench::height;

// The dialog as it stands once its preview is ready.
void openDialog() {
    trace::scanform::resetScanform();
    render::bitmapPath = "shapes.png";
    trace::scanform::Form_Load();
    trace::scanform::loadBitmapPreview();
}

void fitNothing(int32_t) {}

int64_t contoursTraced = 0;
void countAndProcess() {
    ++contoursTraced;
    trace::processContour();
}

void BM_ContourTrace(benchmark::State& state) {
    store::resetDrawingRows();
    render::Masterpicture.takePicture(qmbench::benchmarkScan());
    render::bitmapScale = 1;
    openDialog();
    const std::string pbm = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") +
                            "/contour_trace_bench.pbm";
    qmbench::writeScanPbm(pbm);
    double work = 0, other = 0;
    for (auto _ : state) {
        state.PauseTiming();
        trace::buildEdgeBitmap();
        trace::loadVectoriseSettings();
        trace::stretchFitter = fitNothing;
        trace::contourProcessor = countAndProcess;
        contoursTraced = 0;
        state.ResumeTiming();
        work += timed([] { trace::traceAllContours(); });
        const double p = qmbench::potraceSeconds(pbm);
        if (p < 0) {
            state.SkipWithError("potrace could not be run (Debian package potrace)");
            break;
        }
        other += p;
        state.PauseTiming();
        trace::releaseVectoriseArrays();
        state.ResumeTiming();
    }
    std::remove(pbm.c_str());
    std::remove((pbm + ".svg").c_str());
    const auto n = static_cast<double>(state.iterations());
    state.counters["contours"] = static_cast<double>(contoursTraced);
    state.counters["trace_ms"] = work / n * 1e3;
    state.counters["potrace_ms"] = other / n * 1e3;
    qmbench::ratioWithGoal(state, "x_potrace", other > 0 ? work / other : 0, 0.5);
}

} // namespace

BENCHMARK(BM_ContourTrace)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(5));

QM_GUI_BENCHMARK_MAIN()
