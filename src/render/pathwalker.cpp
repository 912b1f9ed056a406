/*
 * Routes the segment in segmentBuf by store::curType to the polyline, smooth curve, arc, Bezier,
 * multi-arc or text tracer once the pen is set. Polylines are traced here; the other tracers take
 * their points and counts from the shared buffer and descriptors rather than from arguments.
 * Wire-frame marks come last, over the finished line, and text blocks leave before that step.
 */
#include "render/pathwalker.h"

#include "shared/windowsettings.h"
#include "shared/smallhelpers.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/plotmoves.h"
#include "render/arcgeometry.h"
#include "render/arctracing.h"
#include "render/bezier.h"
#include "render/canvasbatches.h"
#include "render/multiarc.h"
#include "render/pens.h"
#include "render/placementpreview.h"
#include "render/smoothcurve.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/segmentbuffer.h"
#include "render/textfigures.h"

#include <cmath>
#include <string>

namespace render {

namespace {

using platform::rgb;
using platform::tekening;
using store::segmentBuf;

constexpr int32_t white = rgb(255, 255, 255);
constexpr int32_t yellow = rgb(255, 255, 0);
constexpr int16_t newLineTool = 2;

// Point (10, 20) leaves as (10, -20); the canvas branch passes y unflipped.
void emit(const char* word, float x, float y) {
    plot::emitWord(word, x, -y);
}

// curCount is the index of the last point, not the number of points: with 2, plotting sends PU p0,
// PDL p0, PDL p1, PDD p2. The last point stays out of the plotting loop because it needs the
// closing PDD.
void tracePolyline() {
    const int n = store::curCount;
    const store::Row first = segmentBuf.at(0);
    const store::Row last = segmentBuf.at(n); // also bounds the loops below
    if (plot::plottingActive == 1) {
        emit("PU", first.x, first.y);
        for (int i = 0; i <= n - 1; ++i)
            emit("PDL", segmentBuf[i].x, segmentBuf[i].y);
        emit("PDD", last.x, last.y);
    } else {
        moveCanvasPen(first.x, first.y);
        for (int i = 1; i <= n; ++i)
            lineCanvasTo(segmentBuf[i].x, segmentBuf[i].y);
    }
}

void traceSmoothCurve() {
    // Cleared before the first span so that nothing carried over from an earlier curve enters this
    // one.
    smoothCarryX = 0.0f;
    smoothCarryY = 0.0f;
    setSmoothNeighbourSlots();
    // The shared curSpan is how traceSmoothSpan, which takes no argument, learns its span; a local
    // loop variable would not reach it.
    for (curSpan = 1; curSpan <= store::curCount; ++curSpan)
        traceSmoothSpan();
}

void traceArcOrBezier(int16_t& colourCode) {
    // Code -3 serves both kinds: a curCount up to 3 makes an arc, 4 or more a Bezier.
    if (store::curCount <= 3) {
        arcThroughThreePoints();
        traceArcSegment(colourCode);
    } else {
        traceBezierSegment(colourCode);
    }
}

void traceMultiArc(int16_t& colourCode) {
    const int16_t keptPoint = store::curPoint;
    traceMultiArcSegment(colourCode);
    store::curPoint = keptPoint;
}

platform::CanvasPoint pixelOf(const store::Row& p) {
    return {vb::CLng(p.x), vb::CLng(p.y)};
}

// The placement preview of a text block: the box, then a yellow square and a baseline for each
// line of the text, stepping by the line pitch across the rotated baseline.
void drawTextPlacementPreview() {
    const int n = store::curCount;
    drawPlacementBox();

    const store::Row index = segmentBuf.at(4);
    // The layout lies past the last point: with curCount 4, row 5 is the start, row 6 the rotation
    // in radians and the line pitch, row 7 the baseline vector.
    const store::Row start = segmentBuf.at(n + 1);
    const store::Row rotationAndPitch = segmentBuf.at(n + 2);
    const store::Row baseline = segmentBuf.at(n + 3);
    text::rotationSin = static_cast<float>(std::sin(static_cast<double>(rotationAndPitch.x)));
    text::rotationCos = static_cast<float>(std::cos(static_cast<double>(rotationAndPitch.x)));
    const float pitch = rotationAndPitch.y;
    float x = start.x;
    float y = start.y;

    const int lines = placementLineCount(vb::CLng(index.x), text::rotationSin);
    const LineAdvanceSigns advance = lineAdvanceSigns(index.y);

    tekening.drawStyle = platform::drawStyleDashDot;
    for (int line = 0; line < lines; ++line) {
        tekening.box(vb::CLng(x), vb::CLng(y), vb::CLng(x + 4.0f), vb::CLng(y + 4.0f), yellow);
        // The baseline's y counts upwards: (30, 10) from (100, 100) ends at (130, 90).
        tekening.line(vb::CLng(x), vb::CLng(y), vb::CLng(x + baseline.x), vb::CLng(y - baseline.y));
        // Code 1000, pitch 20 and rotation 0 leave x alone and add 20 to y. With a sine beyond 0.1
        // either way placementLineCount gives one line, so the step then has no effect.
        x = x + advance.x * pitch * text::rotationSin;
        y = y + advance.y * pitch * text::rotationCos;
    }
    tekening.drawStyle = platform::drawStyleSolid;
}

void traceTextBlock(int16_t& colourCode) {
    if (holdsPlacementPreview()) {
        drawTextPlacementPreview();
        return;
    }
    // The pen was already chosen from the caller's own code, so the 0 reaches only the renderer
    // and the caller.
    if (colourCode == -1) colourCode = 0;
    text::renderTextFigure(colourCode);
    // The renderer traced its glyph contours through the same buffer and descriptors.
    store::curType = store::textBlockCode;
    store::curCount = 4;
}

void reportUnknownCode() {
    commands::errorBox(startup::languageText(83) + std::to_string(store::curRow) + startup::languageText(84) +
                       std::to_string(store::curType));
}

// Wire-frame view: a ring at the start, a mark on every inner point, and for the new-line tool
// a dotted last edge.
void drawWireFrameMarks() {
    // tracePolyline tests the flag for 1 and this tests it for 0, so any other value draws the
    // line on the canvas without marks.
    if (viewMode != 1 || plot::plottingActive != 0) return;
    const int n = store::curCount;
    const platform::CanvasPoint start = pixelOf(segmentBuf.at(0));
    drawStartMark(start.x, start.y);
    for (int i = 1; i <= n - 1; ++i)
        markSegmentPoint(static_cast<int16_t>(i));
    if (commands::editMode == newLineTool && store::curType != -3) {
        const int16_t keptStyle = tekening.drawStyle;
        tekening.drawStyle = platform::drawStyleDot;
        const platform::CanvasPoint from = pixelOf(segmentBuf.at(n - 1));
        const platform::CanvasPoint to = pixelOf(segmentBuf.at(n));
        tekening.line(from.x, from.y, to.x, to.y, rgb(0, 0, 0));
        tekening.drawStyle = keptStyle;
    }
}

} // namespace

void markSegmentPoint(int16_t i) {
    const store::Row p = segmentBuf.at(i);
    drawPointCross(p.x, p.y, white);
}

void traceSegment(int16_t& colourCode) {
    selectDrawColour(colourCode);
    switch (store::curType) {
    case -2:
        tracePolyline();
        break;
    case -1:
        traceSmoothCurve();
        break;
    case -3:
        traceArcOrBezier(colourCode);
        break;
    case -4:
        traceMultiArc(colourCode);
        break;
    case store::textBlockCode:
        traceTextBlock(colourCode);
        // Returns past the marks: a text block's rows hold box and layout values, not the points
        // of a line.
        return;
    default:
        reportUnknownCode();
        break;
    }
    drawWireFrameMarks();
}

} // namespace render
