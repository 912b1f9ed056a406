// Reading a generated 4 MB Illustrator-style file as lines, and its pre-scans (the PostScript
// start, the drawing start and the extents), with each line end: LF, CR and CR LF. The floor is
// a plain loop that reads the same file in 64 KB blocks and splits its bytes into lines at each
// CR or LF, copying every line into a string. Work and floor are taken in turn in every
// iteration, as processor time of the thread; the ratios are counters.
#include "benchhooks.h"
#include "benchprogram.h"
#include "illustratorfile.h"
#include "postscriptlines.h"
#include "import/postscript/importfile.h"
#include "import/postscript/prescans.h"
#include "platform/dialogs.h"
#include "platform/numberformat.h"
#include "shared/languagetexts.h"

#include "threadtime.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace {

struct Passes {
    int64_t drawingStart = 0;
    postscript::PathExtents extents;
};

Passes prescan(postscript::ImportFile& file) {
    Passes p;
    file.seek(1);
    const postscript::PostScriptStart start = postscript::findPostScriptStart(file, postscript::startSearchQuiet);
    file.seek(start.position);
    int64_t position = start.position;
    std::string creator;
    postscript::findDrawingStart(file, postscript::drawingSearchQuiet, position, creator);
    p.drawingStart = position;
    postscript::scanPathExtents(file, position, p.extents);
    return p;
}

// The floor: blocks of the file split at CR or LF (a CR LF pair is one line end), each line
// copied into a string.
int64_t splitPlainly(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::string block(64 * 1024, '\0'), line;
    int64_t lines = 0, bytes = 0;
    bool afterCr = false;
    for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;) {
        const char* p = block.data();
        const char* const stop = p + got;
        while (p < stop) {
            if (afterCr && *p == '\n') ++p;
            afterCr = false;
            const char* e = p;
            while (e < stop && *e != '\n' && *e != '\r')
                ++e;
            line.append(p, static_cast<size_t>(e - p));
            if (e == stop) break;
            afterCr = *e == '\r';
            bytes += static_cast<int64_t>(line.size());
            line.clear();
            ++lines;
            p = e + 1;
        }
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes);
    return lines;
}

void BM_PostScriptRead(benchmark::State& state) {
    const std::string end = state.range(0) == 0 ? "\n" : state.range(0) == 1 ? "\r" : "\r\n";
    state.SetLabel(state.range(0) == 0 ? "LF" : state.range(0) == 1 ? "CR" : "CR LF");
    const std::string path = "generated.ai";
    {
        const std::string bytes = qmbench::illustratorFile(end);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    postscript::ImportFile file;
    file.open(path);
    double read = 0, scan = 0, floor = 0;
    int64_t lines = 0, floorLines = 0;
    Passes passes;
    for (auto _ : state) {
        read += timed([&] { lines = qmbench::readAllLines(file); });
        scan += timed([&] { passes = prescan(file); });
        floor += timed([&] { floorLines = splitPlainly(path); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["MB"] = static_cast<double>(file.length()) / (1024.0 * 1024.0);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["floor_lines"] = static_cast<double>(floorLines);
    state.counters["width"] = passes.extents.maxX - passes.extents.minX;
    state.counters["read_ms"] = read / n * 1e3;
    state.counters["prescan_ms"] = scan / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "read_x_floor", read / floor, 2);
    qmbench::ratioWithGoal(state, "prescan_x_floor", scan / floor, 13);
}
BENCHMARK(BM_PostScriptRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(5));

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv); // the passes pump the program's events, as in an import
    platform::keepCNumberFormat();
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string());
    return runBenchmarksInFolder(argc, argv, "qm-bench-postscript");
}
