/*
 * Opens and closes runs of rows in the drawing table at the cursor curRow. insertRows and
 * deleteRows shift everything up to MAXPOINTER, which they recount first, and carry the selection
 * along. openOrCloseGap moves rows only as far as the next run of free rows, or within one
 * segment, and leaves the selection alone. Rows are told apart by x: 0 is free, a positive value
 * is a point.
 */
#include "store/storage.h"

#include "shared/messages.h"
#include "shared/selection.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>

namespace pointedit {

int32_t joinLineRow = 0;
int32_t lastLineRow = 0;

} // namespace pointedit

namespace store {

namespace {

// The language text of the command label while a gap opens.
constexpr int32_t textOpenGap = 99;

Row& row(int32_t r) { return drawingRows[static_cast<size_t>(r)]; }

bool isFree(const Row& r) { return r.x == 0.0f; }

void setSearchEnd() { MAXZOEK = std::min(MAXPOINTER + 150, MAXPUNT - 1); }

// Entries hold row numbers as floats, so the start is rounded before it is compared. Start and end
// move together, which keeps the span; an entry that starts before fromRow stays put.
void shiftSelection(int32_t fromRow, int32_t by) {
    if (edit::selektet <= 0 || edit::aantalfiguren <= 0) return;
    const int32_t last = edit::aantalfiguren - 1;
    edit::selectionEntryAt(last);
    for (int32_t j = 0; j <= last; ++j) {
        edit::SelectionEntry& entry = edit::selectionList[static_cast<size_t>(j)];
        if (vb::roundHalfEven(entry.startRow) >= fromRow) {
            entry.startRow += static_cast<float>(by);
            entry.endRow += static_cast<float>(by);
        }
    }
}

} // namespace

bool insertRows(int32_t count) {
    recountUsedRows();
    if (static_cast<int64_t>(MAXPOINTER) + count > static_cast<int64_t>(MAXPUNT) - 400) {
        warnRowCapacity(MAXPUNT - 400);
        return false;
    }
    const int32_t at = curRow;
    checkRowRange(std::min(at, at + count), std::max({MAXPOINTER, MAXPOINTER + count, at + count - 1}));
    // Runs from the top down because source and target overlap: with curRow 10, MAXPOINTER 20 and
    // count 3, row 20 must reach 23 before row 17 lands on it.
    for (int32_t r = MAXPOINTER; r >= at; --r) row(r + count) = row(r);
    std::fill(drawingRows.begin() + at, drawingRows.begin() + std::max(at, at + count), Row{});
    MAXPOINTER += count;
    recountUsedRows();
    shiftSelection(at, count);
    return true;
}

void deleteRows(int32_t count) {
    recountUsedRows();
    const int32_t at = curRow;
    int32_t r = at;
    if (at <= MAXPOINTER) {
        checkRowRange(std::min(at, at + count), std::max(MAXPOINTER, MAXPOINTER - count));
        // With curRow 10, MAXPOINTER 20 and count 3, rows 13..20 land on 10..17 and r stops at 18,
        // so the next loop blanks 18..20.
        for (; r <= MAXPOINTER - count; ++r) row(r) = row(r + count);
        for (int32_t k = r; k <= MAXPOINTER; ++k) row(k) = Row{};
    }
    MAXPOINTER -= count;
    recountUsedRows();
    shiftSelection(at, -count);
}

bool openOrCloseGap(int16_t count) {
    if (count > 0) {
        commands::showMessage(textOpenGap, "");
        const int32_t entry = curRow;
        // Free rows already standing at the start count toward the gap.
        int32_t remaining = count;
        int32_t b = entry;
        // Looks at up to count + 1 rows, so remaining can end at -1; it is above 0 only when a
        // used row cut the free run short.
        for (; static_cast<int64_t>(b) <= static_cast<int64_t>(entry) + count; ++b) {
            if (!isFree(rowAt(b))) break;
            --remaining;
            ++curRow;
        }
        if (remaining > 0) {
            const int32_t h = curRow;
            // The used rows from h move up by remaining into the first run of remaining + 1
            // free rows. Where no run lies before the scan end the search goes on up to the
            // capacity margin; a move to an end that was never found would overwrite used rows.
            const int32_t searchEnd = std::min(std::max(MAXZOEK, MAXPUNT - 200), MAXPUNT);
            int32_t run = 0;
            int32_t runEnd = 0;
            checkRowRange(h + remaining, searchEnd);
            // For a gap of 3 at row 50, with 50 free, 51..60 used and free rows from 61 on, h is
            // 51, remaining is 2 and runEnd is 63. Rows 51..61 then move to 53..63, and the free
            // row that travels along still separates them from what follows.
            for (int32_t k = h + remaining; k <= searchEnd; ++k) {
                run = isFree(row(k)) ? run + 1 : 0;
                if (run > remaining) {
                    runEnd = k;
                    break;
                }
            }
            if (runEnd == 0) {
                curRow = entry;
                startup::reportPointLimit(11, 6, MAXPUNT - 200);
                return false;
            }
            b = runEnd;
            if (pointedit::joinLineRow >= h && pointedit::joinLineRow <= b - 1) pointedit::joinLineRow += remaining;
            if (pointedit::lastLineRow >= h && pointedit::lastLineRow <= b - 1) pointedit::lastLineRow += remaining;
            commands::showMessage(0, startup::languageText(textOpenGap) + vb::strDouble(remaining));
            std::copy_backward(drawingRows.begin() + h, drawingRows.begin() + b - remaining + 1,
                               drawingRows.begin() + b + 1);
            std::fill(drawingRows.begin() + h, drawingRows.begin() + h + remaining, Row{});
        }
        MAXPOINTER = std::min(std::max(MAXPOINTER, b), MAXPUNT - 1);
        setSearchEnd();
        curRow = entry;
        // The gap is already open here, so passing the margin only warns and the result stays
        // true.
        if (b > MAXPUNT - 200) startup::reportPointLimit(11, 6, MAXPUNT - 200);
        return true;
    }
    if (count < 0) {
        const int32_t c = -count;
        const int32_t s = curRow;
        checkRowRange(s, s);
        rowAt(s) = rowAt(s + c);
        // The rest of the segment's points follow; the table's end ends them as well.
        int32_t j = s + 1;
        // Stops at the first marker or free row. Removing 2 rows at row 10 from points 10..15 puts
        // 12..15 on 10..13; j ends at 14 and rows 14..15 are cleared.
        while (j + c <= MAXPUNT && row(j + c).x > 0.0f) {
            row(j) = row(j + c);
            ++j;
        }
        clearRows(j, std::min(j + c - 1, MAXPUNT));
        setSearchEnd();
        curRow = s;
    }
    return true;
}

} // namespace store
