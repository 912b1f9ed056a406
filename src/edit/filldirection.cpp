/*
 * Fills the selected figures and texts with the current colour, reverses the direction in which
 * figures run, and moves selected figures within the row order. Each command walks the selection,
 * loads an entry into the shared figStart and figEnd and works on that figure; a step that changes
 * where the figure lies or ends must write this back into the entry. Filling and reordering gather
 * the touched area in one RedrawWindow, redrawn after the loop when automatic redraw is on. The
 * reversal itself runs on a plain row table, without the shared state.
 */
#include "edit/filldirection.h"
#include "render/extentsmeasure.h"

#include "shared/palette.h"
#include "shared/windowsettings.h"
#include "edit/arearedraw.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "render/canvastools.h"
#include "render/figuredrawing.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "store/textlines.h"

#include <algorithm>
#include <string>
#include <vector>

namespace edit {

namespace {

using store::figBoxRow;
using store::figEnd;
using store::figStart;
using store::Row;

constexpr int16_t textOpenFigure = 312;
// With this index the caller erases, draws and records the new end itself; transformFigureRows
// passes it as a plain -11.
constexpr int32_t callerKeepsFigure = -11;

// The area to redraw, in drawing units; empty while x1 is still 32000.
struct RedrawWindow {
    float x1 = 32000.0f, x2 = 0.0f, y1 = 32000.0f, y2 = 0.0f;
    bool empty() const { return x1 == 32000.0f; }
    void widen(float left, float right, float bottom, float top) {
        x1 = std::min(x1, left);
        x2 = std::max(x2, right);
        y1 = std::min(y1, bottom);
        y2 = std::max(y2, top);
    }
};

void figureFromEntry(int32_t index) {
    const SelectionEntry& e = selectionEntryAt(index);
    figStart = static_cast<int32_t>(vb::roundHalfEven(e.startRow));
    figEnd = static_cast<int32_t>(vb::roundHalfEven(e.endRow));
}

bool autoRedrawOn() {
    return commands::autoRedraw != 0;
}

// The record's length row and figLength follow the figure's new end.
void recordFigureLength() {
    // The length is the last row minus the first, one less than the number of rows: rows 106 to
    // 112 give 6.
    store::figLength = figEnd - figStart;
    if (figBoxRow > 5) store::rowAt(figBoxRow + 4).y = static_cast<float>(store::figLength);
}

// A text's record index, from the block's last row.
text::TextLineRecord& textOfBlock(int32_t blockRow) {
    return text::textLineAt(static_cast<int32_t>(vb::roundHalfEven(store::rowAt(blockRow + 5).x)));
}

// Paints the figure of segments of selection entry index with currentColour.
void paintFigure(int32_t index, int16_t mode, bool& warned, RedrawWindow& window) {
    // A figure counts as closed only when its first and last points are exactly equal. An open one
    // loses any fill its box record holds; each one beeps, but the message appears once per
    // command.
    const bool open = store::rowAt(figStart + 1).x != store::rowAt(figEnd).x ||
                      store::rowAt(figStart + 1).y != store::rowAt(figEnd).y;
    if (open) {
        render::eraseFigure();
        platform::beep();
        if (!warned) {
            warned = true;
            std::string ok, none;
            startup::showUserMessage(startup::languageText(textOpenFigure), startup::messageNote, "", ok, none, 1);
        }
        store::findFigureBox();
        if (figBoxRow > 0 && store::figureFillColour != commands::noColour)
            store::rowAt(figBoxRow + 3).y = static_cast<float>(commands::noColour);
        render::drawFigure();
        return;
    }
    store::findFigureBox();
    if (figBoxRow > 0 && store::figureFillColour == commands::currentColour) return;
    store::measureExtents(figStart, figEnd);
    bool normalise = mode == 1;
    if (figBoxRow < 1) {
        // A figure that cannot get its record for want of room stays as it is. Every entry
        // behind the opened rows moves with them, whatever its place in the list.
        if (!store::insertFigureBox(0)) return;
        normalise = true;
    }
    // The extents are shared values, so the redraw window gets a copy taken before the calls below
    // run.
    const store::FigureBox measured{store::extMinX, store::extMaxX, store::extMinY, store::extMaxY};
    render::eraseFigure();
    store::rowAt(figBoxRow + 3).y = static_cast<float>(commands::currentColour);
    if (normalise) {
        store::findFigureBox();
        int16_t turning = 0;
        render::computeFigureTurningAngle(turning);
        // A figure with a positive turning angle is reversed. The check runs for mode 1 and for a
        // figure that has only now got its box record.
        if (turning > 0) {
            reverseFigureDirection(callerKeepsFigure);
            selectionEntryAt(index).endRow = static_cast<float>(figEnd);
            recordFigureLength();
        }
    }
    if (!autoRedrawOn()) render::drawFigure();
    window.widen(measured.xmin, measured.xmax, measured.ymin, measured.ymax);
}

void paintText(RedrawWindow& window) {
    text::TextLineRecord& line = textOfBlock(figStart);
    if (line.colour == commands::currentColour) return;
    render::eraseFigure();
    line.colour = commands::currentColour;
    if (!autoRedrawOn()) render::drawFigure();
    for (int32_t r = figStart + 1; r <= figStart + 4; ++r) {
        const Row c = store::rowAt(r);
        window.widen(c.x - 1.0f, c.x + 1.0f, c.y - 1.0f, c.y + 1.0f);
    }
}

// Copies rows from..from + n - 1 to to..to + n - 1 (the two ranges apart).
void copyRows(int32_t from, int32_t to, int32_t n) {
    store::checkRowRange(from, from + n - 1);
    store::checkRowRange(to, to + n - 1);
    std::copy_n(store::drawingRows.begin() + from, n, store::drawingRows.begin() + to);
}

} // namespace

// With nothing selected, mode comes back as -1 and nothing is drawn. Otherwise the first marker's
// code decides: -9 to -1 is painted as a figure of segments, a text block through its text record,
// and other codes are skipped.
void normaliseSelectionDirection(int16_t& mode) {
    if (selektet == 0) {
        mode = -1;
        return;
    }
    drawSelectionFrame(0);
    store::recountUsedRows();
    RedrawWindow window;
    bool warned = false;
    for (int32_t j = 0; j < aantalfiguren; ++j) {
        figureFromEntry(j);
        const Row first = store::rowAt(figStart);
        const int16_t code = store::isMarker(first) ? store::markerCode(first) : 0;
        if (code >= -9 && code <= -1)
            paintFigure(j, mode, warned, window);
        else if (code == store::textBlockCode)
            paintText(window);
    }
    if (!window.empty() && autoRedrawOn()) {
        int16_t redrawMode = 3;
        redrawFiguresInWindow(redrawMode, window.x1, window.x2, window.y1, window.y2);
    }
    store::figureFillColour = commands::noColour;
    drawSelectionFrame(0);
    store::figureScreenBox = {0, render::canvasWidth - 5, 0, render::canvasHeight - 5};
    platform::tekening.refresh();
}

int32_t reverseFigureRows(std::vector<Row>& rows, int32_t start, int32_t end) {
    store::checkTableRange(rows, start, end);
    // Each segment reversed in place; the rows it holds are collected in a buffer of their own,
    // so a reversal never depends on free room elsewhere.
    std::vector<std::pair<int32_t, int32_t>> segments; // marker row, last row
    for (int32_t r = start; r <= end;) {
        if (!store::isMarker(rows[static_cast<size_t>(r)])) {
            ++r;
            continue;
        }
        const int16_t code = store::markerCode(rows[static_cast<size_t>(r)]);
        const int32_t n = store::markerCount(rows[static_cast<size_t>(r)]) + 1;
        // A count that runs past the figure's end is cut off there, so no row behind the figure is
        // touched.
        const int32_t last = std::min(r + n, end);
        std::reverse(rows.begin() + r + 1, rows.begin() + last + 1);
        // In a four-row segment of code -3 only the end rows change places: A B C D is reversed to
        // D C B A, and this swap makes it D B C A.
        if (code == -3 && n == 4 && last == r + 4) std::swap(rows[static_cast<size_t>(r + 2)], rows[static_cast<size_t>(r + 3)]);
        segments.emplace_back(r, last);
        r = last + 1;
    }
    // The segments go back last first, from a copy because the targets overlap the sources. With a
    // marker at 10 holding A B and one at 13 holding B C, rows 10 to 12 become the second marker
    // with C B and rows 13 to 15 the first with B A.
    std::vector<Row> copy(rows.begin() + start, rows.begin() + end + 1);
    int32_t write = start;
    for (auto s = segments.rbegin(); s != segments.rend(); ++s) {
        for (int32_t r = s->first; r <= s->second; ++r) rows[static_cast<size_t>(write++)] = copy[static_cast<size_t>(r - start)];
    }
    // Rows that belong to no segment are not written back, so the figure can end earlier than
    // before. The rows left over are emptied and the new last row is returned.
    std::fill(rows.begin() + write, rows.begin() + end + 1, Row{});
    return write - 1;
}

// Works on the figure in figStart and figEnd and leaves text blocks alone. The index -11 changes
// only the rows and figEnd; 0 or more also updates that selection entry, and other negative values
// record the length and draw without touching an entry.
void reverseFigureDirection(int32_t index) {
    if (figStart < store::firstFigureRow || figEnd < figStart) return;
    const Row first = store::rowAt(figStart);
    if (store::isMarker(first) && store::markerCode(first) < store::lastSegmentCode) return;
    if (index != callerKeepsFigure) render::eraseFigure();
    figEnd = reverseFigureRows(store::drawingRows, figStart, figEnd);

    if (index == callerKeepsFigure) return;
    recordFigureLength();
    if (index >= 0) selectionEntryAt(index).endRow = static_cast<float>(figEnd);
    render::drawFigure();
}

void reverseSelectionDirection() {
    drawSelectionFrame(0);
    for (int32_t j = 0; j < aantalfiguren; ++j) {
        figureFromEntry(j);
        reverseFigureDirection(j);
    }
    drawSelectionFrame(0);
}

// Moves the figure, with its box record, in front of the lowest overlapping block for mode 2 and
// behind the highest for other modes. The four bounds are widened over the overlapping figures
// even when nothing has to move. A figure without a box record, or a text with a negative colour,
// stays where it is.
void moveFigureInOrder(int32_t& loopIndex, int16_t mode, float& x1, float& x2, float& y1, float& y2) {
    // The moving figure's box and the first row of its block (its box record or the text block).
    const Row first = store::rowAt(figStart);
    const bool isText = store::isMarker(first) && store::markerCode(first) == store::textBlockCode;
    int32_t blockStart = 0;
    store::FigureBox box;
    if (isText) {
        const int32_t colour = textOfBlock(figStart).colour;
        if (colour < 0) return;
        const Row c1 = store::rowAt(figStart + 1), c2 = store::rowAt(figStart + 2);
        const Row c3 = store::rowAt(figStart + 3), c4 = store::rowAt(figStart + 4);
        box = {std::min(c1.x, c4.x) - 1.0f, std::max(c2.x, c3.x) + 1.0f, std::min(c1.y, c2.y) - 1.0f,
               std::max(c3.y, c4.y) + 1.0f};
        store::figureFillColour = colour;
        store::figureBoxAttrA = 1;
        store::figureBoxAttrB = 1;
        store::figLength = 5;
        figEnd = figStart + 5;
        blockStart = figStart;
    } else {
        store::findFigureBox();
        if (figBoxRow < 1) return;
        box = store::figureBox;
        blockStart = figBoxRow;
    }
    // The search below reuses figEnd for each candidate, so the moving figure's last row is kept
    // here.
    const int32_t end = figEnd;

    // The first and last figures whose boxes overlap it (itself among them).
    store::recountUsedRows();
    int32_t lowest = blockStart, highest = blockStart;
    store::curRow = store::firstFigureRow;
    while (store::curRow > 0 && store::curRow <= store::MAXZOEK) {
        store::advanceToNextMarker();
        if (store::curRow == 0) break;
        const int32_t candidateRow = store::curRow;
        const Row marker = store::rowAt(candidateRow);
        store::FigureBox candidate;
        bool measured = true;
        if (store::markerCode(marker) == store::figureBoxCode) {
            const Row lo = store::rowAt(candidateRow + 1), hi = store::rowAt(candidateRow + 2);
            candidate = {lo.x, hi.x, lo.y, hi.y};
            store::curRow = candidateRow + 5;
            store::findFigureFromStart();
        } else {
            store::findFigureFromStart();
            const int32_t last = store::markerCode(marker) == store::textBlockCode ? figEnd - 1 : figEnd;
            store::measureExtents(figStart, last);
            measured = !store::extentsEmpty();
            candidate = {store::extMinX, store::extMaxX, store::extMinY, store::extMaxY};
        }
        // Going on from at least the candidate's own row makes sure that the search advances.
        const int32_t foundEnd = std::max(figEnd, candidateRow);
        // The arguments of boxOverlapsWindow carry only the moving figure's box; the candidate's
        // reaches it through the shared figureBox.
        store::figureBox = candidate;
        if (measured && boxOverlapsWindow(box.xmin, box.xmax, box.ymin, box.ymax)) {
            lowest = std::min(lowest, candidateRow);
            highest = std::max(highest, candidateRow);
            x1 = std::min(x1, candidate.xmin);
            x2 = std::max(x2, candidate.xmax);
            y1 = std::min(y1, candidate.ymin);
            y2 = std::max(y2, candidate.ymax);
        }
        store::curRow = foundEnd + 1;
    }

    const int32_t n = end - blockStart + 1;
    // loopIndex is the caller's loop variable: set to the last index, it ends that loop, and the
    // remaining figures are not moved.
    const auto noRoom = [&] { loopIndex = aantalfiguren - 1; };
    if (n > store::MAXPUNT - store::MAXZOEK - 200) {
        startup::reportPointLimit(1, 0, store::MAXPUNT - 200);
        return noRoom();
    }
    const int32_t headRows = isText ? 0 : 5; // the box record before the figure
    int32_t newStart = 0;
    if (mode == 2) {
        if (lowest >= blockStart) return;
        store::curRow = lowest;
        if (!store::insertRows(n)) return noRoom();
        // Opening n rows at lowest has pushed the block on by n. With lowest 100, a block at 150
        // and n 20, it now lies at 170 to 189, is copied to 100 to 119, and its old rows are
        // deleted.
        copyRows(blockStart + n, lowest, n);
        store::curRow = blockStart + n;
        store::deleteRows(n);
        newStart = lowest;
    } else {
        if (highest <= blockStart) return;
        store::curRow = highest;
        if (store::markerCode(store::rowAt(highest)) == store::figureBoxCode) store::curRow = highest + 5;
        store::findFigureFromStart();
        const int32_t after = figEnd + 1;
        store::curRow = after;
        if (!store::insertRows(n)) return noRoom();
        copyRows(blockStart, after, n);
        store::curRow = blockStart;
        store::deleteRows(n);
        // Opening rows behind the block leaves it in place, but deleting it pulls the copy
        // forward: a block at 100 to 119 copied to 200 to 219 ends up at 180 to 199.
        newStart = after - n;
    }
    figBoxRow = isText ? -1 : newStart;
    store::curRow = newStart + headRows;
    store::findFigureFromStart();
    selectionEntryAt(loopIndex) = {static_cast<float>(figStart), static_cast<float>(figEnd)};
}

// Mode 1 erases and draws the selected figures again one by one in selection order. Other modes
// clear and redraw the gathered window, and only with automatic redraw on.
void reorderSelection(int16_t& mode) {
    drawSelectionFrame(0);
    RedrawWindow window;
    for (int32_t j = 0; j < aantalfiguren; ++j) {
        figureFromEntry(j);
        moveFigureInOrder(j, mode, window.x1, window.x2, window.y1, window.y2);
    }
    if (mode == 1) {
        for (int32_t j = 0; j < aantalfiguren; ++j) {
            figureFromEntry(j);
            render::eraseFigure();
            render::drawFigure();
        }
    } else if (!window.empty() && autoRedrawOn()) {
        render::eraseRectangleBetween(window.x1, window.x2, window.y1, window.y2);
        int16_t redrawMode = 3;
        redrawFiguresInWindow(redrawMode, window.x1, window.x2, window.y1, window.y2);
    }
    if (selektet > 0) drawSelectionFrame(0);
}

} // namespace edit
