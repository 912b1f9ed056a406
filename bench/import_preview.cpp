// The import dialog's preview of a full drawing file (128,500 rows: the header in the Info
// window, every row drawn into the dialog's thumbnail) beside the open dialog's preview of the
// same file and a plain read of it into one buffer. The three are timed in turn in every
// iteration as processor time of the thread; the ratios are counters (goal: the import preview
// at most 1.1 times the open dialog's). Beside it: the preview of a 10 MB plot that needs three
// restarts (four reads) against the command reader alone run four times over the file with a sink
// that does nothing, and the sketch of a DesignCAD file of 100,000 lines against a plain line read
// of it (goal: at most 1.5 times each floor). The sketch pumps events after every 61 lines; the
// same number of bare pumps is timed in each iteration, and the sketch without them is set
// against the line read too, since the pumps alone cost about twice the line read here.
#include "benchhooks.h"
#include "files/drawingfile.h"
#include "files/filepreview.h"
#include "files/opendialog.h"
#include "import/cad/importform.h"
#include "import/cad/hpglreader.h"
#include "import/cad/importpreview.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numberformat.h"
#include "shared/infowindow.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"

#include "benchprogram.h"
#include "fulldrawing.h"
#include "plainfiles.h"
#include "threadtime.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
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
    qmbench::ratioWithGoal(state, "import_x_open_dialog", import / open, 1.1);
    state.counters["import_x_read"] = import / floor;
}
BENCHMARK(BM_ImportPreviewOfAFullDrawing)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(20));

class NoSink : public cad::HpglSink {
  public:
    bool move(bool, float, float, float toX, float) override {
        last = toX;
        return true;
    }
    bool error(int) override { return true; }
    float last = 0;
};

// Moves within 60 pixels at the first scale, 10 MB of them, and at the end one move to x = 5000,
// which restarts the preview three times.
void BM_PlotPreviewOfA10MBPlot(benchmark::State& state) {
    platform::driveRoot = std::filesystem::current_path().string();
    std::string plot = "IN;SP1;PU0,0;PD";
    const size_t plotBytes = qmbench::sized<size_t>(10'000'000, 100'000);
    for (int k = 0; plot.size() < plotBytes; ++k)
        plot += std::to_string(k % 300) + "," + std::to_string((k * 7) % 300) + ",";
    plot += "0,0;PD5000,0;PU;";
    std::ofstream("big.plt", std::ios::binary) << plot;
    std::vector<char> buffer(plot.size() + 1);
    double preview = 0, floor = 0;
    for (auto _ : state) {
        preview += timed([&] { cad::showImportPreview(7, "c:\\big.plt"); });
        floor += timed([&] {
            for (int pass = 0; pass < 4; ++pass) {
                NoSink sink;
                cad::HpglReader reader(sink, -10, -10);
                const size_t n = plainRead("big.plt", buffer);
                reader.read(buffer.data(), n);
                reader.finish();
                benchmark::DoNotOptimize(sink.last);
            }
        });
    }
    if (startup::infoText.find("HPGL file:") == std::string::npos) state.SkipWithError("no preview");
    const auto n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(plot.size());
    state.counters["preview_ms"] = preview / n * 1e3;
    state.counters["reader_x4_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "preview_x_reader", preview / floor, 1.5);
}
BENCHMARK(BM_PlotPreviewOfA10MBPlot)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(5));

void BM_DesignCadSketchOf100000Lines(benchmark::State& state) {
    const int sketchLines = qmbench::sized(100000, 2000);
    platform::driveRoot = std::filesystem::current_path().string();
    std::string text = "0 0 1000 500\r\n1 1\r\n2 2\r\n";
    for (int k = 0; k < sketchLines; ++k)
        text += k % 20 == 0 ? "2 0 7 1\r\n" : std::to_string(k % 900 + 1) + " " + std::to_string((k * 3) % 450 + 1) + "\r\n";
    std::ofstream("big.dc2", std::ios::binary) << text;
    // The sketch pumps after every batch of 61 lines; the same number of bare pumps is timed too.
    const int pumps = (sketchLines + 60) / 61;
    double sketch = 0, floor = 0, pumping = 0;
    size_t lines = 0;
    for (auto _ : state) {
        sketch += timed([&] { cad::showImportPreview(4, "c:\\big.dc2"); });
        pumping += timed([&] {
            for (int k = 0; k < pumps; ++k)
                commands::pollInput(0);
        });
        floor += timed([&] {
            std::ifstream in("big.dc2", std::ios::binary);
            std::string line;
            lines = 0;
            while (std::getline(in, line))
                ++lines;
        });
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["sketch_ms"] = sketch / n * 1e3;
    state.counters["line_read_ms"] = floor / n * 1e3;
    state.counters["sketch_x_line_read"] = sketch / floor;
    state.counters["pumps"] = pumps;
    state.counters["pumps_ms"] = pumping / n * 1e3;
    state.counters["pumps_x_line_read"] = pumping / floor;
    // The sketch's own work: what it takes beyond its pumps (goal: at most 1.5 times the line read).
    qmbench::ratioWithGoal(state, "sketch_without_pumps_x_line_read", (sketch - pumping) / floor, 1.5);
}
BENCHMARK(BM_DesignCadSketchOf100000Lines)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(10));

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::keepCNumberFormat();
    startBenchProgram(640, 480);
    return runBenchmarksInFolder(argc, argv, "qm-bench-import-preview");
}
