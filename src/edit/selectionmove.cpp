/*
 * Moves or copies the selected figures by an offset in canvas pixels, which is divided by the zoom
 * and flipped in y to reach drawing units. The drag loop shows a preview until a key or the button
 * release decides between cancel, copy and move, and only then are rows changed. Copies are
 * appended behind the drawing, moves rewrite the rows in place. Both walk a figure marker by
 * marker through shared cursors in the store (figStart, figEnd, searchFrom, figBoxRow), so these
 * must be set before each walk and do not survive it.
 */
#include "edit/selectionmove.h"
#include "render/workareafit.h"
#include "render/selectiontotals.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/smallhelpers.h"
#include "shared/windowsettings.h"
#include "edit/arearedraw.h"
#include "edit/dragpreview.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "render/figuredrawing.h"
#include "shared/units.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "render/textfigures.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/textframes.h"
#include "store/textlines.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace edit {

std::vector<SelectionEntry> selectionCopies;

void resetSelectionMove() { selectionCopies.clear(); }

namespace {

// Rows a copy keeps free below the capacity.
constexpr int32_t copyReserve = 450;

// Row numbers are held as floats in selection entries and index rows, so they are rounded to whole
// numbers before use as an index.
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
    // The walk must match the one in duplicateSelection, or the capacity test there would be
    // wrong. A marker with count 3 has 4 point rows, so it adds 5 rows with the marker itself; a
    // figure of that one segment with a box record needs 10.
    int32_t rows = withBoxRecord ? 5 : 0;
    int32_t r = from;
    while (r < to) {
        const store::Row marker = store::rowAt(r);
        if (!store::isMarker(marker)) break;
        const int32_t n = store::markerCount(marker) + 1;
        rows += n + 1;
        // searchFrom is both input and result: the search starts there and leaves the next
        // marker's row in it, or 0 when there is none.
        store::searchFrom = r + n + 1;
        store::findNextMarker();
        if (store::searchFrom == 0) break;
        r = store::searchFrom;
    }
    return rows;
}

} // namespace

