// The point editor's operations on its whole line: its kind, an arc around the current point,
// joining it with the line at its end, breaking it, deleting it and the radius of an arc.
#include "shared/inputstate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "pointedit/arcradiusdialog.h"
#include "shared/cursorpoint.h"
#include "pointedit/editedline.h"
#include "pointedit/picking.h"
#include "pointedit/pointeditrun.h"
#include "render/arcgeometry.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "render/figureboxrefresh.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"

#include <algorithm>
#include <string>

namespace pointedit {

namespace {

using store::curCount;
using store::curPoint;
using store::curRow;
using store::curType;
using store::Row;
using store::rowAt;
using store::segmentBuf;

constexpr int16_t textDeleteLine = 15, textDeleteLineEdit = 129, textCloseOrRemove = 650;
constexpr int16_t textBreak = 570, textJoin = 571, textMakeArc = 574;
constexpr int16_t highlightColour = -110;
// A moved-off point leaves the one it was joined to by this many pixels right and down.
constexpr float moveOffPixels = 4;
constexpr int32_t boxRecordRows = 5;

Row toDrawing(Row p) {
    render::screenToWorld(p.x, p.y);
    return p;
}

int16_t pointsOf(int32_t marker) {
    return static_cast<int16_t>(store::markerCount(rowAt(marker)) + 1);
}

// The code a part of a split line takes: a polyline when it has fewer than 3 points.
float partCode(int16_t code, int32_t points) {
    return points < 3 ? float(polylineCode) : float(code);
}

void loadAndDraw(int32_t row) {
    curRow = row;
    store::loadCurrentSegment();
    PointEditRun::drawLine();
}

// No marker row stands between the rows from and to.
bool onlyPointsOrFreeRows(int32_t from, int32_t to) {
    for (int32_t r = from; r <= to; ++r)
        if (store::isMarker(rowAt(r))) return false;
    return true;
}

void moveOff(int point) {
    segmentBuf.at(point).x += moveOffPixels;
    segmentBuf.at(point).y += moveOffPixels;
}

// The line's rows freed and counted for the next compaction.
void clearLineRows(int32_t from, int32_t to) {
    store::clearRows(from, to);
    store::MINDERPUNT -= to - from + 1;
}

// The box record of the figure holding row recomputed; the edited line stays in segmentBuf.
void refreshFigureBox(int32_t row) {
    const int16_t count = curCount;
    swapSegmentBuffers(count);
    store::updateFigureBoxAtRow(row);
    swapSegmentBuffers(count);
}

} // namespace

void PointEditRun::showCurrentPoint() {
    takeCurrentPoint();
    drawLine();
    commands::showLineInfo();
    renewMarker();
    commands::showMessage(0, editorMessage);
}

void PointEditRun::changeLineCode(int16_t code) {
    if (curType == code) {
        platform::beep();
        return;
    }
    drawLine();
    curType = code;
    segmentBuf.at(-1).x = code;
    drawLine();
    commands::showLineInfo();
}

void PointEditRun::makeArc() {
    if (curType == arcCode) {
        platform::beep();
        return;
    }
    eraseMarker();
    if (curCount >= 3) {
        int16_t m = curPoint;
        if (m == curCount) m = static_cast<int16_t>(curCount - 1);
        if (m == 0) m = 1;
        curPoint = m;
        if (!commitShownLine(startup::languageText(textMakeArc))) {
            renewMarker();
            return;
        }
        drawLine();
        const int32_t r = curRow;
        const int16_t n = curCount, code = curType;
        const int32_t p = r + m + 1; // the row of point m
        // The arc shares a copy of each of its ends with the part beside it: a marker and a copy
        // for every part beside the arc. A drawing without room for them keeps the line.
        const int16_t newRows = m >= 2 && m <= n - 2 ? 4 : 2;
        curRow = m == 1 ? r + 4 : p;
        if (!store::openOrCloseGap(newRows)) {
            loadAndDraw(r);
            curPoint = m;
            renewMarker();
            return;
        }
        if (m >= 2) {
            // The first part keeps the marker, then the arc from a copy of point m - 1.
            rowAt(r) = Row{partCode(code, m), float(m)};
            rowAt(p) = Row{float(arcCode), 3};
            rowAt(p + 1) = rowAt(p - 1);
            if (newRows == 4) {
                // Points m and m + 1 stand 4 rows on; the last part starts on a copy of m + 1.
                rowAt(p + 2) = rowAt(p + 4);
                rowAt(p + 3) = rowAt(p + 5);
                rowAt(p + 4) = Row{partCode(code, n - m), float(n - m)};
                loadAndDraw(p + 4);
            }
            loadAndDraw(r);
            curRow = p;
        } else {
            rowAt(r) = Row{float(arcCode), 3};
            rowAt(r + 4) = Row{partCode(code, n - 1), float(n - 1)};
            rowAt(r + 5) = rowAt(r + 3);
            loadAndDraw(r + 4);
            curRow = r;
        }
        store::loadCurrentSegment();
        findNeighbours();
    } else {
        drawLine();
        if (curCount == 1) {
            segmentBuf.at(2) = segmentBuf.at(1);
            segmentBuf.at(1) = Row{(segmentBuf.at(0).x + segmentBuf.at(2).x) * 0.5f,
                                   (segmentBuf.at(0).y + segmentBuf.at(2).y) * 0.5f};
            curCount = 2;
        }
    }
    curPoint = 1;
    curType = arcCode;
    segmentBuf.at(-1) = Row{float(curType), float(curCount)};
    referencePoint = segmentBuf.at(0);
    showCurrentPoint();
}

void PointEditRun::joinLine() {
    if (curPoint != 0 && curPoint != curCount) {
        platform::beep();
        return;
    }
    eraseMarker();
    if (!commitShownLine(startup::languageText(textJoin))) {
        renewMarker();
        return;
    }
    const bool atEnd = curPoint == curCount && curPoint != 0;
    const int32_t other = atEnd ? nextLineRow : previousLineRow;
    bool fits = other != 0 && (atEnd ? other > curRow : other < curRow);
    if (fits) {
        fits = atEnd ? onlyPointsOrFreeRows(curRow + curCount + 2, other - 1)
                     : onlyPointsOrFreeRows(other + pointsOf(other) + 1, curRow - 1);
    }
    const int16_t otherCode = fits ? store::markerCode(rowAt(other)) : 0;
    int16_t kind = 0; // 1 the same kind of line, else the arc's point count
    if (fits && curType != arcCode && otherCode == curType) kind = 1;
    if (fits && curType == arcCode && otherCode == arcCode) kind = static_cast<int16_t>(curCount + 1);
    const int32_t first = std::min(curRow, other), second = std::max(curRow, other);
    const int32_t firstPoints = kind != 0 ? pointsOf(first) : 0, secondPoints = kind != 0 ? pointsOf(second) : 0;
    // One line holds at most as many points as the line buffer.
    if (kind == 1 && firstPoints + secondPoints - 1 > store::SegmentBuffer::lastPointSlot + 1) kind = 0;
    if (kind == 0) {
        platform::beep();
        renewMarker();
        return;
    }

    drawLine();
    const int32_t keptRow = curRow;
    loadAndDraw(other);
    curRow = keptRow;
    const int32_t secondLast = second + secondPoints;
    const Row joint = rowAt(second + 1);
    if (kind == 1) {
        rowAt(first).y = float(firstPoints + secondPoints - 1);
        curRow = first + firstPoints + 1;
        store::openOrCloseGap(static_cast<int16_t>(-(second + 1 - curRow + 1)));
        curRow = first;
        curPoint = static_cast<int16_t>(firstPoints - 1);
    } else {
        const Row end = rowAt(secondLast);
        const Row firstPoint2 = rowAt(first + 3), secondPoint2 = rowAt(second + 3);
        rowAt(first) = Row{float(arcCode), float(kind)};
        if (kind == 3) {
            rowAt(first + 2) = joint;
            rowAt(first + 3) = end;
        } else if (kind == 4) {
            rowAt(first + 2) = joint;
            rowAt(first + 3) = joint;
            rowAt(first + 4) = end;
        } else {
            rowAt(first + 2) = firstPoint2;
            rowAt(first + 3) = joint;
            rowAt(first + 4) = secondPoint2;
            rowAt(first + 5) = end;
        }
        store::clearRows(first + kind + 1, secondLast);
        curRow = first;
        curPoint = static_cast<int16_t>(kind == 5 ? 2 : 1);
        store::loadCurrentSegment();
        if (kind == 4) {
            // Point 1 of this arc form is the midpoint of the arc as drawn.
            drawLine();
            drawLine();
            clampToBox(render::pickX, render::pickY);
            segmentBuf.at(1) = Row{render::pickX, render::pickY};
            rowAt(first + 2) = toDrawing(segmentBuf.at(1));
        } else if (kind == 5) {
            for (int i = 1; i <= 3; ++i) rowAt(first + 1 + i) = toDrawing(segmentBuf.at(i));
        }
    }
    const int16_t point = curPoint;
    store::loadCurrentSegment();
    findNeighbours();
    curPoint = point;
    referencePoint = segmentBuf.at(curPoint - 1);
    showCurrentPoint();
}

void PointEditRun::breakLine() {
    const Row p = toDrawing(segmentBuf.at(curPoint));
    const bool atLast = curPoint == curCount, atFirst = curPoint == 0;
    int32_t figureRow = 0;
    const auto moveCurrentOff = [&] {
        drawLine();
        moveOff(curPoint);
        takeCurrentPoint();
        drawLine();
    };
    eraseMarker();
    if (atLast && nextLineRow != 0) {
        rowAt(nextLineRow + 1) = p;
        moveCurrentOff();
        pushUndoPoint(startup::languageText(textBreak));
        nextLineRow = 0;
        figureRow = curRow;
    } else if (atFirst && previousLineRow != 0) {
        rowAt(previousLineRow + pointsOf(previousLineRow)) = p;
        moveCurrentOff();
        pushUndoPoint(startup::languageText(textBreak));
        figureRow = previousLineRow;
        previousLineRow = 0;
    } else if (curType == smoothCurveCode || curType == polylineCode || curType == multiArcCode) {
        if ((atFirst || atLast) && lineClosed == 1) {
            lineClosed = 0;
            moveCurrentOff();
            commands::showLineInfo();
            pushUndoPoint(startup::languageText(textBreak));
            figureRow = curRow;
        } else if (atFirst || atLast) {
            platform::beep();
        } else if (!splitAtCurrentPoint(figureRow)) {
            renewMarker();
            return;
        }
    } else if (curType == arcCode) {
        const bool closedEnd = (atFirst || atLast) && lineClosed == 1;
        if (curCount >= 3 && closedEnd) {
            if (!commitShownLine(startup::languageText(textBreak))) {
                renewMarker();
                return;
            }
            lineClosed = 0;
            moveCurrentOff();
            figureRow = curRow;
        } else if (curCount == 2 && closedEnd) {
            lineClosed = 0;
            moveCurrentOff();
            figureRow = curRow;
        } else if (curCount == 2 && curPoint == 1) {
            figureRow = curRow;
            drawLine();
            int16_t mode = arcSplitMode;
            arcRadiusDialog(mode);
            if (mode != arcDialogRefused) {
                pushUndoPoint(startup::languageText(textBreak));
                store::updateFigureBoxAtRow(figureRow);
                ended = true;
                finish();
                return;
            }
            curRow = figureRow;
            store::loadCurrentSegment();
            findNeighbours();
            curPoint = 1;
        } else {
            platform::beep();
        }
    } else {
        platform::beep();
    }
    renewMarker();
    commands::showMessage(0, editorMessage);
    commands::showLineInfo();
    if (figureRow != 0) refreshFigureBox(figureRow);
}

// Splits the line at its inner current point; editing goes on at the second part's first point,
// moved off the first part's end. False when the drawing had no room: the line stays as stored.
bool PointEditRun::splitAtCurrentPoint(int32_t& figureRow) {
    if (!commitShownLine(startup::languageText(textBreak))) return false;
    drawLine();
    const int32_t first = curRow;
    const int16_t code = curType, n = curCount, c = curPoint;
    curRow = first + c + 2;
    if (!store::openOrCloseGap(2)) {
        loadAndDraw(first);
        curPoint = c;
        return false;
    }
    rowAt(first) = Row{partCode(code, c + 1), float(c + 1)};
    const int32_t second = first + c + 2;
    rowAt(second) = Row{partCode(code, n - c + 1), float(n - c + 1)};
    rowAt(second + 1) = rowAt(first + c + 1);
    loadAndDraw(first);
    curRow = second;
    store::loadCurrentSegment();
    curPoint = 0;
    moveOff(0);
    takeCurrentPoint();
    drawLine();
    findNeighbours();
    previousLineRow = 0;
    commitShownLine(startup::languageText(textBreak) + " ");
    commands::showLineInfo();
    figureRow = first;
    return true;
}

void PointEditRun::deleteLine() {
    drawLine();
    int16_t colour = highlightColour;
    render::drawBufferedSegment(colour);
    std::string none1, none2;
    int16_t answer = startup::showUserMessage(startup::languageText(textDeleteLine), 2, "", none1, none2, 1);
    colour = highlightColour;
    render::drawBufferedSegment(colour);
    const bool bothSides = previousLineRow != 0 && nextLineRow != 0;
    bool close = false;
    if (answer == 1 && bothSides) {
        std::string closeButton = "C (close)", removeButton = "R (remove)";
        const int16_t how =
            startup::showUserMessage(startup::languageText(textCloseOrRemove), 2, "", closeButton, removeButton, 1);
        close = how == 1;
        if (how != 1 && how != 2) answer = 0;
    }
    if (answer != 1) {
        placeCursorOnPoint(pointPosition.x, pointPosition.y);
        drawLine();
        return;
    }

    eraseMarker();
    // Points inserted since the line was stored go: the buffer's last point takes the stored
    // last index.
    const int16_t stored = static_cast<int16_t>(pointsOf(curRow) - 1);
    if (stored < curCount) {
        segmentBuf.at(stored) = segmentBuf.at(curCount);
        curCount = stored;
        curPoint = std::min(curPoint, curCount);
    }
    // The commit records the line as it is before it goes; it is not shown now and stays so.
    if (!commitShownLine(startup::languageText(textDeleteLineEdit))) {
        drawLine();
        renewMarker();
        return;
    }
    const int32_t row = curRow;
    const int32_t previous = previousLineRow, next = nextLineRow;
    clearLineRows(row, row + curCount + 1);
    if (close) {
        const Row last = rowAt(previous + pointsOf(previous)), firstOfNext = rowAt(next + 1);
        const Row m{(last.x + firstOfNext.x) * 0.5f, (last.y + firstOfNext.y) * 0.5f};
        for (const int32_t r : {next, previous}) {
            loadAndDraw(r);
            if (r == next) rowAt(next + 1) = m;
            if (r == previous) rowAt(previous + pointsOf(previous)) = m;
            loadAndDraw(r);
        }
    } else if (previous == 0 && next == 0) {
        // A figure of this line alone: its box record goes too, and the run ends.
        int32_t b = row - 1;
        while (b > store::firstFigureRow && !store::isMarker(rowAt(b))) --b;
        const bool boxBefore = b >= store::firstFigureRow && store::isMarker(rowAt(b)) &&
                               store::markerCode(rowAt(b)) == store::figureBoxCode && b + boxRecordRows <= row;
        bool onlyFreeBetween = boxBefore;
        for (int32_t r = b + boxRecordRows; onlyFreeBetween && r < row; ++r) onlyFreeBetween = rowAt(r).x == 0;
        if (onlyFreeBetween) clearLineRows(b, b + boxRecordRows - 1);
        curRow = row;
        ended = true;
        finish();
        return;
    }
    curRow = previous != 0 ? previous : next;
    store::loadCurrentSegment();
    curPoint = previous != 0 ? curCount : 0;
    referencePoint = segmentBuf.at(previous != 0 ? curCount - 1 : 1);
    refreshFigureBox(curRow);
    findNeighbours();
    takeCurrentPoint();
    renewMarker();
    commands::showLineInfo();
}

void PointEditRun::arcRadius() {
    if (curType != arcCode || curCount != 2) return;
    eraseMarker();
    const std::string caption = "radius";
    if (!commitShownLine(caption)) {
        renewMarker();
        return;
    }
    drawLine();
    // The lines beside it go off the screen while the dialog is open.
    const auto toggleNeighbours = [this] {
        const int32_t row = curRow;
        const int16_t count = curCount, point = curPoint;
        swapSegmentBuffers(count);
        if (previousLineRow != 0) loadAndDraw(previousLineRow);
        if (nextLineRow != 0 && nextLineRow != previousLineRow) loadAndDraw(nextLineRow);
        curRow = row;
        swapSegmentBuffers(count);
        store::curType = arcCode;
        curCount = count;
        curPoint = point;
    };
    toggleNeighbours();
    store::loadCurrentSegment();
    int16_t mode = arcRadiusMode;
    arcRadiusDialog(mode);
    commands::showMessage(0, editorMessage);
    commands::showLineInfo();
    if (mode != arcDialogRefused) {
        commitShownLine(caption);
        takeCurrentPoint();
    } else {
        store::loadCurrentSegment();
        findNeighbours();
    }
    renewMarker();
    toggleNeighbours();
    store::loadCurrentSegment();
    commands::showMessage(0, editorMessage);
}

} // namespace pointedit
