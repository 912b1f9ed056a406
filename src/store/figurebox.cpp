#include "store/figurebox.h"

#include "shared/selection.h"
#include "platform/canvaspixel.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/finders.h"

#include <algorithm>

namespace store {

int32_t figBoxRow = -1;
int32_t figureFillColour = -1;
int32_t figureBoxAttrA = 1;
int32_t figureBoxAttrB = 1;
int32_t figLength = 0;
FigureBox figureBox;
FigureScreenBox figureScreenBox;

void resetFigureBox() {
    figBoxRow = -1;
    figureFillColour = -1;
    figureBoxAttrA = 1;
    figureBoxAttrB = 1;
    figLength = 0;
    figureBox = FigureBox{};
    figureScreenBox = FigureScreenBox{};
}

namespace {

bool isFigureBoxMarker(const Row& row) { return row.x == static_cast<float>(figureBoxCode); }

} // namespace

void findFigureBox() {
    checkRowRange(figStart - 5, figStart - 1);
    figBoxRow = figStart - 5;
    if (!isFigureBoxMarker(drawingRows[static_cast<size_t>(figBoxRow)])) {
        figBoxRow = -1;
        for (int32_t r = figStart - 1; r >= firstFigureRow; --r) {
            if (drawingRows[static_cast<size_t>(r)].x != 0.0f) break; // a used row before any record
            if (isFigureBoxMarker(drawingRows[static_cast<size_t>(r - 5)])) {
                // Free rows came between the record and its figure: move it down onto the
                // figure, from its last row down since old and new places may overlap.
                for (int k = 4; k >= 0; --k)
                    drawingRows[static_cast<size_t>(figStart - 5 + k)] = drawingRows[static_cast<size_t>(r - 5 + k)];
                std::fill(drawingRows.begin() + (r - 5), drawingRows.begin() + (figStart - 5), Row{});
                figBoxRow = figStart - 5;
                break;
            }
        }
    }
    readFigureBox();
}

void readFigureBox() {
    if (figBoxRow <= 0) {
        figureFillColour = -1;
        figureBoxAttrA = 1;
        figureBoxAttrB = 1;
        figLength = 0;
        return;
    }
    checkRowRange(figBoxRow, figBoxRow + 4);
    const Row* rows = drawingRows.data() + figBoxRow;
    figureBoxAttrA = vb::CLng(rows[3].x);
    figureFillColour = vb::CLng(rows[3].y);
    figureBoxAttrB = vb::CLng(rows[4].x);
    figLength = vb::CLng(rows[4].y);
    figureBox = FigureBox{rows[1].x, rows[2].x, rows[1].y, rows[2].y};

    const float zoom = render::zoom, offX = render::offX, offY = render::offY;
    FigureScreenBox box;
    // A box far off the canvas (a record of a figure far away, or a damaged one) is pulled in to
    // where it still lies off it.
    box.xmin = platform::canvasPixel(zoom * figureBox.xmin + offX - 1.0f);
    box.xmax = platform::canvasPixel(zoom * figureBox.xmax + offX + 1.0f);
    box.ymin = platform::canvasPixel(offY - zoom * figureBox.ymax - 1.0f);
    box.ymax = platform::canvasPixel(offY - zoom * figureBox.ymin + 1.0f);
    box.xmin = std::max(box.xmin, 0);
    box.ymin = std::max(box.ymin, 0);
    box.xmax = std::min<int32_t>(box.xmax, render::canvasWidth - 5);
    box.ymax = std::min<int32_t>(box.ymax, render::canvasHeight - 5);
    figureScreenBox = box;
}

bool insertFigureBox(int32_t fromSelection) {
    if (figStart != figBoxRow + 5) {
        // The rows from the figure to the used end move up, so the used end must be true, and
        // the move must stay within the capacity margin, or rows past it would be lost.
        recountUsedRows();
        if (static_cast<int64_t>(MAXPOINTER) + 5 > static_cast<int64_t>(MAXPUNT) - 400) {
            warnRowCapacity(MAXPUNT - 400);
            return false;
        }
        const int32_t lastEntry = edit::aantalfiguren - 1;
        if (fromSelection <= lastEntry) {
            edit::selectionEntryAt(fromSelection);
            edit::selectionEntryAt(lastEntry);
        }
        checkRowRange(figStart, MAXPOINTER + 5);
        const int32_t oldStart = figStart;
        figBoxRow = figStart;
        for (int32_t r = MAXPOINTER; r >= figStart; --r)
            drawingRows[static_cast<size_t>(r + 5)] = drawingRows[static_cast<size_t>(r)];
        figStart += 5;
        figEnd += 5;
        MAXPOINTER += 5;
        MAXZOEK = std::min(MAXZOEK + 5, MAXPUNT - 1);
        for (int32_t j = fromSelection; j <= lastEntry; ++j) {
            edit::SelectionEntry& entry = edit::selectionList[static_cast<size_t>(j)];
            if (vb::roundHalfEven(entry.startRow) >= oldStart) {
                entry.startRow += 5.0f;
                entry.endRow += 5.0f;
            }
        }
    }
    checkRowRange(figBoxRow, figBoxRow + 4);
    Row* rows = drawingRows.data() + figBoxRow;
    rows[0] = Row{static_cast<float>(figureBoxCode), 4.0f};
    rows[1] = Row{extMinX, extMinY};
    rows[2] = Row{extMaxX, extMaxY};
    rows[3] = Row{static_cast<float>(figureBoxAttrA), static_cast<float>(figureFillColour)};
    rows[4] = Row{static_cast<float>(figureBoxAttrB), static_cast<float>(figEnd - figStart)};
    figLength = figEnd - figStart;
    return true;
}

} // namespace store
