#include "pointedit/editedline.h"
#include "render/workareafit.h"

#include "shared/messages.h"
#include "platform/clock.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "pointedit/figurechaining.h"
#include "pointedit/picking.h"
#include "render/arcgeometry.h"
#include "render/segmentrenderer.h"
#include "render/smoothcurve.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "render/undoring.h"
#include "store/workarea.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace pointedit {

namespace {

using store::Row;

constexpr int16_t arcCode = -3;
constexpr int16_t undoDetailCode = 44;

bool samePoint(const Row& a, const Row& b) { return a.x == b.x && a.y == b.y; }

// Lines of two points, or of three that are no arc, may end where they start without being
// closed: such a line is never its own neighbour.
bool mayMeetItself(int16_t type, int16_t count) { return count == 1 || (count == 2 && type != arcCode); }

// The line end nearest to the pick that lies exactly on `at`: the wanted end (first or last)
// of a line is taken, a line meeting `at` with its other end is reversed and the search runs
// again. 0 when the nearest end lies elsewhere, or belongs to the edited line where that line
// may not be its own neighbour.
int32_t findNeighbour(const Row& at, bool wantLast, int32_t edited, int16_t editedType, int16_t editedCount,
                      int16_t& point) {
    using namespace store;
    std::set<int32_t> reversed;
    for (;;) {
        pickNearestLineEnd();
        if (curType == nothingFound) return 0;
        const int16_t wantedEnd = wantLast ? curCount : 0, otherEnd = wantLast ? 0 : curCount;
        const Row& found = rowAt(curRow + 1 + curPoint);
        if (!samePoint(found, at)) return 0;
        if (curPoint == wantedEnd) {
            if (curRow == edited && mayMeetItself(editedType, editedCount)) return 0;
            point = curPoint;
            return curRow;
        }
        // A line with both ends on the point would be turned for ever: it stays as it is.
        if (curPoint != otherEnd || !reversed.insert(curRow).second) return 0;
        curPoint = wantedEnd;
        reverseLine();
    }
}

} // namespace

void findConnectedLines(int32_t& prevRow, int16_t& prevPoint, int32_t& nextRow, int16_t& nextPoint,
                        int16_t& closed) {
    using namespace store;
    const int32_t row = curRow;
    const int16_t type = curType, count = curCount, point = curPoint, span = render::curSpan;
    prevRow = nextRow = 0;
    prevPoint = nextPoint = closed = 0;
    const int32_t lastRow = row + vb::CInt(rowAt(row).y);
    checkRowRange(row + 1, lastRow);
    const Row first = drawingRows[size_t(row + 1)], last = drawingRows[size_t(lastRow)];
    if (samePoint(first, last) && count != 1) {
        closed = mayMeetItself(type, count) ? 0 : 1;
        return;
    }
    segmentBuf.at(-1) = Row{float(type), float(count)};
    swapSegmentBuffers(count);

    // Each search hides the edited line's own end on the shared point, so that only other
    // lines (or its far end) answer.
    const std::vector<Row> inner(drawingRows.begin() + row + 2, drawingRows.begin() + lastRow);
    std::fill(drawingRows.begin() + row + 1, drawingRows.begin() + lastRow, Row{});
    render::pickX = segmentBufSave[0].x;
    render::pickY = segmentBufSave[0].y;
    prevRow = findNeighbour(first, true, row, type, count, prevPoint);

    drawingRows[size_t(row + 1)] = first;
    drawingRows[size_t(lastRow)] = Row{};
    render::pickX = segmentBufSave.at(count).x;
    render::pickY = segmentBufSave.at(count).y;
    nextRow = findNeighbour(last, false, row, type, count, nextPoint);

    std::copy(inner.begin(), inner.end(), drawingRows.begin() + row + 2);
    drawingRows[size_t(lastRow)] = last;
    curRow = row;
    curType = type;
    curCount = count;
    curPoint = point;
    render::curSpan = span;
    swapSegmentBuffers(count);
}

