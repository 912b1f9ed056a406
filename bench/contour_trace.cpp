// The vectoriser's tracing of a 3000 x 2000 scan of shapes and text (discs, rings, squares and
// lines of DejaVu Sans), with a fitting that does nothing, beside potrace's whole run on the
// same bitmap written as a PBM, in turn in every iteration. Goal: the tracing at most half of
// potrace's run; the ratio is the counter x_potrace. Both are processor time: the tracing the
// thread's, potrace's its own (user and system).
#include "benchhooks.h"
#include "scanpicture.h"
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
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

extern char** environ;

namespace {

using qmbench::width;
using qmbench::height;
using qmbench::shapesAndText;
const char* const potrace = "/usr/bin/potrace";

// The dialog as it stands once its preview is ready.
void openDialog() {
    trace::scanform::resetScanform();
    render::bitmapPath = "shapes.png";
    trace::scanform::Form_Load();
    trace::scanform::loadBitmapPreview();
}

void writePbm(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P4\n" << width << " " << height << "\n";
    for (int32_t y = 0; y < height; ++y) {
        std::string bits(static_cast<size_t>((width + 7) / 8), '\0');
        for (int32_t x = 0; x < width; ++x)
            if (trace::greyAt(x, y) < 63) bits[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        out << bits;
    }
}

// Processor time of one run of potrace on the PBM (its curves into an SVG nobody reads); -1
// when it could not run.
double potraceSeconds(const std::string& pbm) {
    const std::string out = pbm + ".svg";
    char* const argv[] = {const_cast<char*>(potrace), const_cast<char*>("-b"), const_cast<char*>("svg"),
                          const_cast<char*>("-o"), const_cast<char*>(out.c_str()), const_cast<char*>(pbm.c_str()),
                          nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, potrace, nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

void fitNothing(int32_t) {}

int64_t contoursTraced = 0;
void countAndProcess() {
    ++contoursTraced;
    trace::processContour();
}

void BM_ContourTrace(benchmark::State& state) {
    store::resetDrawingRows();
    render::Masterpicture.takePicture(shapesAndText());
    render::bitmapScale = 1;
    openDialog();
    const std::string pbm = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") +
                            "/contour_trace_bench.pbm";
    writePbm(pbm);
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
        const double p = potraceSeconds(pbm);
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
    state.counters["x_potrace"] = other > 0 ? work / other : 0;
}

} // namespace

BENCHMARK(BM_ContourTrace)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
