// Loading a picture as the bitmap overlay beside a plain decode of the same file, work and floor
// taken in turn in every iteration: a 6000 x 4000 JPEG and a 6000 x 4000 24-bit BMP through
// render::loadMasterPicture, beside QImageReader reading the same file into a QImage. Times are
// processor time of the thread; the ratio is a counter.
#include "benchhooks.h"
#include "platform/numberformat.h"
#include "render/bitmapoverlay.h"
#include "render/masterpicture.h"

#include "benchprogram.h"
#include "threadtime.h"
#include "ratiogoal.h"
#include "smallrun.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

const int width = qmbench::sized(6000, 300), height = qmbench::sized(4000, 200);

// A picture with smooth shades and fine detail, as a scanned sign or photograph has.
QImage scannedPicture() {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x / 23 + y / 7) % 256, (x * y / 997) % 256, ((x ^ y) / 3) % 256);
    }
    return image;
}

const std::string& pictureFile(const char* format) {
    static QTemporaryDir dir;
    static std::string jpeg, bmp;
    std::string& path = std::string(format) == "JPEG" ? jpeg : bmp;
    if (path.empty()) {
        path = dir.filePath(std::string(format) == "JPEG" ? "scan.jpg" : "scan.bmp").toStdString();
        if (!scannedPicture().save(QString::fromStdString(path), format)) std::abort();
    }
    return path;
}

void loadBeside(benchmark::State& state, const char* format) {
    startBenchProgram(800, 600);
    const std::string& path = pictureFile(format);
    double work = 0, floor = 0;
    for (auto _ : state) {
        work += timed([&] {
            if (!render::loadMasterPicture(path)) std::abort();
        });
        floor += timed([&] {
            QImageReader reader(QString::fromStdString(path));
            QImage image;
            if (!reader.read(&image)) std::abort();
            benchmark::DoNotOptimize(image.constBits());
        });
        state.PauseTiming();
        render::Masterpicture.reset(0, 0);
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = work / n * 1e3;
    state.counters["decode_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_decode", work / floor, 1.3);
}

void BM_OverlayFromJpeg6000x4000(benchmark::State& state) {
    loadBeside(state, "JPEG");
}

void BM_OverlayFromBmp6000x4000(benchmark::State& state) {
    loadBeside(state, "BMP");
}

} // namespace

BENCHMARK(BM_OverlayFromJpeg6000x4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlayFromBmp6000x4000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    platform::keepCNumberFormat();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
