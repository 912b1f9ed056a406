#include "edit/selectionmove.h"

#include "commands/inputstate.h"
#include "commands/mainwindowstate.h"
#include "edit/selectionframe.h"
#include "platform/vbrules.h"
#include "render/view.h"
#include "startup/pointlimit.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/textframes.h"
#include "text/textlines.h"

namespace edit {

std::vector<SelectionEntry> selectionCopies;

void resetSelectionMove() { selectionCopies.clear(); }

namespace {

// Rows a copy keeps free below the capacity.
constexpr int32_t copyReserve = 450;

int32_t wholeRow(float row) { return static_cast<int32_t>(vb::roundHalfEven(row)); }

void moveTextRecord(text::TextLineRecord& t, float ox, float oy) {
    for (text::TextPoint* p : {&t.origin, &t.baseStart, &t.baseEnd, &t.topEnd, &t.topEndSlanted}) {
        p->x += ox;
        p->y += oy;
    }
    t.x1 += ox;
    t.x2 += ox;
    t.y1 += oy;
    t.y2 += oy;
}

// The rows a copy of figure from..to writes: its box record and every segment with its marker.
int32_t rowsOfCopy(int32_t from, int32_t to, bool withBoxRecord) {
    int32_t rows = withBoxRecord ? 5 : 0;
    int32_t r = from;
    while (r < to) {
        const store::Row marker = store::rowAt(r);
        if (!store::isMarker(marker)) break;
        const int32_t n = store::markerCount(marker) + 1;
        rows += n + 1;
        store::searchFrom = r + n + 1;
        store::findNextMarker();
        if (store::searchFrom == 0) break;
        r = store::searchFrom;
    }
    return rows;
}

} // namespace

void moveFigure(float dx, float dy) {
    const float ox = dx / render::zoom, oy = -dy / render::zoom;
    int32_t r = store::figStart;
    while (r < store::figEnd) {
        const store::Row marker = store::rowAt(r);
        if (!store::isMarker(marker)) break;
        const int16_t code = store::markerCode(marker);
        const int32_t n = store::markerCount(marker) + 1;
        store::checkRowRange(r + 1, r + n);
        if (code < store::lastSegmentCode) {
            text::TextLineRecord& t = text::textLineAt(wholeRow(store::drawingRows[static_cast<size_t>(r + n)].x));
            moveTextRecord(t, ox, oy);
            store::writeTextBlockCorners(store::drawingRows.data() + r, t);
            break;
        }
        for (int32_t k = r + 1; k <= r + n; ++k) {
            store::drawingRows[static_cast<size_t>(k)].x += ox;
            store::drawingRows[static_cast<size_t>(k)].y += oy;
        }
        store::searchFrom = r + n + 1;
        store::findNextMarker();
        if (store::searchFrom == 0) break;
        r = store::searchFrom;
    }
    store::curRow = r;
    if (store::figBoxRow < 1) return;
    for (int32_t k : {store::figBoxRow + 1, store::figBoxRow + 2}) {
        store::rowAt(k).x += ox;
        store::rowAt(k).y += oy;
    }
}

void duplicateSelection(int16_t mode, float dx, float dy, int32_t& slot) {
    commands::CanvasPointerKept pointerKept;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    store::recountUsedRows();
    int32_t w = store::MAXPOINTER - 2;
    selRowTotal = 0;
    const float ox = dx / render::zoom, oy = -dy / render::zoom;
    const int16_t n = aantalfiguren;
    const int32_t limit = store::MAXPUNT - copyReserve;

    for (int16_t j = 0; j < n; ++j) {
        const SelectionEntry source = selectionEntryAt(j);
        store::figStart = wholeRow(source.startRow);
        store::figEnd = wholeRow(source.endRow);
        store::curRow = store::figStart;
        store::findFigureBox();
        const bool withBoxRecord = store::figBoxRow >= 1;
        if (w + rowsOfCopy(store::figStart, store::figEnd, withBoxRecord) > limit) {
            startup::reportPointLimit(11, 3, limit);
            commands::lastKeyCode = 0;
            aantalfiguren = j;
            if (j == 0) selRowTotal = 0, selektet = 0, tekstgeselekteerd = 0;
            break;
        }

        if (withBoxRecord) {
            store::checkRowRange(store::figBoxRow, store::figBoxRow + 4);
            store::checkRowRange(w, w + 4);
            for (int32_t k = 0; k < 5; ++k) {
                store::Row row = store::drawingRows[static_cast<size_t>(store::figBoxRow + k)];
                if (k == 1 || k == 2) row.x += ox, row.y += oy;
                store::drawingRows[static_cast<size_t>(w + k)] = row;
            }
            w += 5;
        }
        const int32_t copyStart = w;

        int32_t r = store::figStart;
        while (r < store::figEnd) {
            const store::Row marker = store::rowAt(r);
            if (!store::isMarker(marker)) break;
            const int16_t code = store::markerCode(marker);
            const int32_t k = store::markerCount(marker) + 1;
            store::checkRowRange(r + 1, r + k);
            store::checkRowRange(w, w + k);
            store::drawingRows[static_cast<size_t>(w)] = marker;
            if (code < store::lastSegmentCode) {
                text::TextLineRecord copy =
                    text::textLineAt(wholeRow(store::drawingRows[static_cast<size_t>(r + k)].x));
                const int16_t m = text::findFreeTextLineSlot();
                moveTextRecord(copy, ox, oy);
                text::textLineAt(m) = copy;
                store::writeTextBlockCorners(store::drawingRows.data() + w, copy);
                store::drawingRows[static_cast<size_t>(w + k)] = {static_cast<float>(m), static_cast<float>(m)};
            } else {
                for (int32_t p = 1; p <= k; ++p) {
                    const store::Row& from = store::drawingRows[static_cast<size_t>(r + p)];
                    store::drawingRows[static_cast<size_t>(w + p)] = {from.x + ox, from.y + oy};
                }
            }
            selRowTotal += k;
            w += k + 1;
            store::searchFrom = r + k + 1;
            store::findNextMarker();
            if (store::searchFrom == 0) break;
            r = store::searchFrom;
        }

        const SelectionEntry copied{static_cast<float>(copyStart), static_cast<float>(w - 1)};
        if (mode == 1) {
            selectionEntryAt(j) = copied;
        } else {
            if (selectionCopies.size() <= static_cast<size_t>(slot)) selectionCopies.resize(static_cast<size_t>(slot) + 1);
            selectionCopies[static_cast<size_t>(slot)] = copied;
        }
        ++slot;
    }

    store::recountUsedRows();
    if (selRowTotal == 0) aantalfiguren = 0, selektet = 0, tekstgeselekteerd = 0;
    if (mode == 1) {
        selectionBox.xmin += ox;
        selectionBox.xmax += ox;
        selectionBox.ymin += oy;
        selectionBox.ymax += oy;
        updateSelectionFrameAndLabels();
    }
}

} // namespace edit
