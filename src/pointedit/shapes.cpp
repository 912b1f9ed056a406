#include "pointedit/shapes.h"
#include "render/workareafit.h"

#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "shared/selection.h"
#include "platform/clock.h"
#include "platform/vbrules.h"
#include "pointedit/figurechaining.h"
#include "render/arcgeometry.h"
#include "render/segmentrenderer.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "render/undoring.h"
#include "store/workarea.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace pointedit {

namespace {

using store::Row;
using store::rowAt;

enum ShapeMode : int16_t { box = 1, circle = 2, arcEllipse = 3, bezierEllipse = 4, line = 10 };
constexpr int16_t lineBehind = 101, lineInFront = 102, keepsJoin = 1000;
enum PlaceSide : int16_t { atEnd = 0, behind = 1, inFront = 2 };

constexpr int16_t arcCode = -3, polylineCode = -2;
constexpr int16_t ownColour = -100;
constexpr int16_t textPickPrompt = 123;
constexpr int32_t undoDetailCode = 44;
constexpr double bezierHandle = 0.553; // the quarter's handle length per half axis
constexpr float joinDistance = 0.001f;

struct ShapeSegment {
    int16_t code;
    std::vector<Row> points;
};

// The edit-menu caption of the shape's item without its last character (the short-cut letter
// or a blank) and without trailing blanks.
std::string undoCaption(int16_t mode) {
    const int16_t item = mode == box ? 12 : mode == bezierEllipse ? 10 : 11;
    std::string caption = commands::menuItemAt(commands::editmenuItem, item).caption;
    if (!caption.empty()) caption.pop_back();
    while (!caption.empty() && caption.back() == ' ')
        caption.pop_back();
    return caption;
}

// The shape's segments in canvas pixels from the corners in any order.
std::vector<ShapeSegment> shapeParts(int16_t mode, float x1, float y1, float x2, float y2) {
    // x1 the left edge, y1 the lower one on the screen (canvas y grows downward).
    if (x1 > x2) std::swap(x1, x2);
    if (y1 < y2) std::swap(y1, y2);
    const float cx = (x1 + x2) / 2.0f, cy = (y1 + y2) / 2.0f;
    const float w = x2 - x1, h = y1 - y2;
    switch (mode) {
    case box:
        return {{polylineCode, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}}};
    case circle:
        // Bottom middle, top middle, bottom middle: the whole circle through the top.
        return {{arcCode, {{cx, y1}, {cx, y2}, {cx, y1}}}};
    case arcEllipse: {
        // Point 1 on the circle of half the shorter side, point 2 the vertex on the longer axis.
        const float d = h - w;
        if (h > w)
            return {{arcCode, {{x1, cy}, {cx, y1 - d / 2.0f}, {cx, y1}, {x2, cy}}},
                    {arcCode, {{x2, cy}, {cx, y2 + d / 2.0f}, {cx, y2}, {x1, cy}}}};
        return {{arcCode, {{cx, y1}, {x2 + d / 2.0f, cy}, {x2, cy}, {cx, y2}}},
                {arcCode, {{cx, y2}, {x1 - d / 2.0f, cy}, {x1, cy}, {cx, y1}}}};
    }
    default: {
        // The Bezier quarters are laid from the upper edge: y1 the top, y2 the bottom.
        std::swap(y1, y2);
        const auto hx = static_cast<float>(bezierHandle * w / 2.0);
        const auto hy = static_cast<float>(bezierHandle * h / 2.0);
        const auto quarter = [](Row p0, Row p1, Row p3, Row p4) {
            // Point 2 is the quarter's on-curve midpoint, as the renderer finds it.
            const Row m{(p0.x + 3.0f * p1.x + 3.0f * p3.x + p4.x) / 8.0f, (p0.y + 3.0f * p1.y + 3.0f * p3.y + p4.y) / 8.0f};
            return ShapeSegment{arcCode, {p0, p1, m, p3, p4}};
        };
        return {quarter({cx, y1}, {cx - hx, y1}, {x1, cy - hy}, {x1, cy}),
                quarter({x1, cy}, {x1, cy + hy}, {cx - hx, y2}, {cx, y2}),
                quarter({cx, y2}, {cx + hx, y2}, {x2, cy + hy}, {x2, cy}),
                quarter({x2, cy}, {x2, cy - hy}, {cx + hx, y1}, {cx, y1})};
    }
    }
}

// The new-line tool's line as it stands in segmentBuf.
ShapeSegment bufferedLine() {
    ShapeSegment p{store::curType, {}};
    for (int i = 0; i <= store::curCount; ++i)
        p.points.push_back(store::segmentBuf.at(i));
    if (p.points.size() == 2) p.code = polylineCode;
    if (p.code == arcCode && (p.points.size() == 3 || p.points.size() == 4)) {
        // Point 1 of the stored arc is its midpoint as drawn, which the arc renderer leaves in
        // pickX, pickY.
        for (int pass = 0; pass < 2; ++pass) {
            int16_t code = arcCode + ownColour;
            render::drawBufferedSegment(code);
        }
        p.points[1] = {render::pickX, render::pickY};
    }
    return p;
}

void putInBuffer(const ShapeSegment& p) {
    store::curType = p.code;
    store::curCount = static_cast<int16_t>(p.points.size() - 1);
    store::segmentBuf[-1] = {static_cast<float>(p.code), static_cast<float>(store::curCount)};
    for (size_t i = 0; i < p.points.size(); ++i)
        store::segmentBuf[static_cast<int>(i)] = p.points[i];
}

