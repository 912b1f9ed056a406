// Importing a generated 3 MB plot file of 120,000 pen-down moves as a new drawing (the first half
// of its commands ended by ";", the second half one to a line without; coordinates with four
// decimals, as programs that write plotter units as decimals leave them), drawn on a 1000 x 700
// canvas as it is read. The floor is a plain read of the same file with fread and a strtol scan
// of all its numbers, taken in the same iteration as processor time of the thread; hp2xx
// converting the same file to HPGL is timed too, as the processor time of the child. Ratios are
// counters: import_x_floor (goal at most 3) and import_x_hp2xx (goal below 1); reader_x_floor is
// the command reader alone over the same bytes with a sink that keeps nothing.
#include "benchprogram.h"
#include "files/mergeplacement.h"
#include "import/cad/hpglimport.h"
#include "import/cad/hpglreader.h"
#include "platform/numberformat.h"
#include "store/drawingrows.h"

#include "threadtime.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int penDownMoves = qmbench::sized(120000, 3000);
constexpr int movesPerPath = 150;

std::string plotFile() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-400, 400);
    std::uniform_int_distribution<int> fraction(0, 9999);
    std::string f = "IN;SP1;";
    char command[64];
    int x = 20000, y = 20000;
    for (int move = 0; move < penDownMoves; ++move) {
        const bool lines = move >= penDownMoves / 2;
        if (move % movesPerPath == 0) {
            x = 2000 + step(random) * 40 + 16000;
            y = 2000 + step(random) * 30 + 12000;
            std::snprintf(command, sizeof command, lines ? "PU%d,%d\r\n" : "PU%d,%d;\r\n", x, y);
            f += command;
        }
        x = std::max(0, x + step(random));
        y = std::max(0, y + step(random));
        std::snprintf(command, sizeof command, lines ? "PD%d.%04d,%d.%04d\r\n" : "PD%d.%04d,%d.%04d;\r\n", x,
                      fraction(random), y, fraction(random));
        f += command;
    }
    f += "PU;SP0;\r\n";
    return f;
}

// The floor: the file read with fread in 64 KB blocks and every number in it read with strtol.
long scanPlainly(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::string block(64 * 1024 + 1, '\0');
    long sum = 0;
    for (size_t got; (got = std::fread(block.data(), 1, 64 * 1024, in)) > 0;) {
        block[got] = '\0';
        for (char* p = block.data(); *p;) {
            if ((*p >= '0' && *p <= '9') || *p == '-') {
                char* end = nullptr;
                sum += std::strtol(p, &end, 10);
                p = end > p ? end : p + 1;
            } else {
                ++p;
            }
        }
    }
    std::fclose(in);
    benchmark::DoNotOptimize(sum);
    return sum;
}

double childProcessorSeconds() {
    rusage use{};
    getrusage(RUSAGE_CHILDREN, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
}

// hp2xx converting the file to HPGL; the processor time it took, or a negative value when it
// did not run.
double runHp2xx(const std::string& path) {
    const double before = childProcessorSeconds();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execlp("hp2xx", "hp2xx", "-q", "-m", "hpgl", "-f", "hp2xx.out", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return childProcessorSeconds() - before;
}

struct CountingSink final : cad::HpglSink {
    long moves = 0;
    bool move(bool, float, float, float, float) override {
        ++moves;
        return true;
    }
    bool error(int) override { return true; }
};

void BM_HpglImport(benchmark::State& state) {
    const std::string path = "generated.plt";
    size_t size = 0;
    {
        const std::string bytes = plotFile();
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        size = bytes.size();
        state.counters["MB"] = static_cast<double>(size) * 1e-6;
    }
    double import = 0, floor = 0, hp2xx = 0, wall = 0, reader = 0;
    std::string bytes;
    {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        bytes.resize(size + 1);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
        std::fclose(in);
    }
    bool hp2xxRan = true;
    for (auto _ : state) {
        startBenchProgram(1000, 700);
        files::addToDrawing = 0;
        const auto wallStart = std::chrono::steady_clock::now();
        import += timed([&] { cad::importHpgl(path); });
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        floor += timed([&] { scanPlainly(path); });
        reader += timed([&] {
            CountingSink sink;
            cad::HpglReader r(sink);
            r.read(bytes.data(), bytes.size());
            r.finish();
            benchmark::DoNotOptimize(sink.moves);
        });
        const double h = runHp2xx(path);
        hp2xxRan = hp2xxRan && h >= 0;
        hp2xx += h;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["rows"] = store::MAXPOINTER;
    state.counters["import_ms"] = import / n * 1e3;
    state.counters["import_wall_ms"] = wall / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "import_x_floor", import / floor, 3);
    state.counters["reader_x_floor"] = reader / floor;
    if (hp2xxRan) {
        state.counters["hp2xx_ms"] = hp2xx / n * 1e3;
        qmbench::ratioWithGoal(state, "import_x_hp2xx", import / hp2xx, 1);
    } else {
        state.SetLabel("hp2xx did not run (Debian package hp2xx)");
    }
}
BENCHMARK(BM_HpglImport)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(3));

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv); // the import pumps the program's events
    platform::keepCNumberFormat();
    return runBenchmarksInFolder(argc, argv, "qm-bench-hpgl");
}