void moveFigure(float dx, float dy) {
    // With zoom 2, an offset of 10 right and 6 down becomes ox = 5 and oy = -3.
    const float ox = dx / render::zoom, oy = -dy / render::zoom;
    int32_t r = store::figStart;
    while (r < store::figEnd) {
        const store::Row marker = store::rowAt(r);
        if (!store::isMarker(marker)) break;
        const int16_t code = store::markerCode(marker);
        const int32_t n = store::markerCount(marker) + 1;
        store::checkRowRange(r + 1, r + n);
        // The last row of a text block holds the index of its text record, not a point, so it must
        // not be shifted. The record moves instead, the corner rows are written from it, and the
        // walk ends there.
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
    // A row below 1 means the figure has no box record. Otherwise only its second and third rows
    // hold coordinates; the other three stay as they are.
    if (store::figBoxRow < 1) return;
    for (int32_t k : {store::figBoxRow + 1, store::figBoxRow + 2}) {
        store::rowAt(k).x += ox;
        store::rowAt(k).y += oy;
    }
}

void duplicateSelection(int16_t mode, float dx, float dy, int32_t& slot) {
    commands::CanvasPointerKept pointerKept;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    // The first free row is derived from MAXPOINTER, so the count is brought up to date first.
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
        // Tested before the first row of the figure is written, so no half copy is left behind.
        // With a limit of 9550 and w at 9500, a figure of 60 rows is refused and one of 50 still
        // fits.
        if (w + rowsOfCopy(store::figStart, store::figEnd, withBoxRecord) > limit) {
            startup::reportPointLimit(11, 3, limit);
            commands::lastKeyCode = 0;
            // In mode 1 the first j entries already name copies, so cutting the count to j drops
            // just the figures that were not copied.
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
        // Taken after the box record, so that the selection entry starts at the figure's first
        // marker and not at the box.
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
                // The record is copied by value before a slot is sought, and the copy gets a slot
                // of its own. With the source's index kept in its last row, moving the copy later
                // would move the source's text too.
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
            // Counts the rows behind each marker, without the marker and the box record; a total
            // of 0 below therefore means nothing was copied.
            selRowTotal += k;
            w += k + 1;
            store::searchFrom = r + k + 1;
            store::findNextMarker();
            if (store::searchFrom == 0) break;
            r = store::searchFrom;
        }

        // The end row is inclusive. With the box record at 100 to 104 and one marker with 4 rows
        // behind it, the entry is 105 to 109 and w stands at 110.
        const SelectionEntry copied{static_cast<float>(copyStart), static_cast<float>(w - 1)};
        if (mode == 1) {
            selectionEntryAt(j) = copied;
        } else {
            // The list grows to reach slot, so the caller may go on with the same counter over
            // several calls.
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

namespace {

constexpr int16_t keyEsc = 27;
constexpr int16_t keyCtrlC = 3;
constexpr int16_t keyCopy = 'c';
constexpr int16_t heldCtrl = 200;
constexpr int16_t deadZone = 3;
constexpr int16_t moveCommand = 110;
constexpr int16_t copyCommand = 95;
constexpr int16_t colourView = 10;

void showOffsetLabels(float dx, float dy) {
    // Pixels are turned into display units: with unitCm 0.1, factor 1 and zoom 2, a pixel counts
    // 0.05 and 40 pixels give 2. The y label takes -dy, so that upward is positive.
    const float perPixel = store::unitCm / startup::displayUnitFactor / render::zoom;
    commands::selXlabel.caption = commands::formatNumber(dx * perPixel, "##0.0#");
    commands::selYlabel.caption = commands::formatNumber(-dy * perPixel, "##0.0#");
}

void pushDragUndoState(int16_t command, int32_t detail) {
    std::string caption;
    // Reads the start row of the first selected figure, so it must run before duplicateSelection
    // replaces the entries.
    store::pushUndoState(caption, command, aantalfiguren, wholeRow(selectionEntryAt(0).startRow), detail);
}

// After the fit: a shifted drawing was redrawn whole, frame included, so the frame is put
// around the moved selection once; else the moved figures are drawn and the frame stands
// where it stood.
void finishDrag(int16_t fitFlag, bool moved, const SelectionBox& before) {
    platform::Canvas& canvas = platform::tekening;
    if (fitFlag == -1) {
        if (selektet != 0) {
            drawSelectionFrame(0);
            drawSelectionFrame(1);
            canvas.refresh();
            recomputeSelectionTotals();
            drawSelectionFrame(1);
            updateSelectionFrameAndLabels();
            drawSelectionFrame(0);
        }
    } else if (selektet != 0) {
        // A move can uncover figures at the old place, so the redraw window spans both boxes: xmin
        // 0 to 10 moved by 5 gives 0 to 15. After a copy, or without automatic redraw in the
        // colour view, only the selection is drawn.
        if (moved && commands::autoRedraw != 0 && render::viewMode == colourView) {
            int16_t mode = 3;
            const SelectionBox& b = selectionBox;
            redrawFiguresInWindow(mode, std::min(before.xmin, b.xmin), std::max(before.xmax, b.xmax),
                                  std::min(before.ymin, b.ymin), std::max(before.ymax, b.ymax));
        } else {
            render::drawSelection();
        }
        drawSelectionFrame(0);
        canvas.refresh();
    }
    oneTextSelected = 0;
}

} // namespace

void dragMoveSelection() {
    using commands::mouseX;
    using commands::mouseY;
    commands::CanvasPointerKept pointerKept;
    oneTextSelected = 0;
    commands::tekeningPointer = commands::CanvasPointer::fourWay;
    // Every corner moves, so the drag serves the rotate frame's four as well.
    const std::array<FramePoint, 4> savedFrame = selectionFrame;
    // Offsets are measured from this press point, and the frame is rebuilt from savedFrame each
    // time, so no error builds up during a long drag.
    const int16_t x0 = mouseX, y0 = mouseY;
    int16_t lastX = mouseX, lastY = mouseY;
    float dx = 0, dy = 0;
    bool moving = false;
    noteOneLineTextSelection();
    // The preview is drawn once at offset 0, because each pass of the loop starts by drawing the
    // previous one again to remove it.
    drawScaleDragPreview(1, 0, dx, dy);

    enum class Ending { cancel, copy, move } ending = Ending::cancel;
    for (;;) {
        commands::pollInput(0);
        const int16_t key = commands::lastKeyCode;
        if (key == keyEsc) {
            commands::lastKeyCode = 0;
            break;
        }
        const bool ctrl = key == heldCtrl;
        // Makes the position look changed when Ctrl goes down with the mouse at rest, so the axis
        // lock takes effect at once. After the lock one offset is 0, which stops this from
        // repeating.
        if (ctrl && dx != 0 && dy != 0) lastX = static_cast<int16_t>(mouseX - 1);
        if (key == keyCopy || key == keyCtrlC) {
            ending = Ending::copy;
            break;
        }
        // A release with both offsets at 0, also after dragging out and back, stays a cancel.
        if ((commands::mouseButton & 1) == 0) {
            if (dx != 0 || dy != 0) ending = Ending::move;
            break;
        }
        if (mouseX == lastX && mouseY == lastY) continue;
        // Both distances must be below 3 for the mouse to be ignored: (2, 2) does nothing, (3, 0)
        // starts the drag. Once moving, the dead zone no longer applies.
        if (!moving && std::abs(mouseX - x0) < deadZone && std::abs(mouseY - y0) < deadZone) continue;
        moving = true;
        // The old frame and preview are removed here while dx and dy still hold the offset they
        // were drawn with; changing the offset first would leave traces on the canvas.
        drawSelectionFrame(3);
        drawScaleDragPreview(1, 0, dx, dy);
        commands::cursorOp(3);
        lastX = mouseX;
        lastY = mouseY;
        dx = static_cast<float>(mouseX - x0);
        dy = static_cast<float>(mouseY - y0);
        if (ctrl) {
            // The larger offset survives, and a tie keeps the horizontal one: (12, 5) becomes (12,
            // 0).
            if (std::fabs(dy) > std::fabs(dx)) {
                dx = 0;
                mouseX = x0;
            } else {
                dy = 0;
                mouseY = y0;
            }
            commands::cursorOp(4, mouseX, mouseY);
        }
        for (size_t k = 0; k < savedFrame.size(); ++k)
            selectionFrame[k] = {savedFrame[k].x + dx, savedFrame[k].y + dy};
        drawSelectionFrame(3);
        drawScaleDragPreview(1, 0, dx, dy);
        showOffsetLabels(dx, dy);
    }

    // The moving frame goes (with the old start marks), then the preview; the frame stands at
    // its start again.
    drawSelectionFrame(0);
    drawScaleDragPreview(1, 0, dx, dy);
    selectionFrame = savedFrame;
    drawSelectionFrame(0);

    if (ending == Ending::cancel) {
        oneTextSelected = 0;
        return;
    }
    // Kept because both branches below shift selectionBox, while the redraw at the end needs the
    // old place as well.
    const SelectionBox before = selectionBox;
    if (ending == Ending::copy) {
        pushDragUndoState(copyCommand, 79);
        drawSelectionFrame(0);
        int32_t slot = 0;
        duplicateSelection(1, dx, dy, slot);
    } else {
        commands::tekeningPointer = commands::CanvasPointer::hourglass;
        pushDragUndoState(moveCommand, 77);
        drawSelectionFrame(0);
        selectionBox.xmin += dx / render::zoom;
        selectionBox.xmax += dx / render::zoom;
        selectionBox.ymin -= dy / render::zoom;
        selectionBox.ymax -= dy / render::zoom;
        // Runs while the rows still hold the old positions, since after the move the figures could
        // no longer be erased where they were drawn.
        render::eraseSelection();
        for (int16_t j = 0; j < aantalfiguren; ++j) {
            store::figStart = wholeRow(selectionEntryAt(j).startRow);
            store::figEnd = wholeRow(selectionEntryAt(j).endRow);
            store::curRow = store::figStart;
            // Sets figBoxRow for this figure; without it moveFigure would shift the box record of
            // the figure before.
            store::findFigureBox();
            moveFigure(dx, dy);
        }
    }
    int32_t from = 0, to = store::MAXPOINTER;
    int16_t fitFlag = 1;
    store::fitWorkAreaToDrawing(from, to, fitFlag);
    finishDrag(fitFlag, ending == Ending::move, before);
}

} // namespace edit
