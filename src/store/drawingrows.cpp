#include "store/drawingrows.h"

#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/pointlimit.h"

#include <algorithm>

namespace store {

std::vector<Row> drawingRows;
std::vector<Row> overlayRows;

int32_t MAXPUNT = 128500;
int32_t overlayCapacity = 128500;
int32_t MAXPOINTER = 0;
int32_t MAXZOEK = 0;
int32_t MINDERPUNT = 0;
int32_t overlayEnd = 0;
float unitCm = 0.1f;

void createRowTables() {
    drawingRows.assign(static_cast<size_t>(MAXPUNT) + 1, Row{});
    overlayRows.assign(static_cast<size_t>(overlayCapacity) + 1, Row{});
}

void resetDrawingRows() {
    MAXPUNT = 128500;
    overlayCapacity = 128500;
    MAXPOINTER = 0;
    MAXZOEK = 0;
    MINDERPUNT = 0;
    overlayEnd = 0;
    unitCm = 0.1f;
    createRowTables();
}

void raiseRowOutsideTable() {
    platform::raiseError(platform::errSubscript);
}

void checkRowRange(int32_t from, int32_t to) { checkTableRange(drawingRows, from, to); }
void checkOverlayRowRange(int32_t from, int32_t to) { checkTableRange(overlayRows, from, to); }

bool isMarker(const Row& row) {
    return row.x < 0.0f && row.x == static_cast<float>(vb::roundHalfEven(row.x));
}

int16_t roundedMarkerCode(const Row& row) { return vb::CInt(row.x); }

int16_t roundedMarkerCount(const Row& row) {
    int16_t count = vb::CInt(row.y - 1.0f);
    if (count < -1) platform::raiseError(platform::errSubscript, "marker count below zero");
    return count;
}

void warnRowCapacity(int32_t limit) {
    platform::beep();
    startup::reportPointLimit(1, 1, limit);
}

namespace {

// The last row from top down to 1 whose x is not 0, or 0 when there is none. Only x counts.
int32_t lastUsedRow(const std::vector<Row>& table, int32_t top) {
    checkTableRange(table, 1, top);
    const Row* rows = table.data();
    int32_t r = top;
    // Eight rows at a time past the free rows above the used end (a recount starts 500 rows up).
    while (r >= 8) {
        bool used = false;
        for (int32_t k = 0; k < 8; ++k)
            used |= rows[r - k].x != 0.0f;
        if (used) break;
        r -= 8;
    }
    for (; r >= 1; --r)
        if (rows[r].x != 0.0f) return r;
    return 0;
}

} // namespace

void recountUsedRows() {
    // The scan starts 500 rows above the old used end, so a used end that is too small is
    // corrected as well, by scanning again further up while rows are found near the top. The
    // capacity warning waits until the scans have reached the true end: warning and stopping
    // at the first pass past the margin would leave the used end short of the last rows, and
    // forward scans would then miss the figures there.
    for (;;) {
        int32_t top = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(MAXPOINTER) + 500, MAXPUNT));
        int32_t last = lastUsedRow(drawingRows, top);
        MAXPOINTER = std::min(last + 5, MAXPUNT - 1);
        MAXZOEK = std::min(MAXPOINTER + 150, MAXPUNT - 1);
        if (static_cast<int64_t>(top) - 100 >= MAXPOINTER || top >= MAXPUNT) break;
    }
    if (MAXPOINTER > MAXPUNT - 300 && !startup::pointLimitWarningHeld()) {
        platform::beep();
        startup::reportPointLimit(11, 1, MAXPUNT - 300);
    }
}

int32_t rowsInUse() {
    const int32_t last = std::min(MAXZOEK, static_cast<int32_t>(drawingRows.size()) - 1);
    int32_t n = 0;
    for (int32_t r = firstFigureRow; r <= last; ++r)
        if (drawingRows[static_cast<size_t>(r)].x != 0.0f) ++n;
    return n;
}

void recountOverlayRows() {
    for (;;) {
        int32_t top =
            static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(overlayEnd) + 500, overlayCapacity));
        int32_t last = lastUsedRow(overlayRows, top);
        overlayEnd = last > 0 ? last + 5 : 0;
        if (static_cast<int64_t>(top) - 100 >= overlayEnd || top >= overlayCapacity) break;
    }
    if (overlayEnd > overlayCapacity - 400) startup::reportPointLimit(12, 2, overlayCapacity - 400);
}

bool drawingHasContent() {
    // With only the outline (last used row 6) MAXPOINTER is 11; a row beyond the first
    // figure row makes it 13.
    if (MAXPOINTER >= 13) return true;
    recountUsedRows();
    if (MAXPOINTER >= 13) return true;
    recountOverlayRows();
    return overlayEnd > 8;
}

} // namespace store
