// A plot of a full drawing through the whole plot engine: about 128,000 rows of polylines walked
// by the path walker, filtered, knife-offset compensated (offset on) and written as a plot file
// with the Esc check after every line, against a floor in the same run that writes as many move
// lines as plain text. The same drawing also goes through the whole plot job (the figure walk
// with its Esc check before every row, each figure drawn on the canvas before it is cut, the
// closing message and the redraw after it) into a plot file. Each is taken in turn with the
// floor, writing as many lines as it wrote, in every iteration; times are processor time of the
// thread, the ratios counters.
#include "benchfolder.h"
#include "benchhooks.h"
#include "platform/numberformat.h"
#include "shared/outfilelists.h"
#include "shared/plottervalues.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/outputfile.h"
#include "plot/cutpathfilter.h"
#include "plot/knifecompensation.h"
#include "plot/plotjob.h"
#include "render/plotmoves.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "render/pathwalker.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include "fulldrawing.h"
#include "smallrun.h"
#include "workfloor.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The benchmark drawing up to the append limit; a fifth of it in the suite's run.
int32_t lastRow() {
    return qmbench::sized(store::MAXPUNT - 405, 25000);
}

void setUpPlotter() {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string());
    plot::penUpCommand = "PU";
    plot::penDownCommand = "PD";
    // Single characters copied from a string: GCC 12 warns falsely on one-character literals here.
    const std::string separatorAndTerminator = ",;";
    plot::coordSeparator = separatorAndTerminator.substr(0, 1);
    plot::commandTerminator = separatorAndTerminator.substr(1);
    plot::plotterInitBlock = "IN;";
    plot::plotterResolution = 400;
    store::unitCm = 0.1f;
    plot::mescorr = 10;
    plot::skipAngleTol = static_cast<float>((4.0 * 5 / 1100 + 0.015) * 2);
    plot::skipDistance = 24;
    plot::polylineSkipDistance = 5;
    plot::panelWindow = {40000, 0, 40000, 0};
    plot::DISKPLOT = 1;
    files::outFilePath = "plot.plt";
}

// Every segment of the drawing through the path walker (texts come with the text engine).
void walkDrawing() {
    const render::SavedView view = render::setIdentityView();
    plot::plottingActive = 1;
    plot::captureMode = 0;
    for (int32_t r = store::firstFigureRow; r <= store::MAXPOINTER;) {
        const store::Row marker = store::drawingRows[static_cast<size_t>(r)];
        if (marker.x >= 0 || marker.x != std::floor(marker.x)) {
            ++r;
            continue;
        }
        if (marker.x >= -4) {
            store::curRow = r;
            store::loadCurrentSegment();
            int16_t colour = 20;
            render::traceSegment(colour);
        }
        r += 1 + static_cast<int32_t>(marker.y);
    }
    render::restoreView(view);
}

// The lines of the plot file the last plot wrote.
long long plotFileLines() {
    const std::string bytes = platform::readWholeFile("plot.plt");
    return std::count(bytes.begin(), bytes.end(), '\n');
}

// The floor: as many move lines as plain text, written to a file.
void plainMoveLines(long long lines) {
    platform::SequentialOutputFile file;
    file.open("floor.plt");
    for (long long i = 0; i < lines; ++i) {
        const std::string line = "PD" + std::to_string(i % 31440) + "," + std::to_string(i % 22520) + ";\r\n";
        size_t written = 0;
        file.write(line, written);
    }
}

// The plot once before the iterations, for the count of lines the floor writes (a later plot
// may differ by a few, starting where the last one left the pen), then the plot and the floor in
// turn.
template <class Plot> void plotBesideFloor(benchmark::State& state, Plot plot, double goal) {
    plot();
    const long long lines = plotFileLines();
    WorkAndFloor pair;
    for (auto _ : state) {
        pair.work += timed(plot);
        pair.floor += timed([&] { plainMoveLines(lines); });
    }
    pair.report(state, "plot", "floor", goal);
    state.counters["lines"] = static_cast<double>(lines);
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_PlotFullDrawing(benchmark::State& state) {
    setUpPlotter();
    layFullDrawing(lastRow());
    state.counters["rows"] = store::MAXPOINTER;
    plotBesideFloor(state, [] {
        plot::plottingActive = 1;
        std::string path;
        plot::openPlotOutput(path);
        walkDrawing();
        plot::compensateKnife("PU", 0, 0);
        plot::closePlotOutput();
    }, 2.3);
}
BENCHMARK(BM_PlotFullDrawing)->Unit(benchmark::kMillisecond);

void BM_PlotJobFullDrawing(benchmark::State& state) {
    setUpPlotter();
    layFullDrawing(lastRow());
    // A plate that holds every figure, on one panel, so the job cuts what the chain plots.
    for (int32_t r : {3, 4, 5}) {
        store::Row& corner = store::drawingRows[static_cast<size_t>(r)];
        if (corner.x > 1) corner.x = 1210;
        if (corner.y > 1) corner.y = 960;
    }
    store::workAreaLength = 1210;
    store::workAreaWidth = 960;
    plot::panelSizeX = plot::panelSizeY = 400000;
    platform::tekening.reset(800, 600);
    render::canvasWidth = 800;
    render::canvasHeight = 600;
    plotBesideFloor(state, [] {
        plot::DISKPLOT = 1;
        plot::chosenPanel = 0;
        plot::runPlotJob("");
    }, 2.2);
}
BENCHMARK(BM_PlotJobFullDrawing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv); // the Esc check pumps the program's events, as in a plot
    platform::keepCNumberFormat();
    const auto folder = qmbench::benchFolder("qm-bench-plot");
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    benchmark::Shutdown();
    return 0;
}
