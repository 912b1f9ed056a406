/*
 * Walks the drawing from marker to marker and brings figure box records into line with the figures
 * that follow them, clearing the rows of a record that has none. The row cursor drives both the
 * walk and the figure finders, which hand back results in shared variables such as figStart,
 * figEnd and figBoxRow. The single-figure refresh therefore restores the cursor and segment
 * descriptors before returning.
 */
#include "store/figureboxrefresh.h"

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
        curRow = r;
        advanceToNextMarker();
        r = curRow;
        if (r == 0) break;
        if (rowAt(r).x == static_cast<float>(figureBoxCode)) {
            int32_t remembered = r;
            figBoxRow = -1;
            figStart = 0;
            // A record at row 20 fills rows 20 to 24, so the search starts at 25; meeting another
            // record there leaves this one without a figure.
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
                    // Done before the mode 1 refresh, which reads the record back and would
                    // otherwise rewrite the old fill.
                    if (!isFigureClosed()) rowAt(figBoxRow + 3).y = noFill;
                    if (mode == 1) updateFigureBoxAtRow(curRow);
                    curRow = figEnd;
                }
            }
            // These match only when a record was found above, as figBoxRow was preset to -1.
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
