// The program's heavy works beside their floors, measured in one run, work and floor taken in
// turn in every iteration: the full redraw of the benchmark drawing (fulldrawing.h) on a
// 1920 x 1080 canvas in each view, its line moves through the canvas, opening and saving it,
// canvas lines, and the undo ring. Each benchmark reports its times (processor time of the
// thread, in milliseconds) and the ratio of work to floor as counters.
//
// Floors: a clear of a 32-bit picture and one read pass over the rows ("read floor"); that plus
// a plain Bresenham loop painting the redraw's own line moves into the picture ("pixel floor");
// a plain read of the drawing file (for the whole open, for its own work without the redraw it
// ends with, and for reading, checking and placing the rows alone); a write and fsync of the
// saved bytes (for the whole save, and for the save without its chaining of open figures);
// memcpy of what the undo ring copies.
#include "benchfolder.h"
#include "benchhooks.h"
#include "files/drawingfile.h"
#include "files/drawingfilereader.h"
#include "files/mergeplacement.h"
#include "files/opendrawing.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "platform/numberformat.h"
#include "pointedit/figurechaining.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "render/undoring.h"

#include "fulldrawing.h"
#include "plainfiles.h"
#include "plainpicture.h"
#include "ratiogoal.h"
#include "ringcopy.h"
#include "threadtime.h"
#include "workfloor.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

using plainpicture::Picture;
using Moves = plainpicture::Lines;
using Pair = WorkAndFloor;
constexpr int32_t canvasW = plainpicture::width, canvasH = plainpicture::height;

// ---- The benchmark drawing

void setUpProgram() {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string());
    platform::tekening.reset(canvasW, canvasH);
    render::canvasWidth = canvasW;
    render::canvasHeight = canvasH;
}

void benchmarkDrawing(int32_t lastRow) {
    setUpProgram();
    store::newDrawing(0);
    layFullDrawing(lastRow);
}

// ---- Redraw

void redraw(benchmark::State& state) {
    benchmarkDrawing(store::MAXPUNT - 310);
    render::viewMode = static_cast<int16_t>(state.range(0));
    const Moves moves = plainpicture::redrawMoves();
    Picture p;
    Pair read, pixel;
    for (auto _ : state) {
        const double w = timed([] { render::redrawCanvas(); });
        read.work += w;
        pixel.work += w;
        read.floor += timed([&] {
            p.clear();
            benchmark::DoNotOptimize(plainpicture::readRows());
        });
        pixel.floor += timed([&] { plainpicture::pixelFloor(p, moves); });
    }
    read.report(state, "redraw", "readFloor");
    // Normal and colour view at most 2.5 times the pixel floor, the wire-frame's XOR pen 4 times.
    pixel.report(state, "redraw", "pixelFloor", state.range(0) == 1 ? 4 : 2.5);
    state.counters["rows"] = store::MAXPOINTER;
}

// The redraw's own line moves through the canvas, against the plain loop painting them.
void redrawLineMoves(benchmark::State& state) {
    benchmarkDrawing(store::MAXPUNT - 310);
    render::viewMode = 0;
    const Moves moves = plainpicture::redrawMoves();
    platform::Canvas& c = platform::tekening;
    Picture p;
    Pair pair;
    for (auto _ : state) {
        pair.work += timed([&] {
            for (const auto& m : moves)
                c.polyline(m);
            benchmark::DoNotOptimize(c.getPixel(960, 540));
        });
        pair.floor += timed([&] { plainpicture::bresenhamLines(p, moves); });
    }
    pair.report(state, "polyline", "bresenham", 1);
    state.counters["moves"] = static_cast<double>(moves.size());
}

// ---- Open and save

struct Folder {
    std::filesystem::path path;
    explicit Folder(const char* name) : path(qmbench::benchFolder(name)) {
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
    }
    ~Folder() {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(path);
    }
};

void openDrawing(benchmark::State& state) {
    const Folder folder("qm-bench-floors-open");
    // Reading leaves 5 free rows before every continuation block: room for them below the limit.
    benchmarkDrawing(store::MAXPUNT - 440);
    std::string path = "full.qlo";
    if (files::writeDrawingFile(path) != files::DrawingWriteResult::written) {
        state.SkipWithError("the drawing could not be saved");
        return;
    }
    platform::resetDialogs(); // the save's note on open figures is no part of the open
    std::vector<char> buffer(std::filesystem::file_size(path) + 1);
    Pair whole, own, rows;
    for (auto _ : state) {
        const double open = timed([&] {
            files::loadMode = 1;
            files::selectedFilePath = path;
            files::getfile(path);
        });
        // The open ends with a redraw of what it read: the same redraw again, to take it out.
        const double redraw = timed([] { render::redrawCanvas(); });
        const double read = timed([&] { benchmark::DoNotOptimize(plainRead(path, buffer)); });
        // Reading, checking and placing the rows alone: the file read, its header, the rows.
        const double rowWork = timed([&] {
            const std::string bytes = platform::readWholeFile(path);
            platform::LittleEndianReader in(bytes);
            const files::DrawingFileHeader h = files::readDrawingFileHeader(in);
            in.seek(static_cast<size_t>(h.dataStart) - 1);
            files::RowStreamLoad load;
            load.scale = files::importScale;
            load.rowCount = h.rowCount;
            load.overlayRowCount = h.overlayRowCount;
            load.blocksFollow = h.blockFlag > 0.0f;
            files::readRowStreams(in, load);
        });
        whole.work += open;
        own.work += open - redraw;
        rows.work += rowWork;
        whole.floor += read;
        own.floor += read;
        rows.floor += read;
    }
    if (!platform::shownMessages.empty()) state.SkipWithError("the drawing did not open whole");
    whole.report(state, "open", "read");
    const auto n = static_cast<double>(state.iterations());
    state.counters["openOwn_ms"] = own.work / n * 1e3;
    qmbench::ratioWithGoal(state, "x_readOwn", own.work / own.floor, 15);
    state.counters["rows_ms"] = rows.work / n * 1e3;
    state.counters["x_readRows"] = rows.work / rows.floor;
    state.counters["bytes"] = static_cast<double>(buffer.size() - 1);
}

