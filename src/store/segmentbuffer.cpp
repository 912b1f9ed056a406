#include "store/segmentbuffer.h"

#include "shared/selection.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "store/textframes.h"
#include "store/textlines.h"

#include <algorithm>

namespace store {

SegmentBuffer segmentBuf;
SegmentBuffer segmentBufSave;
int32_t curRow = 0;
int16_t curType = 0;
int16_t curCount = 0;
int16_t curPoint = 0;
int32_t overlayRow = 0;
int32_t refusedSegmentWrites = 0;

Row& SegmentBuffer::at(int i) {
    if (i < firstSlot || i > lastSlot) platform::raiseError(platform::errSubscript);
    return (*this)[i];
}

void resetSegmentBuffer() {
    segmentBuf = SegmentBuffer{};
    segmentBufSave = SegmentBuffer{};
    curRow = 0;
    curType = 0;
    curCount = 0;
    curPoint = 0;
    overlayRow = 0;
    refusedSegmentWrites = 0;
}

namespace {

Row toScreen(Row p) {
    render::worldToScreen(p.x, p.y);
    return p;
}

// A point count that the buffer cannot hold (more than 301 points) is error 9. The rows come
// from files, so this is checked before anything is read or written.
void checkPointCount(int count) {
    if (count > SegmentBuffer::lastPointSlot || count < -1) platform::raiseError(platform::errSubscript);
}

// render::worldToScreen with the view read once, for a segment's points.
struct ScreenView {
    float zoom = render::zoom, offX = render::offX, offY = render::offY;
    Row operator()(Row p) const { return {zoom * p.x + offX, offY - zoom * p.y}; }
};

// Reads the segment or block whose marker is row m of table into the buffer and returns the row
// after it. Everything is checked first, so a refused read leaves the buffer and descriptors.
int32_t readSegmentAt(const std::vector<Row>& table, int32_t m) {
    checkTableRange(table, m, m);
    const Row marker = table[static_cast<size_t>(m)];
    const int16_t type = markerCode(marker);
    const int16_t count = markerCount(marker);
    const Row* rows = table.data() + m + 1;
    if (type >= -19) {
        checkPointCount(count);
        checkTableRange(table, m + 1, m + 1 + count);
        const ScreenView view;
        for (int i = 0; i <= count; ++i) segmentBuf[i] = view(rows[i]);
    } else if (type == textBlockCode) {
        checkTableRange(table, m + 1, m + 5);
        for (int i = 0; i <= 3; ++i) segmentBuf[i] = toScreen(rows[i]);
        segmentBuf[4] = rows[4]; // the text-line index, not a point
    } else {
        checkTableRange(table, m + 1, m + 4);
        segmentBuf[0] = toScreen(rows[0]);
        segmentBuf[1] = toScreen(rows[1]);
        segmentBuf[2] = rows[2]; // attribute A and fill colour
        segmentBuf[3] = rows[3]; // attribute B and figure length
    }
    curType = type;
    curCount = count;
    return m + count + 2;
}

} // namespace

void readNextSegment() { curRow = readSegmentAt(drawingRows, curRow); }

void loadCurrentSegment() { readSegmentAt(drawingRows, curRow); }

void readNextOverlaySegment() { overlayRow = readSegmentAt(overlayRows, overlayRow); }

void transferSegmentBuffer(int16_t mode) {
    if (mode == -1) {
        checkPointCount(curCount);
        checkRowRange(curRow + 1, curRow + 1 + curCount);
        for (int i = 0; i <= curCount; ++i) segmentBuf[i] = drawingRows[static_cast<size_t>(curRow + 1 + i)];
    } else if (mode == 3) {
        checkPointCount(curCount);
        for (int i = 0; i <= curCount; ++i) segmentBuf[i] = toScreen(segmentBuf[i]);
    }
}

bool writeCurrentSegment() {
    checkPointCount(curCount);
    const int64_t after = static_cast<int64_t>(curRow) + curCount + 2;
    // Tested before writing: writing first and blanking the rows again afterwards would also
    // wipe whatever the caller had placed there, and the caller would not know.
    if (after > static_cast<int64_t>(MAXPUNT) - 450) {
        warnRowCapacity(MAXPUNT - 450);
        ++refusedSegmentWrites;
        return false;
    }
    checkRowRange(curRow, curRow + curCount + 1);
    Row* rows = drawingRows.data() + curRow;
    rows[0] = Row{static_cast<float>(curType), static_cast<float>(curCount + 1)};
    for (int i = 0; i <= curCount; ++i) rows[1 + i] = Row{segmentBuf[i].x, -segmentBuf[i].y};
    curRow = static_cast<int32_t>(after);
    MAXPOINTER = curRow;
    return true;
}

bool appendSegmentBuffer() {
    if (static_cast<int64_t>(curRow) + curCount + 1 > static_cast<int64_t>(MAXPUNT) - 400) {
        warnRowCapacity(MAXPUNT - 400);
        return false;
    }
    const Row header = segmentBuf[-1];
    const int16_t last = vb::CInt(header.y);
    if (last > SegmentBuffer::lastPointSlot) platform::raiseError(platform::errSubscript);
    checkRowRange(curRow, curRow + 1 + std::max<int>(last, -1));
    drawingRows[static_cast<size_t>(curRow)] = Row{header.x, header.y + 1.0f};
    ++curRow;
    for (int i = 0; i <= last; ++i) {
        Row p = segmentBuf[i];
        render::screenToWorld(p.x, p.y);
        drawingRows[static_cast<size_t>(curRow)] = p;
        ++curRow;
    }
    return true;
}

bool writeTextBlock(int16_t t) {
    curType = textBlockCode;
    curCount = 4;
    if (static_cast<int64_t>(curRow) + 5 > static_cast<int64_t>(MAXPUNT) - 400) {
        warnRowCapacity(MAXPUNT - 400);
        return false;
    }
    const text::TextLineRecord& line = text::textLineAt(t);
    checkRowRange(curRow, curRow + 5);
    edit::selectionList[0] = edit::SelectionEntry{static_cast<float>(curRow), static_cast<float>(curRow + 5)};
    Row* rows = drawingRows.data() + curRow;
    rows[0] = Row{static_cast<float>(textBlockCode), 5.0f};
    writeTextBlockCorners(rows, line);
    rows[5] = Row{static_cast<float>(t), static_cast<float>(t)};
    curRow += 6;
    MAXPOINTER = curRow;
    MAXZOEK = curRow + 150;
    return true;
}

void eraseCurrentSegment() {
    const Row marker = rowAt(curRow);
    const int16_t code = markerCode(marker);
    if (code == textBlockCode) {
        checkRowRange(curRow, curRow + 5);
        text::TextLineRecord& line = text::textLineAt(vb::CInt(drawingRows[static_cast<size_t>(curRow + 5)].x));
        std::fill_n(drawingRows.begin() + curRow, 6, Row{});
        line.text.clear(); // the record stays; an empty text marks its slot free
    } else {
        const int16_t n = vb::CInt(marker.y);
        clearRows(curRow, curRow + n);
    }
    curType = code;
}

void clearRows(int32_t from, int32_t to) {
    if (to < from) return;
    checkRowRange(from, to);
    std::fill(drawingRows.begin() + from, drawingRows.begin() + to + 1, Row{});
}

} // namespace store
