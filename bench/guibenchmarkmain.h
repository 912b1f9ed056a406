// The main of a benchmark program that draws with Qt: a GUI application on the offscreen
// platform around the benchmarks' run.
#pragma once

#include "platform/numberformat.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

// Defines a main that keeps one Qt application alive around the whole benchmark run. The platform
// variable is set first because Qt chooses its platform while the application is constructed, and
// it replaces a value from the environment. The number format follows the application, whose
// constructor may take over the user's locale on Unix; Qt also removes its own arguments before
// the benchmark library reads the rest.
#define QM_GUI_BENCHMARK_MAIN()                                                                                        \
    int main(int argc, char** argv) {                                                                                  \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                                       \
        QGuiApplication app(argc, argv);                                                                               \
        platform::keepCNumberFormat();                                                                                 \
        benchmark::Initialize(&argc, argv);                                                                            \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