void saveDrawing(benchmark::State& state) {
    const Folder folder("qm-bench-floors-save");
    benchmarkDrawing(store::MAXPUNT - 405);
    std::string first = "full.qlo";
    if (files::writeDrawingFile(first) != files::DrawingWriteResult::written) {
        state.SkipWithError("the drawing could not be saved");
        return;
    }
    const std::string bytes = platform::readWholeFile("full.qlo");
    Pair pair, rest;
    double chaining = 0;
    for (auto _ : state) {
        const double save = timed([] {
            std::string path = "full.qlo";
            files::writeDrawingFile(path);
        });
        // The save's chaining of the open figures, again on the drawing as the save left it
        // (as the next save finds it): the save without it is the rest.
        const double chain = timed([] { pointedit::chainAllFigures(1); });
        const double floor = timed([&] { plainWrite(bytes); });
        pair.work += save;
        pair.floor += floor;
        chaining += chain;
        rest.work += save - chain;
        rest.floor += floor;
    }
    pair.report(state, "save", "writeFsync", 35);
    const auto n = static_cast<double>(state.iterations());
    state.counters["chaining_ms"] = chaining / n * 1e3;
    state.counters["saveRest_ms"] = rest.work / n * 1e3;
    qmbench::ratioWithGoal(state, "x_writeFsyncRest", rest.work / rest.floor, 18);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// ---- Canvas lines and the undo ring

void canvasLines(benchmark::State& state) {
    std::mt19937 rnd(20240611);
    std::uniform_int_distribution<int32_t> x(0, canvasW - 1), y(0, canvasH - 1), length(1, 200);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    Moves lines;
    while (lines.size() < 100000) {
        const int32_t x1 = x(rnd), y1 = y(rnd), len = length(rnd);
        const double a = angle(rnd);
        lines.push_back({{x1, y1},
                         {static_cast<int32_t>(std::lround(x1 + len * std::cos(a))),
                          static_cast<int32_t>(std::lround(y1 + len * std::sin(a)))}});
    }
    platform::Canvas canvas(canvasW, canvasH);
    canvas.penColour = platform::rgb(255, 0, 0);
    Picture p;
    Pair pair;
    for (auto _ : state) {
        pair.work += timed([&] {
            for (const auto& l : lines)
                canvas.line(l[0].x, l[0].y, l[1].x, l[1].y);
            benchmark::DoNotOptimize(canvas.getPixel(960, 540));
        });
        pair.floor += timed([&] { plainpicture::bresenhamLines(p, lines); });
    }
    pair.report(state, "lines", "bresenham", 1);
}

void undoRing(benchmark::State& state) {
    benchmarkDrawing(store::MAXPUNT - 310);
    RingBytes floorCopy;
    const bool undoing = state.range(0) == 1;
    int n = 0;
    Pair pair;
    for (auto _ : state) {
        std::string caption = (n++ % 2) ? "Move" : "Scale";
        if (undoing) {
            store::pushUndoState(caption, 0, 0, 0, 44);
            pair.work += timed([] { store::undo(); });
        } else {
            pair.work += timed([&] { store::pushUndoState(caption, 0, 0, 0, 44); });
        }
        pair.floor += timed([&] { floorCopy.copy(); });
    }
    pair.report(state, undoing ? "undo" : "push", "memcpy", undoing ? 1.5 : 100);
}

} // namespace

BENCHMARK(redraw)->Arg(0)->Arg(1)->Arg(10)->ArgName("view")->Unit(benchmark::kMillisecond);
BENCHMARK(redrawLineMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(openDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(saveDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(canvasLines)->Unit(benchmark::kMillisecond);
BENCHMARK(undoRing)->Arg(0)->Arg(1)->ArgName("undo")->Unit(benchmark::kMillisecond);

// Saving chains the figures, and its note on open ones is laid out with the fonts, which need the
// application object; the notes are recorded, not shown.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::keepCNumberFormat();
    platform::headlessDialogs = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
