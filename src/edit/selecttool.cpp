/*
 * Runs one mouse interaction in select mode and deletes what is selected. selectionMouseLoop sets
 * up the state, runLoop sorts the press into a frame drag, a corner drag, a window or a click, and
 * endLoop finishes. A click passes through pickAtClick, which leaves the picked row in
 * store::curRow, and then selectPickedFigure, which widens that row to its whole figure and
 * updates list, counts, row total and frame. The steps share globals: mouseX, mouseY, mouseButton
 * and lastKeyCode are input and working values at once, and selektet, aantalfiguren,
 * tekstgeselekteerd and selRowTotal have to stay in step.
 */
#include "edit/selecttool.h"
#include "pointedit/shapedrag.h"
#include "pointedit/storagemanagement.h"
#include "render/selectiontotals.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "render/rubberband.h"
#include "render/statusbar.h"
#include "shared/windowsettings.h"
#include "edit/arearedraw.h"
#include "edit/handledrag.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "edit/selectionmove.h"
#include "edit/selectionrotate.h"
#include "edit/windowselect.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/vbrules.h"
#include "shared/cursorpoint.h"
#include "pointedit/picking.h"
#include "render/arcgeometry.h"
#include "render/bitmapoverlay.h"
#include "render/figuredrawing.h"
#include "shared/view.h"
#include "render/workareadrag.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace edit {

int32_t pickedRow = 0;
int16_t edgeScanToggle = 0;

// With the toggle back at 0, the next click that reaches the pick runs the edge scan.
void resetSelectTool() {
    pickedRow = 0;
    edgeScanToggle = 0;
}

