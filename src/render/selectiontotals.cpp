/*
 * Counts the rows and text blocks of the selected figures and builds the box around them in the
 * shared selectionBox. A caller starts the box afresh with index 0 or reset 0, and later calls
 * widen it by union. One path takes measured extents for a range of rows, the other walks the raw
 * rows from marker to marker; both end by giving a flat box some size.
 */
#include "render/selectiontotals.h"
#include "render/extentsmeasure.h"

#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "store/extents.h"
#include "render/menustate.h"
#include "shared/selection.h"
#include "store/defaulttextline.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"

#include <algorithm>

namespace edit {

namespace {

// The selection box before anything is added to it.
constexpr SelectionBox emptySelectionBox{32000.0f, 32000.0f, 0.0f, 0.0f};

int32_t wholeRow(float v) {
    return vb::CLng(v);
}

// Unions a box into b. The empty box's values are no coordinates (a figure beyond x 32000 would
// never replace them): into an empty box the first one sets all four sides.
void widenBox(SelectionBox& b, float xmin, float ymin, float xmax, float ymax) {
    // xmin above xmax marks the empty box (32000 against 0); a box with coordinates has xmin at
    // most xmax.
    if (b.xmin > b.xmax) {
        b = {xmin, ymin, xmax, ymax};
        return;
    }
    b.xmin = std::min(b.xmin, xmin);
    b.xmax = std::max(b.xmax, xmax);
    b.ymin = std::min(b.ymin, ymin);
    b.ymax = std::max(b.ymax, ymax);
}

} // namespace

void recomputeSelectionTotals() {
    selRowTotal = 0;
    tekstgeselekteerd = 0;
    for (int32_t j = 0; j < aantalfiguren; ++j) {
        const SelectionEntry& e = selectionEntryAt(j);
        store::figStart = wholeRow(e.startRow);
        store::figEnd = wholeRow(e.endRow);
        const int16_t code = store::markerCode(store::rowAt(store::figStart));
        if (code == store::figureBoxCode) continue;
        // The count goes up for each text block but equals 1 just once, so the description stays
        // that of the first.
        if (code == store::textBlockCode && ++tekstgeselekteerd == 1) {
            const float index = store::rowAt(store::figStart + 5).x;
            std::string face;
            text::faceNameToString(text::textLineAt(wholeRow(index)), face);
            selectedTextInfo = face + " " + vb::strDouble(wholeRow(index));
        }
        // Entries from row 10 to 14 and from 20 to 26 give 4 + 6 = 10.
        selRowTotal = vb::checkLong(static_cast<long long>(selRowTotal) + store::figEnd - store::figStart);
        addFigureBoxToSelectionBox(j, store::figStart, store::figEnd);
    }
    commands::refreshMenuState();
}

void addFigureBoxToSelectionBox(int32_t index, int32_t start, int32_t end) {
    SelectionBox& b = selectionBox;
    if (index == 0) b = emptySelectionBox;
    store::measureExtents(start, end);
    widenBox(b, store::extMinX, store::extMinY, store::extMaxX, store::extMaxY);
    widenFlatSides(b);
}

void computeFigureBox(int16_t reset, int32_t start, int32_t end) {
    SelectionBox& b = selectionBox;
    if (reset == 0) b = emptySelectionBox;
    int32_t& row = store::curRow;
    row = start;
    while (row < end) {
        const store::Row& marker = store::rowAt(row);
        int32_t last = row + wholeRow(marker.y);
        // A marker in row 10 with y 4 covers rows 11 to 14; with a code below lastSegmentCode the
        // last is left out, giving 11 to 13.
        if (store::markerCode(marker) < store::lastSegmentCode) --last;
        store::checkRowRange(row + 1, last);
        for (int32_t r = row + 1; r <= last; ++r) {
            const store::Row& p = store::drawingRows[static_cast<size_t>(r)];
            widenBox(b, p.x, p.y, p.x, p.y);
        }
        store::searchFrom = last + 1;
        store::findNextMarker();
        if (store::searchFrom == 0) break;
        row = store::searchFrom;
    }
    widenFlatSides(b);
}

} // namespace edit
