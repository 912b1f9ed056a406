// Step and repeat beside its floor, work and floor taken in turn in every iteration: 200
// selected figures (small rectangles behind their box records) repeated into a grid of 10 x 10
// through the command with its dialog answered, beside a plain copy of the same rows 99 times,
// each copy moved. Times are processor time of the thread; the ratio is a counter.
#include "benchhooks.h"
#include "platform/numberformat.h"
#include "shared/selection.h"
#include "render/selectiontotals.h"
#include "edit/selectioncommand.h"
#include "edit/selectionmove.h"
#include "shared/view.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"

#include "benchprogram.h"
#include "threadtime.h"
#include "ratiogoal.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t figures = 200, columns = 20, rowsPerFigure = 11, cells = 100;

// 200 rectangles of 3 x 4 units in 20 columns and 10 rows within 70 x 50 units, all selected.
void laySelectedFigures() {
    startBenchProgram(1920, 1080);
    store::MAXPUNT = store::firstFigureRow + cells * (figures * rowsPerFigure + 10) + 1000;
    store::drawingRows.resize(static_cast<size_t>(store::MAXPUNT) + 1);
    render::zoom = 1;
    render::offX = 20;
    render::offY = 1000;
    int32_t r = store::firstFigureRow;
    for (int32_t i = 0; i < figures; ++i) {
        const float x = 5.0f + 3.4f * static_cast<float>(i % columns),
                    y = 5.0f + 4.8f * static_cast<float>(i / columns);
        const store::Row rows[rowsPerFigure] = {{-30, 4},       {x, y},     {x + 3, y + 4}, {1, -1},
                                                {1, 5},         {-2, 5},    {x, y},         {x + 3, y},
                                                {x + 3, y + 4}, {x, y + 4}, {x, y}};
        std::copy(std::begin(rows), std::end(rows), store::drawingRows.begin() + r);
        edit::selectionList[static_cast<size_t>(i)] = {static_cast<float>(r + 5), static_cast<float>(r + 10)};
        r += rowsPerFigure;
    }
    edit::aantalfiguren = figures;
    edit::selektet = 1;
    store::recountUsedRows();
    edit::recomputeSelectionTotals();
}

// The dialog's answers: 10 columns 7 cm apart, 10 rows 5 cm apart.
void answerTenByTen() {
    using startup::DialogFocus;
    for (const auto& [box, text] : {std::pair{DialogFocus::repeatxbox, "10"},
                                    {DialogFocus::repeatybox, "10"},
                                    {DialogFocus::xbox, "7"},
                                    {DialogFocus::ybox, "5"}})
        startup::scriptedUserAnswers.push_back(startup::userEdits(box, text));
    startup::scriptedUserAnswers.push_back(startup::userClicks(1));
}

void BM_StepAndRepeat200FiguresTenByTen(benchmark::State& state) {
    laySelectedFigures();
    const std::vector<store::Row> kept = store::drawingRows;
    const int32_t end = store::MAXPOINTER;
    std::vector<store::Row> plain(static_cast<size_t>(end - store::firstFigureRow) * (cells - 1));
    double work = 0, floor = 0;
    int32_t copies = 0;
    for (auto _ : state) {
        answerTenByTen();
        work += timed([] {
            int16_t code = 202;
            edit::runSelectionCommand(code);
        });
        copies = static_cast<int32_t>(edit::selectionCopies.size()) - figures;
        floor += timed([&] {
            auto out = plain.begin();
            for (int32_t k = 1; k < cells; ++k) {
                const auto dx = static_cast<float>(70 * (k % 10)), dy = static_cast<float>(50 * (k / 10));
                out = std::transform(store::drawingRows.begin() + store::firstFigureRow,
                                     store::drawingRows.begin() + end, out, [&](const store::Row& r) {
                                         return store::Row{r.x + dx, r.y + dy};
                                     });
            }
            benchmark::DoNotOptimize(plain.data());
        });
        state.PauseTiming();
        store::drawingRows = kept;
        store::recountUsedRows();
        edit::selectionCopies.clear();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["copies"] = copies;
    state.counters["repeat_ms"] = work / n * 1e3;
    state.counters["floor_ms"] = floor / n * 1e3;
    qmbench::ratioWithGoal(state, "x_floor", work / floor, 80);
}

} // namespace

BENCHMARK(BM_StepAndRepeat200FiguresTenByTen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv); // the dialog measures its text with the program's font
    platform::keepCNumberFormat();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
