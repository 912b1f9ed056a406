#include "pointedit/storagemanagement.h"

#include "store/storage.h"
#include "render/workareafit.h"

#include "shared/messages.h"
#include "render/statusbar.h"
#include "shared/selection.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "pointedit/figurechaining.h"
#include "render/bitmapoverlay.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "render/figureboxrefresh.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>

namespace store {

namespace {

// Language texts of the command label.
constexpr int32_t textStorage = 95;
constexpr int32_t textSqueeze = 96;
constexpr int32_t textRepair = 97;

// The repair gives up after this many rows in a row that are not markers: past the drawing's
// end every row is free.
constexpr int32_t strayRowLimit = -200;
// Most points a segment holds (the segment buffer's slots 0..300).
constexpr double mostSegmentPoints = 301;

Row& row(int32_t r) { return drawingRows[static_cast<size_t>(r)]; }

bool isFree(const Row& r) { return r.x == 0.0f; }

bool isWhole(float v) { return static_cast<double>(v) == vb::roundHalfEven(v); }

bool isSoundMarker(int32_t r, int16_t& code, int32_t& count);

// The rows after a block's marker (a text block or a figure box record with a sound marker),
// 0 for any other row. They belong to the block whatever their x: a box record's attribute
// row holds attribute A in its x, which may be 0, and a text's corner may lie on x = 0.
int32_t blockRowsAt(int32_t r) {
    if (!(row(r).x <= -20.0f)) return 0;
    int16_t code = 0;
    int32_t count = 0;
    return isSoundMarker(r, code, count) ? count : 0;
}

// ---- The squeeze: every used row from the first gap on moves down over the free rows; a
// block moves whole with its marker.
void squeezeFreeRows() {
    const int32_t scanEnd = std::min(MAXZOEK, MAXPUNT);
    int32_t gap = 0;
    int32_t first = 0;
    for (int32_t k = 1; k <= scanEnd; ++k) {
        if (isFree(row(k))) {
            ++gap;
        } else if (gap > 0) {
            first = k;
            break;
        } else {
            k += blockRowsAt(k);
        }
    }
    if (first == 0 || static_cast<int64_t>(first) > static_cast<int64_t>(MAXPOINTER) + 19) return;
    // A row counts as free by its x alone, so a row (0, y) is dropped like (0, 0).
    const int64_t lastGapRow = static_cast<int64_t>(MAXPOINTER) + 20;
    int32_t to = first - gap;
    int32_t lastFrom = first;
    for (int32_t k = first; k <= MAXPUNT; ++k) {
        if (!isFree(row(k))) {
            const int32_t blockEnd = k + blockRowsAt(k);
            for (; k <= blockEnd; ++k)
                row(to++) = row(k);
            lastFrom = --k;
        } else if (k > lastGapRow) {
            break;
        }
    }
    std::fill(drawingRows.begin() + to, drawingRows.begin() + lastFrom + 1, Row{});
}

// The marker at r is sound when its code fits the program's codes and its count fits the
// layout the readers give that code: 2 to 301 points for a segment, 5 rows for a text block,
// 4 for a figure box record; and its rows lie inside the table. A count above 301 would make
// every reader of the segment fail, and a wrong block count would send the walkers into the
// middle of the next figure.
bool isSoundMarker(int32_t r, int16_t& code, int32_t& count) {
    const Row& m = row(r);
    if (!isWhole(m.x) || m.x < -32768.0f) return false;
    if (!std::isfinite(m.y)) return false;
    const double n = vb::roundHalfEven(m.y);
    if (n < 2) return false;
    code = static_cast<int16_t>(m.x);
    if (code >= -19) {
        if (n > mostSegmentPoints) return false;
    } else if (code == textBlockCode) {
        if (n != 5) return false;
    } else if (n != 4) {
        return false;
    }
    if (static_cast<double>(r) + n > static_cast<double>(MAXPUNT)) return false;
    count = static_cast<int32_t>(n);
    return true;
}

// Repeated points of the polyline at r (n points) go; a polyline left with one point goes
// entirely. Only points of the polyline are compared: a stray row after its last point that
// happens to equal it is no repeat, and taking it for one would cost the polyline its last
// point (or the whole two-point polyline).
void removeRepeatedPoints(int32_t r, int32_t n) {
    int32_t count = n;
    int32_t m = r + 1;
    while (m < r + count) {
        const Row a = row(m);
        const Row b = row(m + 1);
        if (a.x == b.x && a.y == b.y && a.x != 0.0f) {
            --count;
            for (int32_t k = m + 1; k <= r + count; ++k) row(k) = row(k + 1);
            row(r + count + 1) = Row{};
        } else {
            ++m;
        }
    }
    if (count == n) return;
    row(r).y = static_cast<float>(count);
    if (count == 1) {
        row(r) = Row{};
        row(r + 1) = Row{};
    }
}

// ---- The repair: from row 7 every row must be a sound marker or belong to one.
void repairRows() {
    int32_t r = firstFigureRow;
    int32_t stray = 0;
    while (r <= MAXPUNT) {
        Row& here = row(r);
        if (!(here.x < 0.0f)) { // a point or free row where a marker belongs
            here = Row{};
            if (--stray < strayRowLimit) break;
            ++r;
            continue;
        }
        int16_t code = 0;
        int32_t count = 0;
        if (!isSoundMarker(r, code, count)) {
            for (int i = 0; i < 3; ++i) platform::beep();
            here = Row{};
            // The damaged marker's rows go up to the next free row or whole marker, so a text
            // block or box record right after it survives.
            int32_t j = r + 1;
            for (; j <= MAXPUNT - 10; ++j) {
                const Row& next = row(j);
                if (next.x <= 0.0f && isWhole(next.x)) break;
                row(j) = Row{};
            }
            stray = 0;
            MAXPOINTER = j - 1;
            r = j;
            continue;
        }
        MAXPOINTER = r + count;
        if (code == -2) removeRepeatedPoints(r, count);
        r += count + 1;
    }
}

} // namespace

void manageStorage(int32_t code) {
    if (render::bitmapPath.empty() && !drawingHasContent()) return;
    commands::showMessage(textStorage, "");
    if (code >= 1 && code <= 899) {
        // The rows open after curRow.
        curRow = vb::checkLong(static_cast<int64_t>(curRow) + 1);
        openOrCloseGap(static_cast<int16_t>(code));
        curRow -= 1;
    } else if (code <= 0) {
        compactAndRepairDrawing(code);
    } else if (code == 999) {
        recountUsedRows();
        recountOverlayRows();
        MINDERPUNT = -200;
        recomputeWorkAreaSize();
        compactAndRepairDrawing(0);
    } else if (code == 995) {
        recomputeWorkAreaSize();
    }
}

void compactAndRepairDrawing(int32_t code) {
    MINDERPUNT = vb::checkLong(static_cast<int64_t>(MINDERPUNT) + code);
    if (MINDERPUNT > compactionThreshold) return;
    checkRowRange(0, MAXPUNT);

    commands::showMessage(textSqueeze, "");
    squeezeFreeRows();
    commands::showMessage(textRepair, "");
    repairRows();

    recountUsedRows();
    MINDERPUNT = 0;
    const int32_t usedEnd = MAXPOINTER;
    pointedit::chainAllFigures(1);
    // Chaining moves a line found further on up behind the line it continues, the rows between
    // moving up into free rows at the end, and the rows the line left fall free inside the
    // drawing. When that has pushed the used end up they go again, or every save would let the
    // drawing grow until it no longer reads back whole.
    if (MAXPOINTER > usedEnd) squeezeFreeRows();
    updateFigureBoxes(1);
    commands::showMessage(0, " ");
    commands::updateStatusBar();
    curRow = 0;
    recountUsedRows();
    if (MAXPOINTER > MAXPUNT - 200) startup::reportPointLimit(11, 7, MAXPUNT - 450);
}

} // namespace store