namespace {

using commands::CanvasPointer;
using commands::lastKeyCode;
using commands::mouseButton;
using commands::mouseX;
using commands::mouseY;

// Codes from firstHeldCode up count as held keys: endLoop does not wait for their release, so a
// Shift still down (205) cannot block it.
constexpr int16_t keyEsc = 27, keyStopsWait = 37, heldShift = 205, firstHeldCode = 200;
constexpr int16_t pickFoundNothing = 27;
constexpr int16_t viewColour = 10;
constexpr int16_t dragRectWindowSelect = 20;
constexpr int waitSliceMs = 10;
// A press released within these many pixels (in x and in y) of where it went down is a click.
constexpr int clickSlackInside = 1, clickSlackOutside = 4;
// Mode 1 takes the old start point only when it lies more than this many pixels inside the canvas
// on all four sides.
constexpr int reselectMargin = 3;
constexpr int boxRecordRows = 5;

// Sleeps only while no button is down, so a press seen by the poll is handled at once.
void pumpAndWait() {
    commands::pollInput(0);
    if (mouseButton == 0) platform::waitForInput(waitSliceMs);
}

bool isTextBlock(int32_t start) {
    return store::markerCode(store::rowAt(start)) == store::textBlockCode;
}

// The key names stand between two language texts; last = 0 leaves the second one out.
void showPrompt(int32_t first, const std::string& keys, int32_t last = 0) {
    std::string text = startup::languageText(first) + keys;
    if (last != 0) text += startup::languageText(last);
    commands::showMessage(0, text);
}

// Waits while the left button stays down: true when the mouse went more than slack pixels
// from (x0, y0) in x or in y (mouseX, mouseY are put back on the press), false on a release
// within the slack.
bool movedBeyond(int slack, int16_t x0, int16_t y0) {
    for (;;) {
        commands::pollInput(0);
        // The comparison is strict: with slack 4 and a press at x = 100, x = 104 is still a click
        // and x = 105 starts a drag. It comes before the button test, so a move and release seen
        // in one poll still count as a drag.
        if (std::abs(mouseX - x0) > slack || std::abs(mouseY - y0) > slack) {
            mouseX = x0;
            mouseY = y0;
            return true;
        }
        if ((mouseButton & 1) == 0) return false;
        platform::waitForInput(waitSliceMs);
    }
}

// An odd selektet becomes 2, an even one 1. The wait at the end keeps the same press from being
// taken for a new one.
void toggleFrameKind() {
    drawSelectionFrame(3);
    selektet = selektet % 2 == 1 ? 2 : 1;
    updateSelectionFrameAndLabels();
    drawSelectionFrame(3);
    commands::waitMouseUp();
}

// The figure at curRow becomes the selection, or with Shift is added to it or taken out.
void selectPickedFigure(bool shift) {
    // This frame call, made before anything changes, pairs with the one at the end, made once the
    // new box is known.
    if (selektet != 0) drawSelectionFrame(0);
    // Expects store::curRow on a row of the figure. A start of 0 means no figure was found, which
    // empties the selection even with Shift held.
    store::findFigureAtRow();
    const int32_t start = store::figStart, end = store::figEnd;
    if (start == 0) {
        selektet = 0;
        aantalfiguren = 0;
        selRowTotal = 0;
        tekstgeselekteerd = 0;
    } else if (shift) {
        // Shift on a figure already listed takes it out. Both ways use end - start: a figure from
        // row 120 to 150 adds 30 when it joins and takes off the same 30 when it leaves.
        const int32_t j = selectionEntryStartingAt(start);
        if (j >= 0) {
            removeSelectionEntry(j);
            selRowTotal -= end - start;
            if (isTextBlock(start)) --tekstgeselekteerd;
            // Box and totals are worked out again from the figures that remain, because a box
            // cannot be shrunk by subtracting one figure.
            if (aantalfiguren > 0) {
                selektet = 1;
                recomputeSelectionTotals();
            } else {
                selektet = 0;
                tekstgeselekteerd = 0;
                commands::refreshMenuState();
            }
        } else if (aantalfiguren < selectionCapacity) {
            const int32_t index = aantalfiguren++;
            // Row numbers are held as floats, which represent whole numbers exactly up to
            // 16777216.
            selectionEntryAt(index) = {static_cast<float>(start), static_cast<float>(end)};
            selRowTotal += end - start;
            if (isTextBlock(start)) ++tekstgeselekteerd;
            addFigureBoxToSelectionBox(index, start, end);
            selektet = 1;
        } else {
            // The list is full; list and counts are still untouched here, and the figure is left
            // out.
            std::string one, two;
            startup::showUserMessage("too many figures !!\r\nNOT added", 1, "", one, two, 0);
        }
    } else {
        aantalfiguren = 1;
        selectionEntryAt(0) = {static_cast<float>(start), static_cast<float>(end)};
        selRowTotal = end - start;
        recomputeSelectionTotals();
        selektet = 1;
    }
    if (selektet == 1) {
        updateSelectionFrameAndLabels();
        drawSelectionFrame(0);
    }
    commands::refreshMenuState();
}

// A click (or a right press): the figure of the nearest point. False when the loop is to end
// without a selection step.
bool pickAtClick(int16_t x0, int16_t y0) {
    // Alternates from click to click: 0 becomes 1 and the scan runs, 1 becomes 0 and the mouse
    // position is used as it is. Two clicks on one spot thus try both.
    edgeScanToggle = static_cast<int16_t>(1 - edgeScanToggle);
    if (edgeScanToggle == 1) scanForFigureEdge();
    commands::tekeningPointer = CanvasPointer::hourglass;
    // Taken after the scan, which may have moved mouseX and mouseY onto a line.
    render::pickX = mouseX;
    render::pickY = mouseY;
    pointedit::pickNearestPoint(1);
    if (store::curType == pickFoundNothing) return false;
    const store::Row& p = store::segmentBuf.at(store::curPoint);
    pointedit::placeCursorOnPoint(p.x, p.y);
    // Recorded before the canvas test, so pickedRow changes even when the pick is then refused.
    pickedRow = store::curRow;
    // The nearest point can lie outside the visible part of the drawing. The cursor then goes back
    // to x0, y0, where the mouse was when runLoop started, and the selection stays as it was.
    if (mouseX >= 0 && mouseX <= render::canvasWidth && mouseY >= 0 && mouseY <= render::canvasHeight) return true;
    platform::beep();
    commands::cursorOp(4, x0, y0);
    return false;
}

void windowSelect(bool shiftAtPress) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    commands::getDragRect(dragRectWindowSelect, x1, y1, x2, y2);
    // Shift counts when it was down at the press or is down after the drag.
    const bool shift = shiftAtPress || lastKeyCode == heldShift;
    // An x1 of 0 is taken as no window, and the selection is kept.
    if (x1 == 0) return;
    commands::tekeningPointer = CanvasPointer::hourglass;
    if (selektet != 0) drawSelectionFrame(0);
    if (!shift) {
        selektet = 0;
        aantalfiguren = 0;
        selRowTotal = 0;
        tekstgeselekteerd = 0;
    }
    selectFiguresInWindow(0);
    // The test is on the whole list, not on what this window added.
    if (aantalfiguren == 0) {
        selektet = 0;
        selRowTotal = 0;
        tekstgeselekteerd = 0;
        commands::refreshMenuState();
        return;
    }
    // The dragged window serves as the frame while the totals are computed;
    // updateSelectionFrameAndLabels then puts the real one in its place. The two calls with 1
    // belong together around the computation.
    selectionFrame[0] = {x1, y1};
    selectionFrame[1] = {x2, y2};
    selektet = 1;
    drawSelectionFrame(1);
    platform::tekening.refresh();
    recomputeSelectionTotals();
    drawSelectionFrame(1);
    updateSelectionFrameAndLabels();
    drawSelectionFrame(0);
}

