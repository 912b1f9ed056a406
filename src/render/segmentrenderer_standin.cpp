/*
 * Draws segments in a reduced form and logs every entry call with the row it started at.
 * drawRecordAtIndex and drawBufferedSegment both choose the pen and then branch on curType, the
 * first after loading the segment from the rows, the second on what segmentBuf already holds.
 * drawFigure walks one figure's rows through drawRecordAtIndex, so its F entry is followed by an R
 * entry for each segment. The wire-frame batches fill on the way; drawBufferedSegment and
 * drawFigure flush them, drawRecordAtIndex does not.
 */
#include "render/segmentrenderer_standin.h"

#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/canvasbatches.h"
#include "render/pens.h"
#include "render/smoothcurve.h"
#include "render/view.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"

#include <cmath>

namespace render {

std::vector<SegmentRendererStandinCall> segmentRendererStandinCalls;

void resetSegmentRendererStandin() {
    segmentRendererStandinCalls.clear();
}

namespace {

void drawPolylineStandin() {
    copySegmentToPointBuffer(store::segmentBuf);
    drawPolylineBuffer(store::curCount + 1);
    if (viewMode == 1) addPointMarksFromPointBuffer();
}

// A three-point arc whose start and end coincide: the whole circle on its first two points.
void drawWholeCircleStandin() {
    const store::Row a = store::segmentBuf[0], b = store::segmentBuf[1];
    // The two points are the ends of a diameter: (10, 20) and (30, 20) give centre (20, 20) and
    // radius 10.
    const double cx = (static_cast<double>(a.x) + b.x) / 2.0, cy = (static_cast<double>(a.y) + b.y) / 2.0;
    const double r = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y) / 2.0;
    platform::tekening.circle(vb::CLng(cx), vb::CLng(cy), vb::CLng(r));
}

// Returns false for a code it does not know.
bool drawByType() {
    switch (store::curType) {
    case -2:
        drawPolylineStandin();
        return true;
    case -1:
        drawSmoothCurve();
        return true;
    case -3:
        if (store::curCount == 2 && store::segmentBuf[0].x == store::segmentBuf[2].x &&
            store::segmentBuf[0].y == store::segmentBuf[2].y)
            drawWholeCircleStandin();
        return true;
    case -4:
    case store::textBlockCode:
        return true;
    default:
        return false;
    }
}

} // namespace

void drawRecordAtIndex(int16_t& colourCode) {
    const store::Row marker = store::rowAt(store::curRow);
    // Logged before readNextSegment, which moves curRow past the segment.
    segmentRendererStandinCalls.push_back({'R', vb::CInt(marker.x), colourCode, store::curRow});
    selectDrawColour(colourCode);
    store::readNextSegment();
    if (store::curType == store::figureBoxCode) {
        // The read has left curRow after the record, so its marker lies five rows back.
        store::figBoxRow = store::curRow - 5;
        store::readFigureBox();
    } else if (!drawByType()) {
        ++store::curRow;
    }
}

void drawBufferedSegment(int16_t& colourCode) {
    segmentRendererStandinCalls.push_back({'B', store::curType, colourCode, store::curRow});
    selectDrawColour(colourCode);
    if (store::curType == store::figureBoxCode) {
        store::figBoxRow = store::curRow;
        store::readFigureBox();
    } else if (!drawByType()) {
        ++store::curRow;
    }
    if (pointMarkBatch.polylineCount > 0) flushPointMarks();
    if (handleLineBatch.polylineCount > 0) flushHandleLines();
}

void drawFigure() {
    segmentRendererStandinCalls.push_back({'F', 0, 0, store::figStart});
    // Marks still batched from earlier drawing are dropped, so that the flush at the end shows
    // this figure's only.
    pointMarkBatch.pointCount = pointMarkBatch.polylineCount = 0;
    handleLineBatch.pointCount = handleLineBatch.polylineCount = 0;
    store::curRow = store::figStart;
    while (store::curRow < store::figEnd) {
        const store::Row row = store::rowAt(store::curRow);
        if (row.x < 0.0f) {
            // A marker of -2 gives colour code -102.
            int16_t code = static_cast<int16_t>(vb::CInt(row.x) - 100);
            drawRecordAtIndex(code);
        } else {
            store::advanceToNextMarker();
            // Row 0 ends the walk; without the break the loop would go on from there, outside the
            // figure.
            if (store::curRow == 0) break;
        }
    }
    if (pointMarkBatch.polylineCount > 0) flushPointMarks();
    if (handleLineBatch.polylineCount > 0) flushHandleLines();
}

} // namespace render
