// Reading a generated 4 MB Illustrator-style file as lines, and its pre-scans (the PostScript
// start, the drawing start and the extents), with each line end: LF, CR and CR LF. The floor is
// a plain loop that reads the same file in 64 KB blocks and splits its bytes into lines at each
// CR or LF, copying every line into a string. Work and floor are taken in turn in every
// iteration, as processor time of the thread; the ratios are counters.
#include "benchhooks.h"
#include "import/postscript/importfile.h"
#include "import/postscript/prescans.h"
#include "platform/dialogs.h"
#include "shared/languagetexts.h"

#include "threadtime.h"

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

constexpr size_t fileSize = 4 * 1024 * 1024;

// An Illustrator-style file: comments, a prolog, a set-up with a gradient, then layers of filled
// and stroked paths of lines and curves with their colours, a text now and then, and a trailer.
std::string illustratorFile(const std::string& end) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0, 1000);
    std::uniform_int_distribution<int> points(3, 30);
    char number[32];
    const auto xy = [&](std::string& s) {
        for (int i = 0; i < 2; ++i) {
            std::snprintf(number, sizeof number, "%.4f ", coordinate(random));
            s += number;
        }
    };
    std::string f;
    for (const char* line : {"%!PS-Adobe-3.0 EPSF-3.0", "%%Creator: Sign Drawer 8.0",
                             "%%BoundingBox: 0 0 1000 1000", "%%EndComments", "%%BeginProlog"})
        f += std::string(line) + end;
    for (int i = 0; i < 300; ++i)
        f += "/_" + std::to_string(i) + " { currentpoint moveto } bind def" + end;
    f += "%%EndProlog" + end + "%%BeginSetup" + end + "%AI5_BeginGradient: (Blue)" + end;
    for (int i = 0; i < 40; ++i)
        f += "%_0 0 1 " + std::to_string(i) + " %_Bs" + end;
    f += "%AI5_EndGradient" + end + "%%EndSetup" + end + "%AI5_BeginLayer" + end;
    for (int figure = 0; f.size() < fileSize; ++figure) {
        f += "0 O" + end + "0 0.79 0.91 0 k" + end + "0 J 0 j 1 w 4 M []0 d" + end;
        std::string line;
        xy(line);
        f += line + "m" + end;
        for (int p = points(random); p > 0; --p) {
            line.clear();
            if (p % 4 == 0) {
                xy(line);
                xy(line);
                xy(line);
                line += "c";
            } else {
                xy(line);
                line += "L";
            }
            f += line + end;
        }
        f += (figure % 3 == 0 ? "s" : "f") + end;
        if (figure % 50 == 0)
            f += "0 To" + end + "1 0 0 1 400 500 0 Tp" + end + "/_Helvetica 12 Tf" + end + "(Sign) Tx" + end + "TO" + end;
    }
    f += "%%Trailer" + end + "%%EOF" + end;
    return f;
}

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

int64_t readAllLines(postscript::ImportFile& file) {
    file.seek(1);
    std::string line;
    int64_t lines = 0, bytes = 0;
    while (!file.atEnd()) {
        postscript::readFileLine(file, line);
        ++lines;
        bytes += static_cast<int64_t>(line.size());
    }
    benchmark::DoNotOptimize(bytes);
    return lines;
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
        const std::string bytes = illustratorFile(end);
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
        read += timed([&] { lines = readAllLines(file); });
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
    state.counters["read_x_floor"] = read / floor;
    state.counters["prescan_x_floor"] = scan / floor;
}
BENCHMARK(BM_PostScriptRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv); // the passes pump the program's events, as in an import
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string());
    const auto folder = std::filesystem::temp_directory_path() / "qm-bench-postscript";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    benchmark::Shutdown();
    return 0;
}
