// The import dialog's type list changed between the DXF and the HPGL row on a folder of 20,000
// files (every type's remembered folder): the dialog walks to the folder and lists it by the row's
// pattern. The floor is a plain std::filesystem listing of the same folder with the same
// case-insensitive pattern match, sorted. Work and floor are taken in turn in every iteration,
// as processor time of the thread; the ratio is a counter (goal: at most 1.5).
#include "benchfolder.h"
#include "benchhooks.h"
#include "import/cad/importfolders.h"
#include "import/cad/importform.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numberformat.h"
#include "shared/languagetexts.h"

#include "threadtime.h"
#include "smallrun.h"
#include "ratiogoal.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const int fileCount = qmbench::sized(20000, 500);
const char* const extensions[] = {".dxf", ".PLT", ".eps", ".qlo", ".pl2", ".gif", ".txt", ".DXF"};

// Case-insensitive "*" and "?" match, written plainly.
bool plainMatch(const char* n, const char* p) {
    if (*p == 0) return *n == 0;
    if (*p == '*') return plainMatch(n, p + 1) || (*n && plainMatch(n + 1, p));
    return *n && (*p == '?' || std::tolower(static_cast<unsigned char>(*p)) ==
                                   std::tolower(static_cast<unsigned char>(*n))) &&
           plainMatch(n + 1, p + 1);
}

size_t plainListing(const fs::path& folder, const std::string& pattern) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::string name = e.path().filename().string();
        if (plainMatch(name.c_str(), pattern.c_str())) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names.size();
}

void BM_ImportDialogTypeChange(benchmark::State& state) {
    namespace dialog = cad::importform;
    const fs::path jobs = fs::current_path() / "Jobs";
    fs::create_directories(jobs);
    for (int i = 0; i < fileCount; ++i)
        std::ofstream(jobs / ("job" + std::to_string(i) + extensions[i % 8]));
    fs::create_directories(jobs / "old");
    cad::importPaths.fill("\\Jobs");
    cad::importDrives.fill("c:");
    dialog::Form_Load();
    double work = 0, floor = 0;
    size_t listed = 0, floorListed = 0;
    for (auto _ : state) {
        for (const int16_t row : {6, 7}) {
            work += timed([&] { dialog::setTypelistboxIndex(row); });
            listed += dialog::filelist.items.size();
            floor += timed([&] { floorListed += plainListing(jobs, dialog::importDialogPattern); });
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["files"] = fileCount;
    state.counters["listed"] = static_cast<double>(listed) / n;
    state.counters["floor_listed"] = static_cast<double>(floorListed) / n;
    state.counters["change_ms"] = work / n / 2 * 1e3;
    state.counters["floor_ms"] = floor / n / 2 * 1e3;
    qmbench::ratioWithGoal(state, "change_x_floor", work / floor, 1.5);
}
BENCHMARK(BM_ImportDialogTypeChange)->Unit(benchmark::kMillisecond)->Iterations(qmbench::iterations(10));

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::keepCNumberFormat();
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string());
    const auto folder = qmbench::benchFolder("qm-bench-import-dialog");
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::current_path(folder);
    platform::driveRoot = folder.string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    benchmark::Shutdown();
    return 0;
}
