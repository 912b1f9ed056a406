// The import dialog's preview of a generated 4 MB Illustrator-style file, once with its
// "%%BoundingBox" (one drawing pass at the box's fit) and once without it (the preview starts at
// its default fit and refits until the drawing lies inside). The floor is one pass of the
// import's line reader over the same file. Work and floor are taken in turn in every iteration,
// as processor time of the thread; the ratios are counters.
#include "benchhooks.h"
#include "benchprogram.h"
#include "illustratorfile.h"
#include "postscriptlines.h"
#include "import/postscript/importfile.h"
#include "import/postscript/postscriptpreview.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/numberformat.h"
#include "shared/languagetexts.h"

#include "threadtime.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <string>

namespace {

void BM_PostScriptPreview(benchmark::State& state) {
    const bool withBox = state.range(0) == 0;
    state.SetLabel(withBox ? "with BoundingBox" : "without BoundingBox");
    const std::string path = "generated.ai";
    {
        std::string bytes = qmbench::illustratorFile("\r\n");
        if (!withBox) {
            const std::string box = "%%BoundingBox: 0 0 1000 1000\r\n";
            bytes.erase(bytes.find(box), box.size());
        }
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    platform::Canvas picture(145, 113);
    startup::DialogControl warning;
    commands::CanvasPointer pointer = commands::CanvasPointer::arrow;
    postscript::PostScriptPreviewTarget target;
    target.picture = &picture;
    target.warningLabel = &warning;
    target.pointer = &pointer;
    postscript::ImportFile file;
    file.open(path);
    double work = 0, floor = 0;
    int64_t lines = 0;
    for (auto _ : state) {
        work += timed([&] { postscript::previewPostScriptFile(path, 141, 2, 109, 2, target); });
        floor += timed([&] { lines = qmbench::readAllLines(file); });
    }
    const auto n = static_cast<double>(state.iterations());
    const postscript::PostScriptPreviewState& s = postscript::lastPostScriptPreview;
    state.counters["MB"] = static_cast<double>(file.length()) / (1024.0 * 1024.0);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["refits"] = s.refits;
    state.counters["preview_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "preview_x_floor", work / floor, 20);
}
BENCHMARK(BM_PostScriptPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(5));

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv); // the preview pumps the program's events, as in the dialog
    platform::keepCNumberFormat();
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string());
    return runBenchmarksInFolder(argc, argv, "qm-bench-postscript-preview");
}
