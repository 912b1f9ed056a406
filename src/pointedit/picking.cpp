/*
 * Finds the drawing point nearest to the pick position and makes its line current, and also moves
 * the cursor by key and keeps a point inside the canvas. The pick position in pixels is turned
 * into drawing units, a coarse scan over the rows gives a candidate, and a fine scan around it
 * settles the choice. The marker before the chosen row then gives curRow, curType and curPoint,
 * and the line is loaded into the segment buffer. Callers recognise a failed pick by curType being
 * nothingFound.
 */
#include "pointedit/picking.h"

#include "shared/inputstate.h"
#include "shared/messages.h"
#include "shared/windowsettings.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "pointedit/figurechaining.h"
#include "render/arcgeometry.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <cmath>

namespace pointedit {

namespace {

constexpr float searchStart = 32000.0f;
constexpr int16_t pickLabelText = 123;

// best is the distance to beat; while it is still searchStart no point was accepted and row means
// nothing.
struct Nearest {
    float best = searchStart;
    int32_t row = 1;
};

void toDrawingUnits(float& px, float& py) {
    // With offX 100 and zoom 2, pickX 300 becomes 100. y is subtracted from offY because it grows
    // upwards in the drawing and downwards on the canvas.
    px = (render::pickX - render::offX) / render::zoom;
    py = (render::offY - render::pickY) / render::zoom;
}

// The text box test at corner row b, rows b..b+3 holding (L, B), (R, B), (R, T), (L, T). Inside
// the box the corner next to the nearest side replaces the choice when nearer; false when the
// pick lies outside.
bool pickInTextBox(const store::Row* rows, int32_t b, float px, float py, Nearest& n) {
    const float l = rows[b].x, bottom = rows[b].y, r = rows[b + 1].x, top = rows[b + 2].y;
    if (!(l < px && px < r && bottom < py && py < top)) return false;
    const float toL = std::fabs(l - px), toR = std::fabs(r - px);
    const float toB = std::fabs(bottom - py), toT = std::fabs(top - py);
    // The distance compared is that to the side, not to the corner. In a box from (10, 10) to (50,
    // 30) the pick (15, 28) is 2 from the top and nearer to the left, so row b + 3 is chosen with
    // distance 2.
    const auto side = [&n](float d, int32_t corner) {
        if (d < n.best) {
            n.best = d;
            n.row = corner;
        }
    };
    side(toB, toL < toR ? b : b + 1);
    side(toT, toL < toR ? b + 3 : b + 2);
    side(toL, toB < toT ? b : b + 3);
    side(toR, toB < toT ? b + 1 : b + 2);
    return true;
}

// One scan of rows from..to (the caller checked them). The coarse scan passes over points
// farther in x than twice the best distance; both find the same point.
void scanPoints(int32_t from, int32_t to, float px, float py, bool coarse, Nearest& n) {
    // Distance is |dx| + |dy|, so a point whose dx alone reaches the best distance cannot win. The
    // coarse limit of twice the best therefore loses nothing.
    const store::Row* rows = store::drawingRows.data();
    const bool selectTool = commands::editMode == commands::editSelect;
    float xLimit = searchStart;
    int16_t lastCode = 0;
    int32_t r = from;
    while (r <= to) {
        const store::Row& p = rows[r];
        // A row with x at or below zero is a marker, and its x is the code for the rows that
        // follow.
        if (p.x <= 0.0f) {
            lastCode = vb::CInt(p.x);
            ++r;
            continue;
        }
        // The four rows of a figure box cannot be picked.
        if (lastCode == store::figureBoxCode) {
            r += 4;
            continue;
        }
        // Text corners can be picked only with the selection tool; other tools pass over these
        // rows one by one.
        if (lastCode == store::textBlockCode) {
            if (!selectTool) {
                ++r;
                continue;
            }
            if (r + 3 <= store::MAXPUNT && pickInTextBox(rows, r, px, py, n)) {
                xLimit = 2.0f * n.best;
                r += 5;
                continue;
            }
            // With the pick outside the box, the rows of the block are treated as ordinary points
            // from here on.
            lastCode = 0;
        }
        const float dx = std::fabs(p.x - px);
        if (!coarse || dx < xLimit) {
            const float d = dx + std::fabs(p.y - py);
            if (d < n.best) {
                n.best = d;
                n.row = r;
                if (coarse) xLimit = 2.0f * d;
            }
        }
        ++r;
    }
}

void nothingPicked() {
    store::curType = nothingFound;
    platform::beep();
}

} // namespace

void pickNearestPoint(int16_t mode) {
    using namespace store;
    commands::showMessage(0, startup::languageText(pickLabelText));
    float px = 0, py = 0;
    toDrawingUnits(px, py);
    const int32_t last = std::min(MAXZOEK, MAXPUNT);
    if (last >= firstFigureRow) checkRowRange(firstFigureRow, last);
    Nearest coarse;
    scanPoints(firstFigureRow, last, px, py, true, coarse);
    int32_t c = coarse.row;
    if (c < firstFigureRow || c > last) return nothingPicked();

    // The fine scan runs from the marker before the point, so that the rows after it are read
    // as the lines and blocks they belong to.
    searchBackFrom = std::max(c - 10, firstFigureRow) + 1;
    findPreviousMarker();
    int32_t start = searchBackFrom;
    // No marker lies before the window, so the scan starts at the next one after the first figure
    // row.
    if (start < firstFigureRow) {
        searchFrom = firstFigureRow;
        findNextMarker();
        if (searchFrom == 0) return nothingPicked();
        start = searchFrom;
    }
    Nearest fine;
    scanPoints(start, std::min(c + 10, last), px, py, false, fine);
    // If the fine scan accepted nothing, the coarse result stands.
    if (fine.best < searchStart) c = fine.row;

    searchBackFrom = c;
    findPreviousMarker();
    curRow = searchBackFrom;
    const bool marker = curRow >= firstFigureRow && prevMarkerType <= 0;
    if (marker) curType = prevMarkerType;
    // With the marker at row 500, row 503 is point 2. An index beyond the marker's count belongs
    // to no point of that line and counts as nothing found.
    const int32_t point = c - curRow - 1;
    if (!marker || point < 0 || point > markerCount(rowAt(curRow))) {
        nothingPicked();
    } else {
        curPoint = static_cast<int16_t>(point);
        loadCurrentSegment();
    }
    if (mode == 0) commands::waitMouseUp();
}

void pickNearestLineEnd() {
    commands::showMessage(0, startup::languageText(pickLabelText));
    float px = 0, py = 0;
    toDrawingUnits(px, py);
    findLineEndNear(0, px, py);
    if (store::curType != nothingFound) store::loadCurrentSegment();
    commands::waitMouseUp();
}

void moveCursorByKey(int16_t& result) {
    using commands::mouseX;
    using commands::mouseY;
    // A negative key code moves 10 pixels instead of 1.
    const int step = commands::lastKeyCode < 0 ? 10 : 1;
    int dx = 0, dy = 0;
    switch (std::abs(commands::lastKeyCode)) {
    case 33: dx = step, dy = -step; break; // Page Up
    case 34: dx = step, dy = step; break;  // Page Down
    case 35: dx = -step, dy = step; break; // End
    case 36: dx = -step, dy = -step; break; // Home
    case 37: dx = -step; break;
    case 38: dy = -step; break;
    case 39: dx = step; break;
    case 40: dy = step; break;
    default: commands::lastKeyCode = 0; return;
    }
    mouseX = vb::checkInteger(mouseX + dx);
    mouseY = vb::checkInteger(mouseY + dy);
    commands::cursorOp(4, mouseX, mouseY);
    // Set only when a key moved the cursor; otherwise the caller's value stays.
    result = 10;
    commands::lastKeyCode = 0;
}

void clampToBox(float& x, float& y) {
    // Leaves a margin of 2 pixels: on a canvas 800 wide x ends up between 2 and 798.
    const float right = render::canvasWidth - 2.0f, bottom = render::canvasHeight - 2.0f;
    if (x < 2.0f) x = 2.0f;
    if (x > right) x = right;
    if (y < 2.0f) y = 2.0f;
    if (y > bottom) y = bottom;
}

} // namespace pointedit
