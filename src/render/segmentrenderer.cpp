#include "render/segmentrenderer.h"

#include "platform/canvas.h"
#include "platform/canvaspixel.h"
#include "platform/vbrules.h"
#include "render/arctracing.h"
#include "render/bezier.h"
#include "render/canvasbatches.h"
#include "render/multiarc.h"
#include "render/pens.h"
#include "render/placementpreview.h"
#include "render/smoothcurve.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/segmentbuffer.h"
#include "render/textfigures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

using platform::tekening;
using store::segmentBuf;

SegmentDispatchCounts segmentDispatchCounts;

void resetSegmentRenderer() {
    segmentDispatchCounts = SegmentDispatchCounts{};
}

namespace {

constexpr int32_t yellow = platform::rgb(255, 255, 0);
// An eighth of a turn, and how near a multiple of it an angle counts as one.
constexpr double eighthTurn = 0.785398;
constexpr double eighthTurnTolerance = 0.00497;

void canvasLine(double x1, double y1, double x2, double y2) {
    tekening.line(vb::CLng(x1), vb::CLng(y1), vb::CLng(x2), vb::CLng(y2));
}

// The placement preview of a text block: the box, then for each line a yellow square at the
// line's start and its dash-dot baseline, with a solid guide line through it when the text
// stands at a multiple of 45 degrees, so that the user sees when it snaps.
void drawTextPlacementPreview() {
    drawPlacementBox();

    const store::Row index = segmentBuf.at(4);
    const store::Row start = segmentBuf.at(5);
    const store::Row anglePitch = segmentBuf.at(6);
    const store::Row baseline = segmentBuf.at(7);
    const double angle = anglePitch.x;
    text::rotationSin = static_cast<float>(std::sin(angle));
    text::rotationCos = static_cast<float>(std::cos(angle));
    const float pitch = anglePitch.y;
    const int lines = placementLineCount(vb::CLng(index.x), text::rotationSin);
    const double eighths = angle / eighthTurn;
    const bool snapped = std::fabs(eighths - vb::roundHalfEven(eighths)) < eighthTurnTolerance;
    const LineAdvanceSigns advance = lineAdvanceSigns(index.y);

    const int16_t keptStyle = tekening.drawStyle;
    tekening.drawStyle = platform::drawStyleDashDot;
    float x = start.x, y = start.y;
    const double dx = baseline.x, dy = baseline.y; // dy upward
    for (int line = 0; line < lines; ++line) {
        tekening.box(vb::CLng(x), vb::CLng(y), vb::CLng(x + 4.0f), vb::CLng(y + 4.0f), yellow);
        canvasLine(x, y, x + dx, y - dy);
        if (snapped) {
            tekening.drawStyle = platform::drawStyleSolid;
            canvasLine(x - dx / 3, y + dy / 3, x + 1.3 * dx, y - 1.3 * dy);
            tekening.drawStyle = platform::drawStyleDashDot;
        }
        x = x + advance.x * text::rotationSin * pitch;
        y = y + advance.y * text::rotationCos * pitch;
    }
    tekening.drawStyle = keptStyle;
}

// The segment or block in segmentBuf to its drawing routine. rowsRead: the buffer was read from
// the rows, so curRow already stands after it.
void dispatchSegment(int16_t& colourCode, bool rowsRead) {
    SegmentDispatchCounts& counts = segmentDispatchCounts;
    switch (store::curType) {
    case store::figureBoxCode:
        store::figBoxRow = rowsRead ? store::curRow - 5 : store::curRow;
        store::readFigureBox();
        ++counts.figureBoxes;
        break;
    case store::textBlockCode:
        ++counts.textBlocks;
        drawTextBlock(colourCode);
        break;
    case -4:
        ++counts.multiArcs;
        drawMultiArc();
        break;
    case -3:
        // Five points make a Bezier; any other count is drawn as an arc.
        if (store::curCount == 4) {
            ++counts.beziers;
            drawBezier();
        } else {
            ++counts.arcs;
            drawArc();
        }
        break;
    case -2:
        ++counts.polylines;
        drawPolyline();
        break;
    case -1:
        ++counts.smoothCurves;
        drawSmoothCurve();
        break;
    default:
        ++counts.unknown;
        ++store::curRow;
        break;
    }
}

} // namespace

void drawRecordAtIndex(int16_t& colourCode) {
    // Type and count first: the pen of the edited line depends on the type.
    const store::Row marker = store::rowAt(store::curRow);
    store::curType = vb::CInt(marker.x);
    store::curCount = vb::CInt(marker.y - 1.0);
    selectDrawColour(colourCode);
    store::readNextSegment();
    dispatchSegment(colourCode, true);
}

void drawBufferedSegment(int16_t& colourCode) {
    selectDrawColour(colourCode);
    dispatchSegment(colourCode, false);
    if (pointMarkBatch.polylineCount > 0) flushPointMarks();
    if (handleLineBatch.polylineCount > 0) flushHandleLines();
}

namespace {

// A polyline with points too far off the canvas for pixels: its parts within reach.
void drawFarPolyline(int32_t n) {
    std::vector<FarPoint> points;
    for (int32_t i = 0; i <= n; ++i)
        points.push_back({segmentBuf[i].x, segmentBuf[i].y});
    drawClippedPolyline(points);
}

} // namespace

void drawPolyline() {
    const int32_t n = store::curCount;
    // A point that a pixel cannot hold (a far-off point of an import) is drawn as far as it
    // shows; points that are not numbers still raise, as a damaged drawing does.
    const bool far = segmentTakesFarPath(n);
    copySegmentToPointBuffer(segmentBuf, far);
    gdiPointCount = n + 1;
    if (far)
        drawFarPolyline(n);
    else
        drawPolylineBuffer(n + 1);
    if (viewMode == 1) addPointMarksFromPointBuffer();
}

void drawTextBlock(int16_t& colourCode) {
    if (holdsPlacementPreview()) {
        drawTextPlacementPreview();
        return;
    }
    if (colourCode == -1) colourCode = 0;

    // The glyph fills of the text renderer stay inside the block's box on the canvas.
    const int32_t right = canvasWidth - 5, bottom = canvasHeight - 5;
    const store::Row c0 = segmentBuf.at(0), c1 = segmentBuf.at(1), c2 = segmentBuf.at(2);
    store::FigureScreenBox box;
    // A corner far off the canvas (a damaged block's) lies off it however far.
    box.xmin = c0.x <= 0.0f ? 0 : platform::canvasPixel(c0.x);
    box.ymin = c2.y <= 0.0f ? 0 : platform::canvasPixel(c2.y);
    box.xmax = c1.x >= static_cast<float>(right) ? right : platform::canvasPixel(c1.x);
    box.ymax = c0.y >= static_cast<float>(bottom) ? bottom : platform::canvasPixel(c0.y);
    store::figureScreenBox = box;

    text::renderTextFigure(colourCode);

    // The text renderer traced its glyphs through the same buffer and descriptors.
    store::curType = store::textBlockCode;
    store::curCount = 4;
    store::figureScreenBox = store::FigureScreenBox{0, right, 0, bottom};
}

} // namespace render
