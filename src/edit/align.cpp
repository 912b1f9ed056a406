/*
 * Lines up the selected figures on an edge or centre line of the selection box, or spreads them
 * between two opposite edges. alignSelection keeps a copy of the box as the fixed target;
 * alignEach or spreadAll measures the figures, derives a shift for each and passes it to
 * moveEntry. Measuring and moving share the store's current figure (figStart, figEnd), so both set
 * it first. The shifted extents gathered in NewBox become the new selection box.
 */
#include "edit/align.h"
#include "render/extentsmeasure.h"

#include "shared/mainwindowstate.h"
#include "shared/windowsettings.h"
#include "edit/arearedraw.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "edit/selectionmove.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "render/figuredrawing.h"
#include "shared/view.h"
#include "store/extents.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <vector>

namespace edit {

namespace {

constexpr int16_t colourView = 10;
constexpr int16_t alignLeft = 101, alignCentreX = 102, alignRight = 103, alignTop = 105, alignCentreY = 106,
                  alignBottom = 107, spreadAcross = 110;

// A figure's extents along one axis.
struct Span {
    float min = 0, max = 0;
    float centre() const { return (min + max) / 2; }
};

// The box the moved figures make, from empty accumulators.
struct NewBox {
    SelectionBox b{32000, 32000, 0, 0};
    void widenX(float lo, float hi) { b.xmin = std::min(b.xmin, lo), b.xmax = std::max(b.xmax, hi); }
    void widenY(float lo, float hi) { b.ymin = std::min(b.ymin, lo), b.ymax = std::max(b.ymax, hi); }
};

// Selected figure j as the current figure, measured: its extents in extMinX .. extMaxY.
void measureEntry(int16_t j) {
    store::figStart = vb::CLng(selectionEntryAt(j).startRow);
    store::figEnd = vb::CLng(selectionEntryAt(j).endRow);
    store::measureExtents(store::figStart, store::figEnd);
}

// Moves selected figure j by (dx, dy) drawing units, erasing it first and drawing it after
// unless the whole area is drawn again at the end.
void moveEntry(int16_t j, float dx, float dy, bool partialRedraw) {
    // Set again, because spreadAll measures all figures before it moves the first, which leaves
    // another figure current.
    store::figStart = vb::CLng(selectionEntryAt(j).startRow);
    store::figEnd = vb::CLng(selectionEntryAt(j).endRow);
    render::eraseFigure();
    store::curRow = store::figStart;
    store::findFigureBox();
    // Drawing units become canvas pixels, and y changes sign because canvas y grows downward: at
    // zoom 2 a shift of (10, 5) is passed as (20, -10).
    moveFigure(dx * render::zoom, -dy * render::zoom);
    if (!partialRedraw) render::drawFigure();
}

void alignEach(int16_t code, const SelectionBox& box, NewBox& moved, bool partialRedraw) {
    for (int16_t j = 0; j < aantalfiguren; ++j) {
        measureEntry(j);
        const float x0 = store::extMinX, x1 = store::extMaxX, y0 = store::extMinY, y1 = store::extMaxY;
        float dx = 0, dy = 0;
        switch (code) {
        case alignLeft: dx = box.xmin - x0; break;
        // With a box from 100 to 300 and a figure from 120 to 160, dx = 200 - 140 = 60, which puts
        // the figure at 180 to 220.
        case alignCentreX: dx = (box.xmin + box.xmax) / 2 - (x0 + x1) / 2; break;
        case alignRight: dx = box.xmax - x1; break;
        case alignTop: dy = box.ymax - y1; break;
        case alignCentreY: dy = (box.ymin + box.ymax) / 2 - (y0 + y1) / 2; break;
        case alignBottom: dy = box.ymin - y0; break;
        default: break;
        }
        // The new extents are computed, not measured again; the axis that isn't aligned has shift
        // 0 and keeps its extents.
        moved.widenX(x0 + dx, x1 + dx);
        moved.widenY(y0 + dy, y1 + dy);
        moveEntry(j, dx, dy, partialRedraw);
    }
}

// The figure reaching furthest goes to the far edge, the one starting nearest to the near edge,
// and the others in the order they start, spaced evenly by centre between those two.
void spreadAll(bool across, const SelectionBox& box, NewBox& moved, bool partialRedraw) {
    const int16_t n = aantalfiguren;
    std::vector<Span> spans(static_cast<size_t>(n));
    for (int16_t j = 0; j < n; ++j) {
        measureEntry(j);
        if (across) {
            spans[static_cast<size_t>(j)] = {store::extMinX, store::extMaxX};
            moved.widenY(store::extMinY, store::extMaxY);
        } else {
            spans[static_cast<size_t>(j)] = {store::extMinY, store::extMaxY};
            moved.widenX(store::extMinX, store::extMaxX);
        }
    }
    // Moves figure j along the spread axis and returns its centre there after the move; spans[j]
    // keeps the old extents.
    auto place = [&](size_t j, float shift) {
        const Span s{spans[j].min + shift, spans[j].max + shift};
        if (across) moved.widenX(s.min, s.max);
        else moved.widenY(s.min, s.max);
        moveEntry(static_cast<int16_t>(j), across ? shift : 0.0f, across ? 0.0f : shift, partialRedraw);
        return s.centre();
    };
    const float nearEdge = across ? box.xmin : box.ymin, farEdge = across ? box.xmax : box.ymax;

    std::vector<size_t> order(static_cast<size_t>(n));
    for (size_t j = 0; j < order.size(); ++j)
        order[j] = j;
    // The first of equals wins both picks, so the searches replace only on a strict improvement.
    size_t last = 0;
    for (size_t j = 1; j < order.size(); ++j)
        if (spans[j].max > spans[last].max) last = j;
    const float end = place(last, farEdge - spans[last].max);
    // A lone figure ends at the far edge; returning here also keeps order.front() off an empty
    // list and n - 1 off zero.
    if (n < 2) return;
    // Must come before the sort: only while order is still 0, 1, 2 and so on is last also its own
    // position in it.
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(last));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return spans[a].min < spans[b].min; });
    const size_t first = order.front();
    const float start = place(first, nearEdge - spans[first].min);
    // n centres have n - 1 gaps. Figures 0 to 10, 20 to 40 and 70 to 100 in a box from 0 to 100
    // give end 85, start 5 and step 40, so the middle one's centre goes from 30 to 45.
    const double step = (static_cast<double>(end) - start) / (n - 1);
    for (size_t k = 1; k < order.size(); ++k) {
        const size_t j = order[k];
        place(j, static_cast<float>(start + step * static_cast<double>(k)) - spans[j].centre());
    }
}

} // namespace

void alignSelection(int16_t code) {
    if (selektet == 0) return;
    const commands::CanvasPointerKept pointer;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    const SelectionBox oldBox = selectionBox;
    // When true, figures aren't drawn one by one as they move; the old box's area is redrawn once
    // at the end.
    const bool partialRedraw = commands::autoRedraw != 0 && render::viewMode == colourView;
    drawSelectionFrame(0);

    NewBox moved;
    if (code == spreadAcross || code == spreadAcross + 1) {
        // Too many figures to spread: a beep, and nothing moves.
        if (aantalfiguren > distributeCapacity) {
            platform::beep();
            drawSelectionFrame(0);
            return;
        }
        spreadAll(code == spreadAcross, oldBox, moved, partialRedraw);
    } else {
        alignEach(code, oldBox, moved, partialRedraw);
    }

    if (partialRedraw) {
        int16_t mode = 3;
        redrawFiguresInWindow(mode, oldBox.xmin, oldBox.xmax, oldBox.ymin, oldBox.ymax);
    }
    // Replaced only now, so that the frame and labels that follow use the moved figures' box.
    selectionBox = moved.b;
    widenFlatSides(selectionBox);
    updateSelectionFrameAndLabels();
    drawSelectionFrame(0);
}

} // namespace edit