bool storeEditedLine(int32_t& prevRow, int32_t& nextRow) {
    using namespace store;
    const int16_t oldCount = vb::CInt(rowAt(curRow).y - 1.0f);
    const int32_t oldLastRow = curRow + oldCount + 1;
    int32_t endRow = oldLastRow;
    const Row header = segmentBuf.at(-1);
    const int16_t last = vb::CInt(header.y);
    if (last > SegmentBuffer::lastPointSlot) platform::raiseError(platform::errSubscript);
    if (curCount > oldCount) {
        const int16_t grow = vb::checkInteger(curCount - oldCount);
        endRow = curRow + curCount + 1;
        // A neighbour after the line moves with the rows the gap shifts: it is known again by
        // its marker and its shared point, within grow rows of where it stood.
        struct Kept {
            int32_t& row;
            Row marker{}, shared{};
            int32_t sharedOffset = 0;
            bool moves = false;
        };
        Kept kept[2] = {{prevRow}, {nextRow}};
        for (int k = 0; k < 2; ++k) {
            Kept& n = kept[k];
            n.moves = n.row != 0 && n.row > curRow;
            if (!n.moves) continue;
            n.marker = rowAt(n.row);
            n.sharedOffset = k == 0 ? vb::CInt(n.marker.y) : 1;
            n.shared = rowAt(n.row + n.sharedOffset);
        }
        const int32_t row = curRow;
        curRow = oldLastRow + 1;
        const bool opened = openOrCloseGap(grow);
        curRow = row;
        if (!opened) return false;
        for (int k = 0; k < 2; ++k) {
            Kept& n = kept[k];
            if (!n.moves) continue;
            int32_t found = 0;
            for (int32_t j = n.row; j <= n.row + grow && found == 0; ++j) {
                if (j > MAXPUNT || j + n.sharedOffset > MAXPUNT || j + n.sharedOffset < 0) break;
                if (samePoint(drawingRows[size_t(j)], n.marker) && samePoint(drawingRows[size_t(j + n.sharedOffset)], n.shared))
                    found = j;
            }
            if (found == 0)
                commands::showMessage(-1, k == 0 ? "error after insertlegeplek 1" : "error after insertlegeplek 2");
            // A neighbour not found again is left alone: its old row may now hold another line.
            n.row = found;
        }
    }
    checkRowRange(curRow, curRow + 1 + std::max<int>(last, -1));
    drawingRows[size_t(curRow)] = Row{header.x, header.y + 1.0f};
    for (int i = 0; i <= last; ++i) {
        Row p = segmentBuf[i];
        render::screenToWorld(p.x, p.y);
        drawingRows[size_t(curRow + 1 + i)] = p;
    }
    recountUsedRows();
    const int32_t lastWritten = curRow + 1 + last;
    if (endRow > lastWritten) clearRows(lastWritten + 1, endRow);
    return true;
}

bool commitEditedLine(std::string& undoText, int32_t& prevRow, int32_t& nextRow) {
    using namespace store;
    segmentBuf.at(-1) = Row{float(curType), float(curCount)};
    if (!storeEditedLine(prevRow, nextRow)) return false;
    if (prevRow != 0) rowAt(prevRow + vb::CInt(rowAt(prevRow).y)) = rowAt(curRow + 1);
    if (nextRow != 0) rowAt(nextRow + 1) = rowAt(curRow + vb::CInt(rowAt(curRow).y));

    const int32_t row = curRow;
    const int16_t point = curPoint;
    loadCurrentSegment();
    int16_t colour = vb::checkInteger(curType - 100);
    render::drawBufferedSegment(colour);
    int16_t flag = 1;
    int32_t from = curRow, to = curRow + curCount + 1;
    store::fitWorkAreaToDrawing(from, to, flag);
    curRow = row;
    loadCurrentSegment();
    if (flag == 1) {
        colour = vb::checkInteger(curType - 100);
        render::drawBufferedSegment(colour);
    }
    curPoint = point;
    segmentBuf.at(-1) = Row{float(curType), float(curCount)};
    const int16_t step = vb::CInt(platform::secondsSinceMidnight() / 3.0);
    pushUndoIfChanged(undoText, 0, step, curRow, undoDetailCode);
    return true;
}

void swapSegmentBuffers(int16_t count) {
    using store::SegmentBuffer;
    if (count > SegmentBuffer::lastSlot) platform::raiseError(platform::errSubscript);
    for (int i = SegmentBuffer::firstSlot; i <= count; ++i) std::swap(store::segmentBuf[i], store::segmentBufSave[i]);
}

void reverseSegmentBuffer() {
    using namespace store;
    if (curCount > SegmentBuffer::lastPointSlot) platform::raiseError(platform::errSubscript);
    for (int i = 0; i <= curCount / 2; ++i) std::swap(segmentBuf[i], segmentBuf[curCount - i]);
    if (curType == arcCode && curCount == 3) std::swap(segmentBuf[1], segmentBuf[2]);
}

} // namespace pointedit
