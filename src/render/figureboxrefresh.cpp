#include "render/figureboxrefresh.h"
#include "render/extentsmeasure.h"

#include "platform/vbrules.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"

#include <algorithm>

namespace store {

std::vector<int32_t> updateFigureBoxesCalls;

void resetFigureBoxRefresh() {
    updateFigureBoxesCalls.clear();
}

namespace {

constexpr float noFill = -1.0f;
constexpr int32_t recordRows = 5;

// The first marker row from r on, as advanceToNextMarker finds it. The rows are read here
// directly; a marker whose code or count is out of the ordinary, and the end of the search,
// go through advanceToNextMarker itself, so that they raise what it raises.
int32_t nextMarkerRow(int32_t r) {
    const int32_t top = static_cast<int32_t>(std::min<int64_t>(MAXZOEK, static_cast<int64_t>(drawingRows.size()) - 1));
    for (int32_t i = r; r >= 0 && i <= top; ++i) {
        const Row& row = drawingRows[static_cast<size_t>(i)];
        if (!(row.x < 0.0f) || row.x != static_cast<float>(vb::roundHalfEven(row.x))) continue;
        const float count = row.y - 1.0f;
        if (row.x >= -32768.0f && count > -1.25f && count < 32767.0f) return i;
        curRow = i;
        advanceToNextMarker();
        return curRow;
    }
    curRow = r;
    advanceToNextMarker();
    return curRow;
}

} // namespace

void updateFigureBoxAtRow(int32_t row) {
    const int32_t keptRow = curRow;
    const int16_t keptType = curType;
    const int16_t keptCount = curCount;
    const int16_t keptPoint = curPoint;

    curRow = row;
    findFigureAtRow();
    if (figStart != 0) {
        findFigureBox();
        if (figBoxRow > 0) {
            measureExtents(figStart, figEnd);
            findFigureBox();
            insertFigureBox(0);
        }
    }

    curRow = keptRow;
    curType = keptType;
    curCount = keptCount;
    curPoint = keptPoint;
}

void updateFigureBoxes(int32_t mode, const std::function<void(int32_t from, int32_t to)>& rowsWritten) {
    updateFigureBoxesCalls.push_back(mode);
    int32_t r = firstFigureRow;
    while (r <= MAXZOEK) {
        r = curRow = nextMarkerRow(r);
        if (r == 0) break;
        if (rowAt(r).x == static_cast<float>(figureBoxCode)) {
            int32_t remembered = r;
            figBoxRow = -1;
            figStart = 0;
            searchFrom = r + recordRows;
            findNextMarker();
            if (searchFrom != 0 && nextMarkerType >= figureBoxCode + 1) {
                curRow = searchFrom;
                findFigureAtRow();
            }
            if (figStart != 0) {
                findFigureBox();
                if (figBoxRow > 0) {
                    remembered = figBoxRow;
                    figLength = figEnd - figStart;
                    rowAt(figBoxRow + 4).y = static_cast<float>(figLength);
                    if (!isFigureClosed()) rowAt(figBoxRow + 3).y = noFill;
                    if (mode == 1) updateFigureBoxAtRow(curRow);
                    curRow = figEnd;
                }
            }
            if (remembered != figBoxRow) {
                // The record belongs to no figure.
                clearRows(r, r + recordRows - 1);
                curRow = r + recordRows - 1;
            }
            // A record moved down onto its figure may have stood up to four rows before r.
            if (rowsWritten) rowsWritten(r - recordRows, std::max(curRow, figStart != 0 ? figEnd : 0));
            r = curRow;
        }
        ++r;
    }
}

} // namespace store
