// The point editor's operations on its current point: Insert, Delete and the snap onto the
// nearest other point.
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "shared/cursorpoint.h"
#include "pointedit/editedline.h"
#include "pointedit/figurechaining.h"
#include "pointedit/picking.h"
#include "pointedit/pointeditrun.h"
#include "render/arcgeometry.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "render/figureboxrefresh.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pointedit {

namespace {

using store::curCount;
using store::curPoint;
using store::curRow;
using store::curType;
using store::Row;
using store::segmentBuf;

constexpr int16_t keyDeleteLine = 'd';
constexpr int16_t textPickPoint = 123;
// Where a point is put for the snap's search: farther than any drawing point.
constexpr float hiddenPlace = 31700.0f;

bool samePoint(const Row& a, const Row& b) {
    return a.x == b.x && a.y == b.y;
}

Row midpoint(const Row& a, const Row& b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

// Opens slot at in segmentBuf with a copy of the point there; the line has one point more.
void duplicatePoint(int at) {
    for (int i = curCount; i >= at; --i) segmentBuf.at(i + 1) = segmentBuf.at(i);
    ++curCount;
}

void removePoint(int at) {
    for (int i = at; i < curCount; ++i) segmentBuf.at(i) = segmentBuf.at(i + 1);
    --curCount;
}

bool isCurveLike(int16_t type) {
    return type == smoothCurveCode || type == polylineCode || type == multiArcCode;
}

} // namespace

void PointEditRun::insertPoint() {
    if (curType == arcCode) {
        if (curCount != 2 && curCount != 3) {
            platform::beep();
            return;
        }
        // Three points become the arc form with a bend point, four the Bezier.
        drawLine();
        const int at = curCount;
        duplicatePoint(at - 1);
        curPoint = static_cast<int16_t>(at);
        takeCurrentPoint();
        referencePoint = pointPosition;
        drawLine();
        commands::showLineInfo();
        renewMarker();
        return;
    }
    if (!isCurveLike(curType)) return;
    // A line of more points than the editor holds (rows keep up to 301) is not cut down to 200:
    // nothing is inserted.
    if (curCount + 1 > mostEditedPoints - 1) {
        platform::beep();
        return;
    }
    const int c = curPoint;
    const Row old = segmentBuf.at(c);
    if ((c > 0 && samePoint(old, segmentBuf.at(c - 1))) || (c < curCount && samePoint(old, segmentBuf.at(c + 1)))) {
        platform::beep();
        return;
    }
    drawLine();
    const bool after = c == 0 || samePoint(segmentBuf.at(c - 1), referencePoint);
    duplicatePoint(c);
    curPoint = static_cast<int16_t>(after ? c + 1 : c);
    const bool newLast = curPoint == curCount;
    if (curType == polylineCode) {
        // The new point lies on the copy; at a joint the end stays where the next line starts.
        if (newLast && nextLineRow != 0) --curPoint;
    } else if (!after) {
        segmentBuf.at(c) = midpoint(segmentBuf.at(c - 1), old);
    } else if (!newLast) {
        segmentBuf.at(c + 1) = midpoint(old, segmentBuf.at(c + 2));
    } else if (nextLineRow == 0) {
        const Row before = segmentBuf.at(c - 1);
        segmentBuf.at(c + 1) = Row{old.x + (old.x - before.x) * 0.5f, old.y + (old.y - before.y) * 0.5f};
    } else {
        --curPoint;
        segmentBuf.at(curPoint) = midpoint(segmentBuf.at(curPoint - 1), segmentBuf.at(curCount));
    }
    takeCurrentPoint();
    referencePoint = old;
    drawLine();
    commands::showLineInfo();
    renewMarker();
}

void PointEditRun::deletePoint() {
    commands::lastKeyCode = 0;
    const bool toFewForCurve = isCurveLike(curType) && (curCount == 1 || (lineClosed == 1 && curCount < 4));
    if (toFewForCurve || (curType == arcCode && curCount == 2)) {
        // Fewer points would be no line: the question whether to delete the line follows.
        commands::lastKeyCode = keyDeleteLine;
        platform::beep();
        return;
    }
    if (isCurveLike(curType)) {
        if (curPoint == 0) curPoint = 1;
        if (curPoint == curCount) curPoint = static_cast<int16_t>(curCount - 1);
        drawLine();
        removePoint(curPoint);
        curPoint = static_cast<int16_t>(std::max(curPoint - 1, 0));
    } else if (curType == arcCode && (curCount == 3 || curCount == 4)) {
        drawLine();
        removePoint(curCount - 1);
        curPoint = static_cast<int16_t>(curCount - 1);
    } else {
        return;
    }
    takeCurrentPoint();
    referencePoint = pointPosition;
    drawLine();
    commands::showLineInfo();
    renewMarker();
}

void PointEditRun::snapPoint() {
    const bool freeEnd = lineClosed == 0 && ((curPoint == curCount && nextLineRow == 0) ||
                                             (curPoint == 0 && previousLineRow == 0));
    eraseMarker();
    if (!commitShownLine("snap")) {
        renewMarker();
        dragState = 0;
        return;
    }
    store::loadCurrentSegment();
    const int32_t row = curRow;
    const int16_t point = curPoint, type = curType, count = curCount;
    pointPosition = segmentBuf.at(curPoint);

    // The point and the rows on its place by construction are kept out of the search.
    std::vector<int32_t> hidden{row + 1 + point};
    if (point == count && nextLineRow != 0) hidden.push_back(nextLineRow + 1);
    if (point == 0 && previousLineRow != 0)
        hidden.push_back(previousLineRow + vb::CInt(store::rowAt(previousLineRow).y));
    if (lineClosed == 1 && point == 0) hidden.push_back(row + 1 + count);
    if (lineClosed == 1 && point == count) hidden.push_back(row + 1);
    std::vector<std::pair<int32_t, Row>> kept;
    for (int32_t h : hidden) {
        kept.emplace_back(h, store::rowAt(h));
        store::rowAt(h) = Row{hiddenPlace, hiddenPlace};
    }
    render::pickX = pointPosition.x;
    render::pickY = pointPosition.y;
    pickNearestPoint(0);
    bool found = curType != nothingFound;
    Row foundPlace{}, foundDrawingPoint{};
    int32_t foundRow = 0;
    bool foundAtEnd = false;
    if (found) {
        foundRow = curRow;
        foundAtEnd = curPoint == 0 || curPoint == curCount;
        foundPlace = segmentBuf.at(curPoint);
        foundDrawingPoint = store::rowAt(curRow + 1 + curPoint);
        placeCursorOnPoint(foundPlace.x, foundPlace.y);
        found = onCanvas(commands::mouseX, commands::mouseY);
        if (!found) platform::beep();
    }
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) store::rowAt(it->first) = it->second;
    curRow = row;
    store::loadCurrentSegment();
    curPoint = point;
    if (found) {
        referencePoint = foundPlace;
    } else {
        takeCurrentPoint();
    }

    const bool shortSameLine = foundRow == row && (count == 1 || (count == 2 && type != arcCode));
    const bool endsMeet = found && freeEnd && foundAtEnd;
    if (endsMeet && !shortSameLine) {
        // Two free ends meet: the figure's lines are linked end to end and the run ends.
        drawLine();
        segmentBuf.at(curPoint) = foundPlace;
        drawLine();
        commitShownLine("snap");
        store::rowAt(curRow + 1 + curPoint) = foundDrawingPoint;
        commands::showMessage(0, startup::languageText(textPickPoint) + "     " + vb::strDouble(curRow));
        {
            const commands::CanvasPointerKept pointer;
            commands::tekeningPointer = commands::CanvasPointer::hourglass;
            store::updateFigureBoxAtRow(curRow);
            chainFigureLines();
        }
        ended = true;
        finish();
        return;
    }
    // A short line's end meeting its own other end stays; any other point moves onto the one
    // found, without joining.
    if (found && !endsMeet) moveCurrentPoint();
    renewMarker();
    dragState = 0;
}

} // namespace pointedit
