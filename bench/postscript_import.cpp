// Importing two generated Illustrator-style files, in a drawing made large enough to take them
// all, as a new drawing and added to an empty drawing at its true size, every path drawn on the
// canvas as it comes in: "shapes", 500 closed outlines of 100 segments (60 curves, 40 lines,
// about 1.7 MB), as artwork has them; and "chords", 4 MB of short paths whose every point lies
// anywhere on the page, so that each of their lines crosses the canvas (about 340,000 rows and
// 21 million canvas pixels a drawing). The floor is the pre-scan of the same file (the
// PostScript start, the drawing start and the extents), which reads it once as the import's loop
// does. Work and floor are taken in turn in every iteration, as processor time of the thread;
// the peer is pstoedit turning the same file into HPGL, run once per file, as processor time of
// the child. The goals: the import at most 3 times the pre-scan and at most 0.3 times pstoedit;
// the ratios and goals are counters.
// The canvas is shown on the (offscreen) screen as the main window shows it, so that its
// refreshes paint as they do in the program.
#include "benchprogram.h"
#include "illustratorfile.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "import/postscript/importfile.h"
#include "import/postscript/postscriptimport.h"
#include "import/postscript/prescans.h"
#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "platform/numberformat.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "text/fontviewform.h"

#include "threadtime.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

extern char** environ;

namespace {

// The short operators the generated file leaves undefined (the program reads them by name),
// for ghostscript under pstoedit: paint ops draw, colour and style ops drop their operands.
const char* const shortOperators =
    "/O {pop} def /k {pop pop pop pop} def /J {pop} def /j {pop} def /w {setlinewidth} def\n"
    "/M {pop} def /d {setdash} def /m {moveto} def /L {lineto} def /c {curveto} def\n"
    "/s {closepath stroke} def /f {closepath fill} def /To {pop} def /Tp {7 {pop} repeat} def\n"
    "/Tf {pop pop} def /Tx {pop} def /TO {} def\n";

// Processor time of one whole run of pstoedit turning the file (with the short operators
// defined after its first line) into HPGL, ghostscript inside it counted too; -1 when it
// could not run. It is several times slower than the import, so it runs once.
double pstoeditSeconds(const std::string& bytes) {
    const std::string path = "peer.ps";
    {
        const size_t firstLine = bytes.find('\n') + 1;
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, firstLine, out);
        std::fputs(shortOperators, out);
        std::fwrite(bytes.data() + firstLine, 1, bytes.size() - firstLine, out);
        std::fclose(out);
    }
    const char* const tool = "/usr/bin/pstoedit";
    const std::string out = path + ".hpgl";
    char* const argv[] = {const_cast<char*>(tool), const_cast<char*>("-q"), const_cast<char*>("-f"),
                          const_cast<char*>("hpgl"), const_cast<char*>(path.c_str()),
                          const_cast<char*>(out.c_str()), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, tool, &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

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
    const bool chords = state.range(1) == 1;
    state.SetLabel(std::string(adding ? "added" : "new drawing") + (chords ? ", chords" : ", shapes"));
    const std::string path = "generated.ai";
    static double peer[2] = {0, 0};
    {
        const std::string bytes = chords ? qmbench::illustratorFile("\r\n")
                                         : qmbench::illustratorShapesFile("\r\n", qmbench::sized(500, 10));
        if (peer[chords] == 0) peer[chords] = pstoeditSeconds(bytes);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        state.counters["file_kb"] = static_cast<double>(bytes.size()) / 1024;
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
    state.counters["pstoedit_ms"] = peer[chords] * 1e3;
    qmbench::ratioWithGoal(state, "import_x_prescan", work / floor, 3);
    qmbench::ratioWithGoal(state, "import_x_pstoedit", peer[chords] > 0 ? work / n / peer[chords] : -1, 0.3);
}
BENCHMARK(BM_PostScriptImport)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(qmbench::iterations(10));

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv); // the import pumps the program's events
    platform::keepCNumberFormat();
    startBenchProgram(1010, 610);
    // The program's start loads the text dialog, whose preview opens the first family's first
    // style: an import in a session finds the family list and that style made.
    text::fontviewform::Form_Load();
    text::fontviewform::form.visible = false;
    platform::CanvasWidget shown(platform::tekening);
    shown.resize(platform::tekening.width(), platform::tekening.height());
    shown.show();
    return runBenchmarksInFolder(argc, argv, "qm-bench-postscript-import");
}
