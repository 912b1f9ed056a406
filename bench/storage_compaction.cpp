// The compaction a save runs: a drawing filled to its 128,500-row capacity with polylines, a
// fifth of its rows blanked figure by figure at random places, as the editors leave them. Beside
// its floor taken in turn in every iteration: a plain squeeze of the same table, every row that
// is not free copied down over the free ones before it. Times are processor time of the thread;
// the ratio is a counter.
#include "benchhooks.h"
#include "platform/numberformat.h"
#include "shared/messages.h"
#include "pointedit/storagemanagement.h"
#include "platform/dialogs.h"
#include "pointedit/figurechaining.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "render/figureboxrefresh.h"
#include "store/storage.h"
#include "store/workarea.h"

#include "workfloor.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using store::Row;

std::vector<Row> fullDrawingWithBlanks() {
    store::resetDrawingRows();
    auto& rows = store::drawingRows;
    store::writeOutlineRows(786, 563, 0);

    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pointCount(2, 40);
    std::uniform_real_distribution<float> coordinate(1.0f, 780.0f);
    struct Segment {
        int32_t marker;
        int32_t count;
    };
    std::vector<Segment> segments;
    int32_t r = store::firstFigureRow;
    for (;;) {
        const int n = pointCount(rng);
        if (r + n >= store::MAXPUNT - 10) break;
        rows[static_cast<size_t>(r)] = {-2, static_cast<float>(n)};
        for (int i = 1; i <= n; ++i) rows[static_cast<size_t>(r + i)] = {coordinate(rng), coordinate(rng)};
        segments.push_back({r, n});
        r += n + 1;
    }
    const int32_t used = r - store::firstFigureRow;

    std::shuffle(segments.begin(), segments.end(), rng);
    int32_t blanked = 0;
    for (const Segment& s : segments) {
        if (blanked * 5 >= used) break;
        std::fill(rows.begin() + s.marker, rows.begin() + s.marker + s.count + 1, Row{});
        blanked += s.count + 1;
    }
    return rows;
}

// The plain squeeze: the rows that are not free, in order, at the start of the table.
int32_t plainSqueeze(std::vector<Row>& rows) {
    size_t to = store::firstFigureRow;
    for (size_t r = store::firstFigureRow; r < rows.size(); ++r)
        if (rows[r].x != 0 || rows[r].y != 0) rows[to++] = rows[r];
    std::fill(rows.begin() + static_cast<std::ptrdiff_t>(to), rows.end(), Row{});
    return static_cast<int32_t>(to);
}

void BM_CompactFullDrawing(benchmark::State& state) {
    platform::headlessDialogs = true;
    startup::languageTexts.assign(881, std::string()); // as after start-up: every text number reads
    const std::vector<Row> drawing = fullDrawingWithBlanks();
    std::vector<Row> plain;
    WorkAndFloor pair;
    for (auto _ : state) {
        plain = drawing;
        pair.floor += timed([&] { benchmark::DoNotOptimize(plainSqueeze(plain)); });
        store::drawingRows = drawing;
        store::MAXPOINTER = 0;
        store::recountUsedRows();
        store::MINDERPUNT = -200;
        commands::resetMessages();
        pointedit::resetFigureChaining();
        store::resetFigureBoxRefresh();
        startup::resetPointLimit();
        platform::resetDialogs();
        pair.work += timed([] { store::compactAndRepairDrawing(0); });
    }
    pair.report(state, "compact", "squeeze", 160);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drawing.size()));
    state.counters["used_end_after"] = static_cast<double>(store::MAXPOINTER);
}

BENCHMARK(BM_CompactFullDrawing)->Unit(benchmark::kMillisecond);

} // namespace

// The compaction chains the figures, and its note on open ones is laid out with the fonts, which
// need the application object.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::keepCNumberFormat();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