// The first and the last point row of the line whose marker is at r.
int32_t firstPointRow(int32_t r) {
    return r + 1;
}
int32_t lastPointRow(int32_t r) {
    return r + vb::CLng(rowAt(r).y);
}

bool meets(const Row& a, const Row& b) {
    return std::fabs(a.x - b.x) < joinDistance;
}

// Makes the new line's end at `ours` equal to the other line's point at `theirs` when their x
// meet; true when it did.
bool joinPoint(int32_t ours, int32_t theirs) {
    if (!meets(rowAt(ours), rowAt(theirs))) return false;
    rowAt(ours) = rowAt(theirs);
    return true;
}

void joinNewLine(int32_t newRow, PlaceSide side) {
    if (side == behind) joinPoint(firstPointRow(newRow), lastPointRow(lastLineRow));
    if (side == inFront) joinPoint(lastPointRow(newRow), firstPointRow(lastLineRow));
    if (joinLineRow == 0) return;
    const int32_t first = firstPointRow(newRow), last = lastPointRow(newRow);
    const int32_t theirFirst = firstPointRow(joinLineRow), theirLast = lastPointRow(joinLineRow);
    joinPoint(first, theirLast) || joinPoint(last, theirLast) || joinPoint(first, theirFirst) ||
        joinPoint(last, theirFirst);
}

void drawNewParts(const std::vector<int32_t>& rows) {
    for (int32_t r : rows) {
        store::curRow = r;
        store::loadCurrentSegment();
        int16_t code = static_cast<int16_t>(store::curType + ownColour);
        render::drawBufferedSegment(code);
    }
}

bool refuse() {
    joinLineRow = 0;
    return false;
}

} // namespace

bool createShape(int16_t mode, float x1, float y1, float x2, float y2) {
    if (mode > keepsJoin)
        mode = static_cast<int16_t>(mode - keepsJoin);
    else
        joinLineRow = 0;
    PlaceSide side = atEnd;
    if (mode == lineBehind) side = behind;
    if (mode == lineInFront) side = inFront;
    if (side != atEnd) mode = line;
    // No caller asks for another mode; it would write whatever the buffer holds.
    if (!(mode >= box && mode <= bezierEllipse) && mode != line) return refuse();
    if (mode == circle && std::fabs(x2 - x1) != std::fabs(y2 - y1)) mode = arcEllipse;

    std::vector<ShapeSegment> parts;
    int32_t rowsNeeded = store::curCount + 2; // the line's marker and points
    if (mode != line) {
        parts = shapeParts(mode, x1, y1, x2, y2);
        rowsNeeded = 0;
        for (const ShapeSegment& p : parts)
            rowsNeeded += static_cast<int32_t>(p.points.size()) + 1;
    }

    store::recountUsedRows();
    if (side == atEnd) store::curRow = store::MAXPOINTER;
    if (side == behind) store::curRow = lastPointRow(lastLineRow) + 1;
    if (side == inFront) store::curRow = lastLineRow;
    // The whole shape is tested before anything is written: appending part by part would leave
    // half an ellipse or some Bezier quarters in the drawing, undrawn and uncounted.
    if (static_cast<int64_t>(store::curRow) + rowsNeeded - 1 > static_cast<int64_t>(store::MAXPUNT) - 400) {
        store::warnRowCapacity(store::MAXPUNT - 400);
        return refuse();
    }
    // Where the gap cannot be opened the line would overwrite the rows of the line after it.
    if (side != atEnd && !store::openOrCloseGap(static_cast<int16_t>(rowsNeeded))) return refuse();

    if (mode == line) {
        parts.push_back(bufferedLine());
    } else {
        std::string caption = undoCaption(mode);
        store::pushUndoState(caption, 0, 0, vb::CLng(platform::secondsSinceMidnight()), undoDetailCode);
    }

    int32_t startRow = store::curRow, endRow = store::curRow + rowsNeeded;
    std::vector<int32_t> partRows;
    for (const ShapeSegment& p : parts) {
        putInBuffer(p);
        partRows.push_back(store::curRow);
        // Its room was tested with the whole shape's.
        store::appendSegmentBuffer();
    }
    const int32_t lastPartRow = partRows.back();
    edit::selectionList[0] = {static_cast<float>(lastPartRow), static_cast<float>(lastPartRow)};
    store::recountUsedRows();
    commands::updateStatusBar();
    int16_t redrawFlag = 1;
    store::fitWorkAreaToDrawing(startRow, endRow, redrawFlag);
    if (redrawFlag == 1) drawNewParts(partRows);
    store::curRow = lastPartRow;
    store::loadCurrentSegment();

    if (mode == line) {
        joinNewLine(lastPartRow, side);
        store::curRow = lastLineRow = lastPartRow;
        if (joinLineRow != 0 || side != atEnd) {
            // Five blanks, then the row with the blank a positive number shows for its sign.
            commands::showMessage(0, startup::languageText(textPickPrompt) + "     " + " " + std::to_string(lastPartRow));
            chainFigureLines();
        }
    } else {
        lastLineRow = lastPartRow;
    }
    joinLineRow = 0;
    return true;
}

} // namespace pointedit
