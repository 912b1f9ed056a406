/*
 * Draws drag previews, two-colour boxes and white erasures directly on the shared canvas. A
 * preview curve is built by writing its points, type and count into the segment store and handing
 * them to drawBufferedSegment, one call per arc or quarter. Erasing goes row by row through
 * gdiPointBuffer. Both buffers are shared, so a call here overwrites what they held.
 */
#include "render/canvastools.h"

#include "shared/smallhelpers.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/canvasbatches.h"
#include "render/pens.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace render {

namespace {

using platform::rgb;

constexpr int16_t previewCurveCode = -7;
constexpr int32_t white = rgb(255, 255, 255);
constexpr int32_t eraseEdgeInset = 5;

// Puts the points into their slots of segmentBuf and draws the -3 segment of count + 1 points.
void drawPreviewCurve(int16_t count, std::initializer_list<std::pair<int, store::Row>> points) {
    // Slots missing from the list keep their earlier contents, which drawBezierEllipse relies on
    // for slot 2.
    for (const auto& [slot, p] : points)
        store::segmentBuf[slot] = p;
    store::curType = -3;
    store::curCount = count;
    int16_t code = previewCurveCode;
    drawBufferedSegment(code);
}

float sign(float v) {
    return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f;
}

// Corners ordered so that y1 is the lower canvas edge (y1 >= y2) and x1 the left one.
void orderCorners(float& x1, float& y1, float& x2, float& y2) {
    if (y1 < y2) std::swap(y1, y2);
    if (x1 > x2) std::swap(x1, x2);
}

// The circle through the top and bottom middle points, or the ellipse as two half-ellipse arcs.
void drawArcEllipse(float x1, float y1, float x2, float y2) {
    const float w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
    // Equal sides give a circle: the first and last points coincide and the second lies opposite.
    // A box from (0, 0) to (40, 40) passes (20, 0), (20, 40) and (20, 0).
    if (h == w) {
        const float cx = (x1 + x2) / 2.0f;
        drawPreviewCurve(2, {{0, {cx, y1}}, {1, {cx, y2}}, {2, {cx, y1}}});
        return;
    }
    orderCorners(x1, y1, x2, y2);
    const float cx = (x1 + x2) / 2.0f, cy = (y1 + y2) / 2.0f;
    // With the corners ordered, the sign is 1, or 0 for a box without width. A box 100 wide and 60
    // high gives d = -40, which puts slot 1 of each arc 20 inside its side edge; a tall box does
    // the same from top and bottom.
    const float d = (h - w) * sign(x2 - x1);
    const auto arc = [](store::Row p0, store::Row p1, store::Row p2, store::Row p3) {
        drawPreviewCurve(3, {{0, p0}, {1, p1}, {2, p2}, {3, p3}});
    };
    if (w > h) {
        arc({cx, y1}, {x2 + d / 2.0f, cy}, {x2, cy}, {cx, y2});
        arc({cx, y2}, {x1 - d / 2.0f, cy}, {x1, cy}, {cx, y1});
    } else {
        arc({x1, cy}, {cx, y1 - d / 2.0f}, {cx, y1}, {x2, cy});
        arc({x2, cy}, {cx, y2 + d / 2.0f}, {cx, y2}, {x1, cy});
    }
}

// The ellipse as four Bezier quarters; the middle point does not shape a quarter and is set once.
void drawBezierEllipse(float x1, float y1, float x2, float y2) {
    orderCorners(x1, y1, x2, y2);
    const float cx = (x1 + x2) / 2.0f, cy = (y1 + y2) / 2.0f;
    const bool flat = x2 - x1 == 0.0f;
    // A width of 100 gives an offset of 28 from the centre. Without width both offsets are zero,
    // so the control points fall on the quarters' ends.
    const float hx = flat ? 0.0f : 0.56f * (x2 - x1) / 2.0f;
    const float hy = flat ? 0.0f : 0.56f * std::fabs(y2 - y1) / 2.0f;
    store::segmentBuf[2] = {x1, cy};
    const auto quarter = [](store::Row p0, store::Row p1, store::Row p3, store::Row p4) {
        drawPreviewCurve(4, {{0, p0}, {1, p1}, {3, p3}, {4, p4}});
    };
    // Each quarter starts where the previous one ended: bottom to left, left to top, top to right,
    // right to bottom.
    quarter({cx, y1}, {cx - hx, y1}, {x1, cy + hy}, {x1, cy});
    quarter({x1, cy}, {x1, cy - hy}, {cx - hx, y2}, {cx, y2});
    quarter({cx, y2}, {cx + hx, y2}, {x2, cy - hy}, {x2, cy});
    quarter({x2, cy}, {x2, cy + hy}, {cx + hx, y1}, {cx, y1});
}

struct BoxColours {
    int32_t outline;
    int32_t fill;
};

// Code 77 is the one case whose outline and fill differ. Negative codes without a case of their
// own take the canvas background, other unlisted codes the window text colour.
BoxColours boxColours(int16_t code) {
    switch (code) {
    case 1:
        return {rgb(0, 0, 255), rgb(0, 0, 255)};
    case 7:
        return {rgb(0, 0, 0), rgb(0, 0, 0)};
    case 10:
        return {rgb(0, 0, 180), rgb(0, 0, 180)};
    case 15:
        return {white, white};
    case 18:
        return {rgb(225, 225, 255), rgb(225, 225, 255)};
    case 77:
        return {rgb(124, 124, 124), windowTextColour};
    default:
        if (code < 0) return {commands::canvasBackColour, commands::canvasBackColour};
        return {windowTextColour, windowTextColour};
    }
}

} // namespace

