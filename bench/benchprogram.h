// The program as the benchmarks start it: headless dialogs, no pauses for reading, the language
// table's 880 (empty) texts, a canvas of the given size and a new, empty drawing.
#pragma once

#include "benchfolder.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "files/newdrawing.h"
#include "import/cad/importcommand.h"
#include "pointedit/figurechaining.h"
#include "shared/usermessage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

// The pauses that only let a user read what the program shows are no work: a benchmark waits
// none of them (the timed note on open figures after a chaining among them).
inline void skipReadingPauses() {
    cad::progressPauseTenths = 0;
    cad::dxfPauseTenths = 0;
    pointedit::allClosedPauseTenths = 0;
    startup::timedNoteTenths = 0;
}

inline void startBenchProgram(int32_t canvasWidth, int32_t canvasHeight) {
    skipReadingPauses();
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string());
    platform::tekening.reset(canvasWidth, canvasHeight);
    render::canvasWidth = canvasWidth;
    render::canvasHeight = canvasHeight;
    store::newDrawing(0);
}

// Runs the registered benchmarks with a fresh folder of that name under the temporary folder as
// the current folder (where they write their files), and removes it afterwards.
inline int runBenchmarksInFolder(int& argc, char** argv, const std::string& folderName) {
    const auto folder = qmbench::benchFolder(folderName);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    benchmark::Shutdown();
    return 0;
}
