// The import dialog's preview of a full drawing file (128,500 rows: the header in the Info
// window, every row drawn into the dialog's thumbnail) beside the open dialog's preview of the
// same file and a plain read of it into one buffer. The three are timed in turn in every
// iteration as processor time of the thread; the ratios are counters (goal: the import preview
// at most 1.1 times the open dialog's).
#include "benchhooks.h"
#include "files/drawingfile.h"
#include "files/filepreview.h"
#include "files/opendialog.h"
#include "import/cad/importform.h"
#include "import/cad/importpreview.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"

#include "benchprogram.h"
#include "fulldrawing.h"
#include "plainfiles.h"
#include "threadtime.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int32_t fileRows = 128500;

void BM_ImportPreviewOfAFullDrawing(benchmark::State& state) {
    startup::timedNoteTenths = 0;
    platform::driveRoot = std::filesystem::current_path().string();
    layFullDrawing(fileRows);
    std::string path = "full.qlo";
    if (files::writeDrawingFile(path) != files::DrawingWriteResult::written) {
        state.SkipWithError(("write failed: error " + std::to_string(files::lastWriteError)).c_str());
        return;
    }
    platform::resetDialogs();
    startup::resetPointLimit();
    const std::string shown = "c:\\full.qlo";
    std::vector<char> buffer(std::filesystem::file_size(path) + 1);
    double import = 0, open = 0, floor = 0;
    std::string importText, openText;
    for (auto _ : state) {
        import += timed([&] { cad::showImportPreview(0, shown); });
        importText = startup::infoText;
        open += timed([&] { files::showNativeFileInfo(shown); });
        openText = startup::infoText;
        floor += timed([&] { benchmark::DoNotOptimize(plainRead(path, buffer)); });
    }
    if (importText.find("pnt.") == std::string::npos || openText.find("pnt.") == std::string::npos)
        state.SkipWithError("a preview did not read the file");
    const auto n = static_cast<double>(state.iterations());
    state.counters["rows"] = store::MAXPOINTER;
    state.counters["bytes"] = static_cast<double>(buffer.size() - 1);
    state.counters["import_ms"] = import / n * 1e3;
    state.counters["open_dialog_ms"] = open / n * 1e3;
    state.counters["read_ms"] = floor / n * 1e3;
    state.counters["import_x_open_dialog"] = import / open;
    state.counters["import_x_read"] = import / floor;
}
BENCHMARK(BM_ImportPreviewOfAFullDrawing)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    startBenchProgram(640, 480);
    return runBenchmarksInFolder(argc, argv, "qm-bench-import-preview");
}
