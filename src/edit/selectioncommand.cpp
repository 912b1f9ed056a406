#include "edit/selectioncommand.h"

#include "commands/mainwindowstate.h"
#include "commands/rubberband.h"
#include "edit/selection.h"
#include "edit/selectionframe.h"
#include "edit/windowselect.h"
#include "platform/canvas.h"
#include "render/view.h"
#include "store/drawingrows.h"
#include "store/workarea.h"

namespace edit {

std::vector<int16_t> selectionCommandCalls;

void resetSelectionCommand() {
    selectionCommandCalls.clear();
}

namespace {

constexpr int16_t selectAll = 211;

// The frame around the window being searched, with yellow handles. It is drawn as for no
// selected figure, so that drawing it again after the search takes all of it away whatever
// the search selected.
void drawSearchWindowFrame() {
    const int16_t selected = aantalfiguren;
    aantalfiguren = 0;
    drawSelectionFrame(1);
    aantalfiguren = selected;
}

// Selects every figure inside the plate grown by 2 units at the top and on the right, showing
// the window's frame while it looks.
void selectAllOnPlate() {
    if (selektet != 0) drawSelectionFrame(0);
    store::recountUsedRows();

    const float length = store::rowAt(3).x, width = store::rowAt(4).y;
    commands::WindowRect& w = commands::windowRect;
    w = {render::offX, render::offY - (width + 2) * render::zoom, render::offX + (length + 2) * render::zoom,
         render::offY};
    selectionFrame[0] = {w.x1, w.y1};
    selectionFrame[1] = {w.x2, w.y2};
    selektet = 1;
    drawSearchWindowFrame();

    selektet = 0;
    aantalfiguren = 0;
    tekstgeselekteerd = 0;
    selectFiguresInWindow(0);
    if (aantalfiguren > 0) {
        selektet = 1;
        selRowTotal = 0;
        recomputeSelectionTotals();
    }
    drawSearchWindowFrame();
}

// The end of every selection command: the plate fitted to the drawing and the frame drawn.
void finishSelectionCommand() {
    int32_t from = 0, to = store::MAXPOINTER;
    int16_t flag = 1;
    store::fitWorkAreaToDrawing(from, to, flag);
    if (flag == -1 && selektet > 0) drawSelectionFrame(0);
    platform::tekening.refresh();
    if (selektet == 0) return;
    if (flag == 1) {
        updateSelectionFrameAndLabels();
        drawSelectionFrame(0);
        platform::tekening.refresh();
        return;
    }
    drawSelectionFrame(1);
    platform::tekening.refresh();
    recomputeSelectionTotals();
    drawSelectionFrame(1);
    updateSelectionFrameAndLabels();
    drawSelectionFrame(0);
}

} // namespace

void runSelectionCommand(int16_t& code) {
    selectionCommandCalls.push_back(code);
    if (code != selectAll) {
        code = -1;
        return;
    }
    const commands::CanvasPointerKept pointer;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    selectAllOnPlate();
    finishSelectionCommand();
}

} // namespace edit