// 803 is the one corner code with the four-way pointer. Codes not listed, such as 804 or 905, fall
// to the NW-SE arrow.
CanvasPointer pointerForCorner(int16_t code) {
    switch (code) {
    case 802:
    case 902:
    case 903:
        return CanvasPointer::resizeNeSw;
    case 803:
        return CanvasPointer::fourWay;
    default:
        return CanvasPointer::resizeNwSe;
    }
}

// A left press: the frame's drags, the plate's and bitmap's corners, or a click or window.
// True when the press turned out to be a click.
bool leftPress(int16_t x0, int16_t y0, bool shiftAtPress) {
    // The code picks the branch: 1 moves, 101 to 105 rotate, 2 to 9 drag a handle, 10 switches the
    // frame kind, 802 to 805 concern the bitmap and 902 to 905 the plate. Other codes mean a click
    // or a window.
    int16_t code = hitTestSelectionFrame();
    if (selektet != 0) updateSelectionFrameAndLabels();
    if (code == 1 || code == 101) {
        // A click inside the frame is passed on to the pick, so a figure under the frame can still
        // be chosen. With slack 1 a drag begins at 2 pixels.
        if (!movedBeyond(clickSlackInside, x0, y0)) return true;
        showPrompt(847, "ESC, Cntrl,", 849);
        if (code == 1)
            dragMoveSelection();
        else
            dragRotateSelection(code);
    } else if (code >= 2 && code <= 9) {
        showPrompt(847, "ESC, Cntrl, Shift");
        dragSelectionHandle(code);
    } else if (code == 10) {
        toggleFrameKind();
    } else if (code >= 102 && code <= 105) {
        showPrompt(850, "ESC, Cntrl");
        dragRotateSelection(code);
    } else if (code >= 802 && code <= 805) {
        commands::tekeningPointer = pointerForCorner(code);
        render::placeBitmapOverlay(code);
    } else if (code >= 902 && code <= 905) {
        commands::tekeningPointer = pointerForCorner(code);
        render::dragWorkAreaCorner(code);
    } else {
        if (!movedBeyond(clickSlackOutside, x0, y0)) return true;
        windowSelect(shiftAtPress);
    }
    if (code == -100) toggleFrameKind();
    return false;
}

