// Importing a DesignCAD file as a new drawing, drawn on a 1000 x 700 canvas as it is read: one of
// 20,000 polylines and smooth curves of five points each (120,000 rows), one of 20,000 arcs and
// Beziers (written as arcs by centre, the Beziers with their controls in a marker text). The file is written by the
// program's own DesignCAD export. The floor is a plain read of the same file, line by line with
// fgets, with strtod of every number in it, taken in the same iteration as processor time of
// the thread. The ratio import_x_floor is a counter (goal at most 3).
#include "benchprogram.h"
#include "files/dc2writer.h"
#include "files/mergeplacement.h"
#include "import/cad/designcadimport.h"
#include "platform/numberformat.h"
#include "store/drawingrows.h"
#include "store/workarea.h"

#include "threadtime.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

const int elements = qmbench::sized(20000, 500);
constexpr int pointsEach = 5;

enum class Kinds { linesAndCurves, arcsAndBeziers };

// The drawing to export: the plate's outline, then the elements side by side, polylines and
// smooth curves or arcs and Beziers in turn.
void layDrawing(Kinds kinds) {
    std::mt19937 random(93);
    std::uniform_int_distribution<int> step(0, 2000);
    int32_t r = 1;
    auto put = [&](float x, float y) { store::drawingRows[static_cast<size_t>(r++)] = {x, y}; };
    store::workAreaLength = 1200;
    store::workAreaWidth = 900;
    put(-2, 5);
    put(0.1f, 0.1f), put(1200, 0.1f), put(1200, 900), put(0.1f, 900), put(0.1f, 0.1f);
    for (int e = 0; e < elements; ++e) {
        const float left = 10.0f + static_cast<float>(e % 100) * 11.0f, bottom = 10.0f + static_cast<float>(e / 100) * 4.3f;
        const auto near = [&](float dx, float dy) { put(left + dx + step(random) / 2000.0f, bottom + dy + step(random) / 5000.0f); };
        if (kinds == Kinds::linesAndCurves) {
            put(e % 2 ? -1.0f : -2.0f, pointsEach);
            for (int i = 0; i < pointsEach; ++i) put(left + step(random) / 200.0f, bottom + step(random) / 500.0f);
        } else if (e % 2) {
            put(-3, 3); // an arc
            near(0, 0), near(5, 3), near(10, 0);
        } else {
            put(-3, 5); // a Bezier
            near(0, 0), near(2, 3.5f), near(5, 2), near(8, 3.5f), near(10, 0);
        }
    }
    store::recountUsedRows();
}

// The floor: every line read with fgets and every number in it read with strtod.
double scanPlainly(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    char line[4096];
    double sum = 0;
    while (std::fgets(line, sizeof line, in)) {
        for (char* p = line; *p;) {
            char* end = nullptr;
            const double v = std::strtod(p, &end);
            if (end > p) {
                sum += v;
                p = end;
            } else {
                ++p;
            }
        }
    }
    std::fclose(in);
    benchmark::DoNotOptimize(sum);
    return sum;
}

void importFile(benchmark::State& state, Kinds kinds) {
    const std::string path = "generated.dc2";
    startBenchProgram(1000, 700);
    layDrawing(kinds);
    if (files::writeDc2(path) != files::DrawingWriteResult::written) {
        state.SkipWithError("the export failed");
        return;
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    double import = 0, floor = 0;
    for (auto _ : state) {
        startBenchProgram(1000, 700);
        files::addToDrawing = 0;
        import += timed([&] { cad::importDesignCad(path); });
        floor += timed([&] { scanPlainly(path); });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["rows"] = store::MAXPOINTER;
    state.counters["import_ms"] = import / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "import_x_floor", import / floor, 3);
}

void BM_DesignCadImport(benchmark::State& state) {
    importFile(state, Kinds::linesAndCurves);
}
BENCHMARK(BM_DesignCadImport)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(3));

void BM_DesignCadImportArcsAndBeziers(benchmark::State& state) {
    importFile(state, Kinds::arcsAndBeziers);
}
BENCHMARK(BM_DesignCadImportArcsAndBeziers)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(3));

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv); // the import pumps the program's events
    platform::keepCNumberFormat();
    return runBenchmarksInFolder(argc, argv, "qm-bench-designcad");
}