void drawShapeDragPreview(int16_t mode, float x1, float y1, float x2, float y2, int16_t kind) {
    // Other modes return before the colour call, so they leave the pen state as it was.
    if (mode != 1 && mode != 2 && mode != 4) return;
    penColourForKind(kind);
    platform::tekening.box(vb::CLng(x1), vb::CLng(y1), vb::CLng(x2), vb::CLng(y2), kindColour);
    if (mode == 2) drawArcEllipse(x1, y1, x2, y2);
    if (mode == 4) drawBezierEllipse(x1, y1, x2, y2);
}

void drawTwoColourRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t outerCode, int16_t innerCode) {
    platform::Canvas& c = platform::tekening;
    c.box(x1, y1, x2, y2, boxColours(outerCode).outline);
    // The inset of one pixel keeps the fill off the outline just drawn.
    c.filledBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, boxColours(innerCode).fill);
}

void eraseRectangleBetween(float x1, float x2, float y1, float y2) {
    // The larger drawing y is the upper canvas edge.
    worldToScreen(x1, y1);
    worldToScreen(x2, y2);
    eraseScreenRect(x1, x2, y2, y1);
}

void eraseScreenRect(float x1, float x2, float y1, float y2) {
    platform::Canvas& c = platform::tekening;
    const int32_t keptColour = c.penColour;
    const int16_t keptMode = c.drawMode;
    // Copy mode makes the white replace what is there, whatever drawing mode the caller had set.
    c.drawMode = platform::drawModeCopyPen;
    c.penColour = white;
    x1 = std::max(x1, 0.0f);
    y1 = std::max(y1, 0.0f);
    // On a canvas 800 wide, x2 stops at 795 and each row's polyline ends at 796.
    x2 = std::min(x2, static_cast<float>(canvasWidth - eraseEdgeInset));
    y2 = std::min(y2, static_cast<float>(canvasHeight - eraseEdgeInset));
    const int32_t left = vb::CLng(x1), right = vb::CLng(x2 + 1.0f);
    const int32_t last = vb::CLng(y2);
    // When clamping leaves y1 below y2 on the canvas no row is drawn, but the pen is still put
    // back and the canvas refreshed.
    for (int32_t y = vb::CLng(y1); y <= last; ++y) {
        gdiPointBuffer[0] = {left, y};
        gdiPointBuffer[1] = {right, y};
        drawPolylineBuffer(2);
    }
    c.penColour = keptColour;
    c.drawMode = keptMode;
    c.refresh();
}

} // namespace render
