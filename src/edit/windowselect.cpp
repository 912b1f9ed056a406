#include "edit/windowselect.h"

#include "commands/rubberband.h"
#include "edit/selection.h"
#include "platform/vbrules.h"
#include "render/view.h"
#include "startup/usermessage.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"

#include <utility>

namespace edit {

namespace {

constexpr int16_t selectionCapacity = 32000;

int32_t entryWithStart(int32_t start) {
    for (int32_t j = 0; j < aantalfiguren; ++j)
        if (vb::CLng(selectionEntryAt(j).startRow) == start) return j;
    return -1;
}

void removeEntry(int32_t j) {
    for (int32_t i = j; i < aantalfiguren - 1; ++i)
        selectionEntryAt(i) = selectionEntryAt(i + 1);
    selectionEntryAt(aantalfiguren - 1) = SelectionEntry{};
    --aantalfiguren;
}

} // namespace

void selectFiguresInWindow(int16_t mode) {
    const SelectionBox saved = selectionBox;
    commands::WindowRect& w = commands::windowRect;
    if (mode == 0) {
        render::screenToWorld(w.x1, w.y1);
        render::screenToWorld(w.x2, w.y2);
        std::swap(w.y1, w.y2);
    }
    store::curRow = store::firstFigureRow;
    for (;;) {
        store::searchFrom = store::curRow;
        store::findNextMarker();
        if (store::searchFrom == 0) break;
        store::curRow = store::searchFrom;
        store::findFigureAtRow();
        if (store::figStart == 0) { // a figure box record
            store::curRow += 5;
            continue;
        }
        const int32_t start = store::figStart, end = store::figEnd;
        const store::Row& first = store::rowAt(start + 1);
        const bool firstInside = first.x >= w.x1 && first.x <= w.x2 && first.y >= w.y1 && first.y <= w.y2;
        if (firstInside) {
            computeFigureBox(0, start, end);
            const SelectionBox& b = selectionBox;
            if (b.xmin > w.x1 && b.xmax < w.x2 && b.ymin > w.y1 && b.ymax < w.y2) {
                const int32_t j = selektet != 0 ? entryWithStart(start) : -1;
                if (j >= 0) {
                    selRowTotal -= end - start;
                    removeEntry(j);
                } else if (aantalfiguren >= selectionCapacity) {
                    std::string one, two;
                    startup::showUserMessage("too many figures !!\r\nnot all selected", 1, "", one, two, 0);
                    break;
                } else {
                    selectionEntryAt(aantalfiguren) = {static_cast<float>(start), static_cast<float>(end)};
                    selRowTotal += end - start;
                    ++aantalfiguren;
                }
            }
        }
        store::curRow = end + 1;
    }
    selectionBox = saved;
}

} // namespace edit