// Mode 1: the start row of the first figure of the last selection when its start point lies
// on the canvas (the cursor put there), 0 otherwise.
int32_t reselectRow() {
    const int32_t start = vb::CLng(selectionList[0].startRow);
    // Row start is the marker, so the figure's first point stands one row after it.
    const store::Row& first = store::rowAt(start + 1);
    float px = first.x, py = first.y;
    render::worldToScreen(px, py);
    if (!(px > reselectMargin && px < render::canvasWidth - reselectMargin && py > reselectMargin &&
          py < render::canvasHeight - reselectMargin))
        return 0;
    commands::cursorOp(4, static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
    // Counts as a right press: if the marker search gives 0, runLoop skips its wait and the
    // left-press branch and picks at the cursor.
    mouseButton = 2;
    store::searchBackFrom = start;
    store::findPreviousMarker();
    return store::searchBackFrom;
}

// The frame stands once around the current box, or the size labels are empty; then the wait
// for an ordinary key to be released (Esc, or the main window losing the focus, ends it too).
void endLoop() {
    if (selektet != 0) {
        drawSelectionFrame(3);
        updateSelectionFrameAndLabels();
        drawSelectionFrame(3);
    } else {
        commands::selXlabel.caption = "";
        commands::selYlabel.caption = "";
    }
    // The events are pumped directly: a poll keeps a key it saw across its own pump, and would
    // so undo the key-up this wait is for.
    while (lastKeyCode != 0 && lastKeyCode < firstHeldCode && lastKeyCode != keyEsc) {
        commands::showMessage(0, "please release key");
        platform::pumpEvents();
        // Tested again after the pump, so a key released in it is not followed by one more wait.
        if (lastKeyCode != 0 && lastKeyCode < firstHeldCode) platform::waitForInput(waitSliceMs);
    }
    // Also clears Esc and the held codes, which the wait above lets through.
    lastKeyCode = 0;
}

// The loop's body; returns when the interaction is over.
void runLoop(int16_t mode) {
    // The position before any wait for a press; a refused pick returns the cursor here.
    const int16_t x0 = mouseX, y0 = mouseY;
    if (mode == 1) {
        // Reads the list entry and not aantalfiguren, because ending a selection resets the counts
        // and leaves the entries standing.
        if (vb::CLng(selectionList[0].startRow) == 0) return;
        if (const int32_t row = reselectRow(); row > 0) {
            store::curRow = row;
            selectPickedFigure(lastKeyCode == heldShift);
            return;
        }
    }
    while (mouseButton == 0) {
        pumpAndWait();
        if (lastKeyCode == keyEsc || lastKeyCode == keyStopsWait) return;
    }
    // Kept from the press, because lastKeyCode may have changed by the end of a drag.
    const bool shift = lastKeyCode == heldShift;
    // 1 is the left button alone. 2, the right one alone, goes straight to the pick, and both
    // together (3) end the interaction.
    if (mouseButton == 1) {
        if (!leftPress(mouseX, mouseY, shift)) return;
    } else if (mouseButton != 2) {
        return;
    }
    if (pickAtClick(x0, y0)) selectPickedFigure(lastKeyCode == heldShift);
}

} // namespace

// pointer is declared first and so destroyed last: the old canvas pointer comes back after
// endLoop, whatever the steps between have set.
void selectionMouseLoop(int16_t mode) {
    const commands::CanvasPointerKept pointer;
    commands::subPixelX = 0;
    commands::subPixelY = 0;
    store::curType = 0;
    commands::updateStatusBar();
    commands::showMessage(0, "");
    runLoop(mode);
    endLoop();
}

