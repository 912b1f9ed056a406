#include "render/figuredrawing.h"

#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/movedirection.h"
#include "render/canvasbatches.h"
#include "render/fillpaint.h"
#include "render/pens.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "render/glyphoffsets.h"

#include <cmath>

namespace render {

using store::curRow;
using store::figEnd;
using store::figStart;

namespace {

constexpr int32_t white = platform::rgb(255, 255, 255);
constexpr int16_t colourView = 10;
constexpr int16_t wireFrameView = 1;
constexpr int16_t eraseCode = -1;
// The canvas shows progress every this many figures of a selection.
constexpr int32_t refreshEvery = 50;

bool isTextFigure() {
    return store::rowAt(figStart).x == static_cast<float>(store::textBlockCode);
}

// A figure that colour view shows painted rather than outlined.
bool isPaintedFigure() {
    return viewMode == colourView && !isTextFigure() && store::figureFillColour >= 0;
}

// Walks figStart..figEnd drawing each segment in the colour code the chooser gives for its type;
// the wire-frame batches collect the whole figure and are drawn once.
template <class CodeOf> void walkFigure(CodeOf codeOf) {
    pointMarkBatch.pointCount = 0;
    pointMarkBatch.polylineCount = 0;
    handleLineBatch.pointCount = 0;
    handleLineBatch.polylineCount = 0;
    curRow = figStart;
    while (curRow < figEnd) {
        store::curType = vb::CInt(store::rowAt(curRow).x);
        if (store::curType < 0) {
            int16_t code = codeOf(store::curType);
            drawRecordAtIndex(code);
        } else {
            store::advanceToNextMarker();
            if (curRow == 0) break;
        }
    }
    if (pointMarkBatch.polylineCount > 0) flushPointMarks();
    if (handleLineBatch.polylineCount > 0) flushHandleLines();
}

template <class Draw> void forEachSelected(Draw draw) {
    for (int32_t i = 0; i < edit::aantalfiguren; ++i) {
        const edit::SelectionEntry& entry = edit::selectionEntryAt(i);
        figStart = vb::CLng(entry.startRow);
        figEnd = vb::CLng(entry.endRow);
        draw();
        if (isTextFigure() || i % refreshEvery == 0) platform::tekening.refresh();
    }
    platform::tekening.refresh();
}

// A turn brought into -pi..pi.
float wrapTurn(float turn) {
    if (std::fabs(turn) > 3.141593f) turn = turn > 0.0f ? turn - 6.283185f : turn + 6.283185f;
    return turn;
}

} // namespace

void drawFigure() {
    store::findFigureBox();
    if (isPaintedFigure()) {
        fillColour = store::figureFillColour;
        borderColour = store::figureFillColour;
        paintFigureFill();
        return;
    }
    walkFigure([](int16_t type) { return static_cast<int16_t>(type - 100); });
}

void eraseFigure() {
    store::findFigureBox();
    if (isPaintedFigure()) {
        fillColour = white;
        borderColour = white;
        store::figureFillColour = white;
        paintFigureFill();
        return;
    }
    // The XOR pen of the wire-frame view takes a figure away by drawing it again.
    if (viewMode == wireFrameView)
        walkFigure([](int16_t type) { return static_cast<int16_t>(type - 100); });
    else
        walkFigure([](int16_t) { return eraseCode; });
}

void drawSelection() {
    forEachSelected(drawFigure);
}

void eraseSelection() {
    forEachSelected(eraseFigure);
}

void computeFigureTurningAngle(int16_t& turning) {
    using text::firstEdgeAngle;
    using text::previousEdgeAngle;
    previousEdgeAngle = text::noEdgeYet;
    // A figure without an edge must not close against a first edge left from another figure.
    firstEdgeAngle = text::noEdgeYet;
    float sum = 0.0f;
    bool havePrevious = false;
    store::Row previous;
    curRow = figStart;
    while (curRow < figEnd) {
        const store::Row marker = store::rowAt(curRow);
        if (marker.x >= 0.0f) {
            ++curRow;
            continue;
        }
        const int16_t code = store::markerCode(marker);
        const int16_t n = store::markerCount(marker);
        store::curType = code;
        store::curCount = n;
        if (!havePrevious) {
            previous = store::rowAt(curRow + 1);
            havePrevious = true;
        }
        for (int16_t d = 1; d <= n; ++d) {
            // The control points of arcs and Beziers are no corners of the figure.
            if (code == -3 && d == 1 && (n == 3 || n == 4)) continue;
            if (code == -3 && d == 3 && n == 4) continue;
            const store::Row point = store::rowAt(curRow + 1 + d);
            float a = 0.0f;
            plot::directionAngleSigned(previous.x, previous.y, point.x, point.y, a);
            if (previousEdgeAngle == text::noEdgeYet) {
                firstEdgeAngle = a;
            } else {
                sum += wrapTurn(a - previousEdgeAngle);
            }
            previousEdgeAngle = a;
            previous = point;
        }
        curRow += n + 2;
    }
    if (firstEdgeAngle < text::noDirection) sum += wrapTurn(firstEdgeAngle - previousEdgeAngle);
    turning = vb::CInt(sum);
}

} // namespace render
