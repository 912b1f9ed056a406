// The undo ring on a full drawing: 128,500 rows of which all but the last few hundred are
// polylines, a 1920 x 1080 canvas picture. Push takes a new slot each time (a new command), undo
// restores the state before it, redo brings the later state back. Each beside its floor taken in
// turn in every iteration: a memcpy of what the ring copies of a state (ringcopy.h). Times are
// processor time of the thread; the ratio is a counter.
#include "benchhooks.h"
#include "platform/canvas.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "render/undoring.h"

#include "ringcopy.h"
#include "workfloor.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void fullDrawing() {
    platform::tekening.reset(1920, 1080);
    store::newDrawing(0);
    // Polylines of 20 points from row 7 up to the recount's warning margin.
    const int32_t last = store::MAXPUNT - 310;
    int32_t r = store::firstFigureRow;
    float x = 1.0f;
    while (r + 21 <= last) {
        store::drawingRows[static_cast<size_t>(r++)] = {-2.0f, 20.0f};
        for (int k = 0; k < 20; ++k)
            store::drawingRows[static_cast<size_t>(r++)] = {x + k, 10.0f + k % 7};
        x += 0.5f;
    }
    store::recountUsedRows();
    platform::tekening.filledBox(100, 100, 900, 700, platform::rgb(200, 30, 30));
}

// Push takes a slot whose tables a push before filled, as in a session past its first ten
// commands: the first push into a slot also faults in its pages, which would make the ratio
// depend on the number of iterations.
void push(benchmark::State& state) {
    fullDrawing();
    RingBytes floorCopy;
    WorkAndFloor pair;
    int n = 0;
    for (int16_t k = 0; k < store::undoSlotCount; ++k) {
        std::string caption = (n++ % 2) ? "Move" : "Scale";
        store::pushUndoState(caption, 0, 0, 0, 44);
    }
    for (auto _ : state) {
        std::string caption = (n++ % 2) ? "Move" : "Scale";
        pair.work += timed([&] { store::pushUndoState(caption, 0, 0, 0, 44); });
        pair.floor += timed([&] { floorCopy.copy(); });
    }
    pair.report(state, "push", "memcpy", 2);
    state.counters["rows"] = store::MAXPOINTER + 1;
}

void undo(benchmark::State& state) {
    fullDrawing();
    RingBytes floorCopy;
    WorkAndFloor pair;
    int n = 0;
    for (auto _ : state) {
        std::string caption = (n++ % 2) ? "Move" : "Scale";
        store::pushUndoState(caption, 0, 0, 0, 44);
        pair.work += timed([] { store::undo(); }); // records the present state, then restores the pushed one
        pair.floor += timed([&] { floorCopy.copy(); });
    }
    pair.report(state, "undo", "memcpy", 1.5);
}

void redo(benchmark::State& state) {
    fullDrawing();
    RingBytes floorCopy;
    WorkAndFloor pair;
    std::string caption = "Move";
    store::pushUndoState(caption, 0, 0, 0, 44);
    store::undo();
    for (auto _ : state) {
        pair.work += timed([] { store::redo(); });
        store::undo(); // back, so the next redo has a state to bring back
        pair.floor += timed([&] { floorCopy.copy(); });
    }
    pair.report(state, "redo", "memcpy", 1.5);
}

} // namespace

BENCHMARK(push)->Unit(benchmark::kMillisecond);
BENCHMARK(undo)->Unit(benchmark::kMillisecond);
BENCHMARK(redo)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