void scanForFigureEdge() {
    platform::Canvas& c = platform::tekening;
    const int32_t background = c.backColour;
    const auto drawn = [&](int32_t x, int32_t y) {
        const int32_t colour = c.getPixel(x, y);
        return colour != -1 && colour != background;
    };
    // Frame pixels would count as drawn, so the frame is taken out for the scan; the same call at
    // the end brings it back.
    if (selektet != 0) drawSelectionFrame(0);
    c.refresh();
    // Directions run clockwise on the screen: 0 up, 2 right, 4 down, 6 left. With r = 3 and d = 1
    // the pixel tested is 3 to the right and 3 up, so a ring is eight pixels and not a closed
    // circle.
    static constexpr int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    int32_t x = mouseX, y = mouseY;
    bool found = false;
    for (int r = 1; r <= 5 && !found; ++r)
        for (int d = 0; d < 8 && !found; ++d)
            if (drawn(mouseX + dx[d] * r, mouseY + dy[d] * r)) {
                x = mouseX + dx[d] * r;
                y = mouseY + dy[d] * r;
                found = true;
            }
    if (found) {
        // This pixel is the result unless a sharp turn is found: when the line runs out or the
        // probe limit is reached, the mouse stays here and does not go to the line's end.
        mouseX = static_cast<int16_t>(x);
        mouseY = static_cast<int16_t>(y);
        int previous = -1;
        int probes = 0;
        // Caps the pixel reads, so the walk ends whatever shape it follows.
        constexpr int probeLimit = 1000;
        const auto probe = [&](int d, int distance) {
            ++probes;
            return drawn(x + dx[d] * distance, y + dy[d] * distance);
        };
        for (;;) {
            static constexpr int tryOrder[7] = {0, 1, -1, 2, -2, 3, -3};
            const int base = previous < 0 ? 0 : previous;
            int d = -1, distance = 1;
            for (int k = 0; k < 7 && d < 0 && probes < probeLimit; ++k) {
                // Straight on first, then wider turns to either side: coming in direction 6 the
                // order is 6, 7, 5, 0, 4, 1, 3. Direction 2, straight back, is left out.
                const int candidate = (base + tryOrder[k] + 8) % 8;
                if (probe(candidate, 1)) d = candidate;
            }
            for (int far = 2; d < 0 && far <= 4 && probes < probeLimit; ++far)
                if (probe((base + 5) % 8, far)) {
                    d = (base + 5) % 8;
                    distance = far;
                }
            if (d < 0) break;
            x += dx[d] * distance;
            y += dy[d] * distance;
            if (previous >= 0 && std::abs(d - previous) > 1) {
                mouseX = static_cast<int16_t>(x);
                mouseY = static_cast<int16_t>(y);
                break;
            }
            previous = d;
            if (probes >= probeLimit) break;
        }
    }
    if (selektet != 0) drawSelectionFrame(0);
}

// figStart, figEnd and figBoxRow must already belong to the figure. row is an alias of
// store::curRow, through which eraseCurrentSegment gets its line.
void deleteFigureRows(int32_t& freed) {
    int32_t& row = store::curRow;
    row = store::figStart;
    while (row < store::figEnd) {
        // A marker's y counts the rows after it, so y = 4 stands for 5 rows. It is read before the
        // erase clears the marker. freed runs downwards: those 5 rows take it from 0 to -5.
        const int32_t rows = vb::CLng(store::rowAt(row).y) + 1;
        store::eraseCurrentSegment();
        freed -= rows;
        store::searchFrom = row + rows;
        store::findNextMarker();
        if (store::searchFrom == 0) break;
        row = store::searchFrom;
    }
    if (store::figBoxRow > 0) store::clearRows(store::figBoxRow, store::figBoxRow + boxRecordRows - 1);
}

void deleteSelection(int16_t&) {
    if (selektet == 0) return;
    drawSelectionFrame(0);
    commands::tekeningPointer = CanvasPointer::hourglass;
    // Copied, because the redraw needs the box after the selection has been emptied.
    const SelectionBox box = selectionBox;
    int32_t freed = 0;
    // Rows are zeroed where they stand, so the row numbers of later entries stay valid;
    // manageStorage is called after the loop for that reason.
    for (int32_t j = 0; j < aantalfiguren; ++j) {
        store::figStart = vb::CLng(selectionList[static_cast<size_t>(j)].startRow);
        store::figEnd = vb::CLng(selectionList[static_cast<size_t>(j)].endRow);
        render::eraseFigure();
        deleteFigureRows(freed);
    }
    aantalfiguren = 0;
    selektet = 0;
    if (commands::autoRedraw != 0 && render::viewMode == viewColour) {
        int16_t redrawMode = 3;
        redrawFiguresInWindow(redrawMode, box.xmin, box.xmax, box.ymin, box.ymax);
    }
    tekstgeselekteerd = 0;
    if (freed < 0) store::manageStorage(freed);
}

} // namespace edit
