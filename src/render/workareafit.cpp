#include "render/workareafit.h"

#include "store/workarea.h"
#include "render/extentsmeasure.h"

#include "render/arcgeometry.h"
#include "render/segmentrenderer.h"

#include "shared/messages.h"
#include "render/rubberband.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/canvaspixel.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/pathwalker.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/textframes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace store {

namespace {

constexpr int32_t textTightFitDone = 108;
constexpr int32_t textShiftingDrawing = 130;
constexpr int32_t textShiftingOverlay = 131;
constexpr float plateCorner = 0.1f; // the outline's lower-left corner, in x and in y
constexpr int16_t nothingPicked = 27;
constexpr int16_t highlightColour = 1;
constexpr int16_t eraseColour = -1;
constexpr int32_t white = platform::rgb(255, 255, 255);
// The overlay walk of the shift looks this far past the overlay's used end for a block, and
// stops at a block found beyond the nearer of the two.
constexpr int32_t overlayScanReach = 200;
constexpr int32_t overlayBlockReach = 180;
constexpr int32_t bitmapFrameRows = 7; // the six rows of the frame and the free row after it
constexpr float polylineCode = -2.0f;

float marginUnits() {
    return workAreaMargin / unitCm;
}

// The outline on the canvas in the pen of the colour code. A plate grown to a point far off
// (a plot file's huge coordinates, a drawing added at its true size) has its outline drawn as far
// as it shows; the redraw that follows draws every segment kind that way.
void drawOutline(int16_t colourCode) {
    const render::FarPolylinesClipped clipped;
    curRow = 1;
    loadCurrentSegment();
    render::drawBufferedSegment(colourCode);
}

struct LocalExtents {
    float minX = 1.0f, minY = 1.0f, maxX = 0.0f, maxY = 0.0f;
    void take(const Row& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
};

// The last row of rows r + 1 .. r + span (span may be fractional), raising error 9 when that
// reaches past the table.
int32_t lastRowOf(const std::vector<Row>& table, int32_t r, double span) {
    const double last = std::floor(static_cast<double>(r) + span);
    if (!(last < static_cast<double>(table.size()))) platform::raiseError(platform::errSubscript);
    return static_cast<int32_t>(last);
}

// The row after the block at r whose marker holds y: r + y + 1, but always at least r + 1, so
// that a damaged count of 0 or less cannot hold a walk on one row or send it backwards.
int32_t rowAfterBlock(int32_t r, float y) {
    return std::max(vb::CLng(static_cast<double>(r) + y + 1.0), r + 1);
}

// Widens e by rows[0 .. n - 1], in two lanes (even and odd rows) joined at the end: each lane
// keeps the least and greatest values it was given (a value that is no number is passed over in
// both), so the join gives what one pass would; only which of two equal zeros is kept can
// differ, and the plate's sums and tests give the same for either.
void widenBy(const Row* rows, int32_t n, LocalExtents& e) {
    // Widened in copies: the rows' floats could be e's, which the compiler would otherwise
    // store and load again for every row.
    LocalExtents a = e, b = e;
    int32_t k = 0;
    for (; k + 1 < n; k += 2) {
        a.take(rows[k]);
        b.take(rows[k + 1]);
    }
    if (k < n) a.take(rows[k]);
    a.minX = std::min(a.minX, b.minX);
    a.minY = std::min(a.minY, b.minY);
    a.maxX = std::max(a.maxX, b.maxX);
    a.maxY = std::max(a.maxY, b.maxY);
    e = a;
}

// Widens e by the points of the block whose marker is row r (x = code, y = rows that follow)
// and returns the row after it.
int32_t takeBlock(const std::vector<Row>& table, int32_t r, LocalExtents& e) {
    const Row m = table[static_cast<size_t>(r)];
    if (m.x == static_cast<float>(figureBoxCode)) return r + 5;
    // A whole count (every marker the program writes) gives its rows by whole-number arithmetic.
    if (m.y >= 1.0f && m.y < 16777216.0f && m.y == static_cast<float>(static_cast<int32_t>(m.y))) {
        const auto count = static_cast<int32_t>(m.y);
        const int32_t n = m.x >= static_cast<float>(lastSegmentCode) ? count : count - 1;
        if (n >= 1) {
            if (!(static_cast<int64_t>(r) + n < static_cast<int64_t>(table.size())))
                platform::raiseError(platform::errSubscript);
            widenBy(table.data() + r + 1, n, e);
        }
        return r + count + 1;
    }
    const double span = m.x >= static_cast<float>(lastSegmentCode) ? m.y : m.y - 1.0;
    if (span >= 1.0) {
        const int32_t last = lastRowOf(table, r, span);
        widenBy(table.data() + r + 1, last - r, e);
    }
    return rowAfterBlock(r, m.y);
}

// isMarker without the call for a row the scan meets: from -2^23 down every Single is whole.
inline bool markerRow(const Row& row) {
    if (row.x > -8388608.0f) return row.x < 0.0f && static_cast<float>(static_cast<int32_t>(row.x)) == row.x;
    return isMarker(row);
}

void scanDrawing(int32_t fromRow, int32_t toRow, LocalExtents& e) {
    const auto rows = static_cast<int64_t>(drawingRows.size());
    int32_t r = fromRow;
    do {
        // rowAt only for a row outside the table, to raise its error.
        const Row& row = r >= 0 && r < rows ? drawingRows[static_cast<size_t>(r)] : rowAt(r);
        if (row.x < 0.0f && row.y > 0.0f && markerRow(row))
            r = takeBlock(drawingRows, r, e);
        else
            ++r;
    } while (r < toRow);
}

void scanOverlay(LocalExtents& e) {
    const int32_t end = std::min<int32_t>(overlayEnd, static_cast<int32_t>(overlayRows.size()));
    int32_t r = 1;
    while (r < end) {
        if (overlayRows[static_cast<size_t>(r)].x < 0.0f)
            r = takeBlock(overlayRows, r, e);
        else
            ++r;
    }
}

void growPlate(const LocalExtents& e) {
    const float m1 = marginUnits() + 0.1f;
    if (e.maxX > workAreaLength - m1) workAreaLength = e.maxX + m1;
    if (e.maxY > workAreaWidth - m1) workAreaWidth = e.maxY + m1;

    drawOutline(render::viewMode == 0 || render::viewMode == 10 ? eraseColour : highlightColour);

    const float zoom = render::zoom, offX = render::offX, offY = render::offY;
    const float left = zoom * drawingRows[2].x + offX - 4.0f;
    const float oldRight = zoom * drawingRows[3].x + offX + 3.0f;
    const float bottom = offY - zoom * drawingRows[2].y + 4.0f;
    const float oldTop = offY - zoom * drawingRows[4].y - 3.0f;
    writeOutlineRows(workAreaLength, workAreaWidth, 0.0f);
    const float newRight = zoom * workAreaLength + offX + 4.0f;
    const float newTop = offY - zoom * workAreaWidth - 4.0f;

    // The strips the plate gains above and right of its old outline; a plate grown to a point
    // far off (a plot file's huge coordinates) reaches far off the canvas, where it paints
    // nothing.
    using platform::canvasPixel;
    platform::Canvas& canvas = platform::tekening;
    const int16_t keptMode = canvas.drawMode;
    canvas.drawMode = platform::drawModeCopyPen;
    canvas.filledBox(canvasPixel(left), canvasPixel(oldTop), canvasPixel(oldRight), canvasPixel(newTop), white);
    canvas.filledBox(canvasPixel(oldRight), canvasPixel(bottom), canvasPixel(newRight), canvasPixel(newTop), white);
    canvas.drawMode = keptMode;

    drawOutline(highlightColour);
}

void shiftPlate(const LocalExtents& e, int16_t& redrawFlag) {
    const float m2 = marginUnits() - 0.1f;
    float dx = 0.0f, dy = 0.0f;
    commands::windowRect.x1 = 0.0f;
    commands::windowRect.y1 = 0.0f;
    if (e.minX < 1.0f) {
        dx = (e.minX - m2) - 0.2f;
        commands::windowRect.x1 = dx - 1.0f;
    }
    if (e.minY < 1.0f) {
        dy = (e.minY - m2) - 0.2f;
        commands::windowRect.y1 = dy - 1.0f;
    }
    platform::beep();

    // The pick position follows the shift, computed with the offsets before they change.
    render::pickX = render::pickX - (dx - render::offX) / render::zoom;
    render::pickY = render::pickY - (render::offY - dy) / render::zoom;
    drawOutline(eraseColour);
    shiftDrawing(1);
    workAreaLength = workAreaLength - dx + 1.0f;
    workAreaWidth = workAreaWidth - dy + 1.0f;
    render::offX = render::offX + render::zoom * dx;
    render::offY = render::offY - render::zoom * dy;
    writeOutlineRows(workAreaLength, workAreaWidth, plateCorner);
    drawOutline(highlightColour);

    if (edit::selektet > 0) {
        edit::selectionBox.xmin -= commands::windowRect.x1;
        edit::selectionBox.xmax -= commands::windowRect.x1;
        edit::selectionBox.ymin -= commands::windowRect.y1;
        edit::selectionBox.ymax -= commands::windowRect.y1;
        edit::updateSelectionFrameAndLabels();
    }
    if (redrawFlag == 1) {
        redrawFlag = -1;
        render::redrawCanvas();
    }
}

void moveRow(Row& p, float x1, float y1) {
    p.x -= x1;
    p.y -= y1;
}

// Moves the n rows after the marker at r: a figure box record only its two corners, a text
// block its corners and the record named in its last row, any other block every row.
void moveBlock(std::vector<Row>& table, int32_t r, float code, int32_t n, float x1, float y1) {
    if (n <= 0) return;
    checkTableRange(table, r + 1, r + n);
    Row* rows = table.data() + r;
    if (code == static_cast<float>(figureBoxCode)) {
        for (int32_t k = 1; k <= std::min(n, 2); ++k)
            moveRow(rows[k], x1, y1);
    } else if (code == static_cast<float>(textBlockCode)) {
        for (int32_t k = 1; k <= n - 1; ++k)
            moveRow(rows[k], x1, y1);
        scaleTextFrame(vb::CInt(rows[n].x), 1.0f, -x1, -y1); // the record moves with its block
    } else {
        for (int32_t k = 1; k <= n; ++k)
            moveRow(rows[k], x1, y1);
    }
}

void shiftOverlay(float x1, float y1) {
    const int32_t tableLast = static_cast<int32_t>(overlayRows.size()) - 1;
    const int32_t scanLimit = std::min(overlayEnd + overlayScanReach, tableLast);
    const int32_t blockLimit = overlayEnd + overlayBlockReach;
    int32_t r = 0;
    for (;;) {
        while (r <= scanLimit && !(overlayRows[static_cast<size_t>(r)].x < 0.0f))
            ++r;
        if (r > scanLimit || r > blockLimit) return;
        const Row m = overlayRows[static_cast<size_t>(r)];
        const int32_t n = m.y > 0.0f ? lastRowOf(overlayRows, r, m.y) - r : 0;
        moveBlock(overlayRows, r, m.x, n, x1, y1);
        r = rowAfterBlock(r, m.y);
    }
}

} // namespace

void fitWorkAreaToDrawing(int32_t& fromRow, int32_t& toRow, int16_t& redrawFlag) {
    workAreaFitCalls.push_back({fromRow, toRow, redrawFlag});
    if (fromRow < firstFigureRow) fromRow = firstFigureRow;
    if (toRow == 0 || toRow > MAXPOINTER) {
        recountUsedRows();
        toRow = MAXPOINTER;
    }
    LocalExtents e;
    scanDrawing(fromRow, toRow, e);
    if (overlayEnd > 1) scanOverlay(e);

    if (e.maxX > workAreaLength || e.maxY > workAreaWidth) growPlate(e);
    if (e.minX < 1.0f || e.minY < 1.0f) shiftPlate(e, redrawFlag);
}

int64_t leaveOutFiguresFarBelow(int32_t importFirstRow, int32_t toRow) {
    const int32_t last = std::min<int32_t>(toRow, static_cast<int32_t>(drawingRows.size()) - 1);
    bool drawingBefore = false;
    for (int32_t r = firstFigureRow; r < importFirstRow && r <= last && !drawingBefore; ++r)
        drawingBefore = markerRow(drawingRows[static_cast<size_t>(r)]);
    if (!drawingBefore) return 0;
    int64_t leftOut = 0;
    int32_t r = std::max(importFirstRow, firstFigureRow);
    while (r <= last) {
        const Row m = drawingRows[static_cast<size_t>(r)];
        if (!(m.x < 0.0f && m.y > 0.0f && markerRow(m))) {
            ++r;
            continue;
        }
        const int32_t next = m.x == static_cast<float>(figureBoxCode) ? r + 5 : rowAfterBlock(r, m.y);
        const int32_t end = std::min(next - 1, last);
        // Segments only: a block's rows (a text block's record, a figure box's index) are no points.
        // A curve or an arc reaches where its path goes, as the tight fit measures it; its path
        // strays from its points' box by less than the box's size, so only a curve that could
        // reach that far is measured.
        bool far = false;
        if (m.x >= static_cast<float>(lastSegmentCode) && end > r) {
            LocalExtents box;
            box.minX = box.maxX = drawingRows[static_cast<size_t>(r) + 1].x;
            box.minY = box.maxY = drawingRows[static_cast<size_t>(r) + 1].y;
            widenBy(drawingRows.data() + r + 1, end - r, box);
            far = box.minX < farthestAddedReach || box.minY < farthestAddedReach;
            const double size = (double(box.maxX) - box.minX) + (double(box.maxY) - box.minY);
            if (!far && m.x != polylineCode &&
                (box.minX - size < farthestAddedReach || box.minY - size < farthestAddedReach)) {
                measureExtents(r, end);
                far = extMinX < farthestAddedReach || extMinY < farthestAddedReach;
            }
        }
        if (far) {
            clearRows(r, end);
            MINDERPUNT -= end - r + 1;
            ++leftOut;
        }
        r = next;
    }
    return leftOut;
}

void recomputeWorkAreaSize() {
    ++recomputeWorkAreaSizeCalls;
    const render::SavedView view{render::zoom, render::offX, render::offY};
    edit::selektet = 0;
    edit::aantalfiguren = 0;
    edit::tekstgeselekteerd = 0;

    measureAllExtents();
    if (!extentsEmpty()) {
        const float m = marginUnits();
        workAreaLength = (extMaxX - extMinX) + 2.0f * m - 0.1f;
        workAreaWidth = (extMaxY - extMinY) + 2.0f * m - 0.1f;
        writeOutlineRows(workAreaLength, workAreaWidth, plateCorner);
        extMinX -= m;
        extMinY -= m;
        commands::windowRect.x1 = extMinX;
        commands::windowRect.y1 = extMinY;
        shiftDrawing(2);
    }

    render::restoreView(view);
    commands::showMessage(textTightFitDone, "");
    curType = nothingPicked;
}

void shiftDrawing(int16_t mode) {
    commands::showMessage(textShiftingDrawing, "");
    const float x1 = commands::windowRect.x1;
    const float y1 = commands::windowRect.y1;

    searchFrom = mode == 2 ? firstFigureRow : 0;
    for (;;) {
        findNextMarker();
        if (searchFrom == 0) break;
        const int32_t r = searchFrom;
        const Row m = drawingRows[static_cast<size_t>(r)];
        moveBlock(drawingRows, r, m.x, nextMarkerCount + 1, x1, y1);
        searchFrom = rowAfterBlock(r, m.y);
    }

    render::bitmapOriginX -= x1;
    render::bitmapOriginY -= y1;

    if (overlayEnd >= 6) {
        commands::showMessage(textShiftingOverlay, "");
        shiftOverlay(x1, y1);
    }
}

void appendBitmapFrameRecord(int32_t& row) {
    if (row != 0) {
        checkRowRange(row, row + bitmapFrameRows - 1);
        std::fill_n(drawingRows.begin() + row, bitmapFrameRows, Row{});
        recountUsedRows();
        return;
    }
    recountUsedRows();
    const int32_t m = MAXPOINTER;
    // Near the capacity the frame (and the free row after it, which the removal clears) would
    // reach past the table: the bitmap then goes unmeasured rather than rows past it written.
    if (static_cast<int64_t>(m) + bitmapFrameRows - 1 > MAXPUNT) return;
    if (render::bitmapScale == 0.0f) platform::raiseError(platform::errDivisionByZero);

    const float ox = render::bitmapOriginX;
    const float oy = render::bitmapOriginY;
    const auto right =
        static_cast<float>(ox + render::Masterpicture.width() / static_cast<double>(render::bitmapScale));
    const auto top =
        static_cast<float>(oy + render::Masterpicture.height() / static_cast<double>(render::bitmapScale));
    Row* rows = drawingRows.data() + m;
    rows[0] = Row{-2.0f, 5.0f};
    rows[1] = Row{ox, oy};
    rows[2] = Row{right, oy};
    rows[3] = Row{right, top};
    rows[4] = Row{ox, top};
    rows[5] = Row{ox, oy};
    curRow = m;
    row = m;
    MAXPOINTER = m + bitmapFrameRows;
}

} // namespace store
