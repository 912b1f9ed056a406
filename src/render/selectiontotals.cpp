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
        if (code == store::textBlockCode && ++tekstgeselekteerd == 1) {
            const float index = store::rowAt(store::figStart + 5).x;
            std::string face;
            text::faceNameToString(text::textLineAt(wholeRow(index)), face);
            selectedTextInfo = face + " " + vb::strDouble(wholeRow(index));
        }
        selRowTotal = vb::checkLong(static_cast<long long>(selRowTotal) + store::figEnd - store::figStart);
        addFigureBoxToSelectionBox(j, store::figStart, store::figEnd);
    }
    commands::refreshMenuState();
}

void addFigureBoxToSelectionBox(int32_t index, int32_t start, int32_t end) {
    SelectionBox& b = selectionBox;
    if (index == 0) b = emptySelectionBox;
    store::measureExtents(start, end);
    b.xmin = std::min(b.xmin, store::extMinX);
    b.xmax = std::max(b.xmax, store::extMaxX);
    b.ymin = std::min(b.ymin, store::extMinY);
    b.ymax = std::max(b.ymax, store::extMaxY);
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
        if (store::markerCode(marker) < store::lastSegmentCode) --last;
        store::checkRowRange(row + 1, last);
        for (int32_t r = row + 1; r <= last; ++r) {
            const store::Row& p = store::drawingRows[static_cast<size_t>(r)];
            b.xmin = std::min(b.xmin, p.x);
            b.xmax = std::max(b.xmax, p.x);
            b.ymin = std::min(b.ymin, p.y);
            b.ymax = std::max(b.ymax, p.y);
        }
        store::searchFrom = last + 1;
        store::findNextMarker();
        if (store::searchFrom == 0) break;
        row = store::searchFrom;
    }
    widenFlatSides(b);
}

} // namespace edit
