#include "render/materialframe.h"

#include "platform/canvas.h"
#include "platform/canvaspixel.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/plottervalues.h"
#include "render/figuredrawing.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

using platform::rgb;

constexpr int16_t plateOutlineCode = 66;
constexpr int16_t frameLineCode = 77;

// Segment points are whole 16-bit canvas pixels.
void putPoint(int i, double x, double y) {
    store::segmentBuf[i] = store::Row{static_cast<float>(vb::CInt(x)), static_cast<float>(vb::CInt(y))};
}

// An outline or mark point as a whole canvas pixel. Where 16 bits cannot hold it (a large plate
// zoomed in, or grown by far-off points, or a mark wider than 32767 pixels) it keeps its own pixel, or lies pulled in where it still lies
// off the canvas, so that the plate is painted as far as it shows; within 16 bits the pixel is
// the one putPoint gives. A point that is not a number still raises.
void putOutlinePoint(int i, double x, double y) {
    const auto pixel = [](double v) {
        return static_cast<float>(std::isfinite(v) ? platform::canvasPixel(v) : vb::CInt(v));
    };
    store::segmentBuf[i] = store::Row{pixel(x), pixel(y)};
}

void drawFrameSegment(int16_t type, int16_t count) {
    store::curType = type;
    store::curCount = count;
    int16_t code = frameLineCode;
    drawBufferedSegment(code);
}

// A whole circle of diameter d whose top (d > 0) or bottom (d < 0) point is (x, y).
void drawMark(double x, double y, double d) {
    putOutlinePoint(0, x, y);
    putOutlinePoint(1, x, y + d);
    putOutlinePoint(2, x, y);
    drawFrameSegment(-3, 2);
}

void drawFrameLine(double x1, double y1, double x2, double y2) {
    putPoint(0, x1, y1);
    putPoint(1, x2, y2);
    drawFrameSegment(-2, 1);
}

} // namespace

void computeMaterialFrame(float& left, float& bottom, float& top) {
    const double W = canvasWidth, H = canvasHeight;
    try {
        store::curRow = 1;
        store::loadCurrentSegment();
        const double X = store::segmentBuf[0].x, Y = store::segmentBuf[0].y;
        if (store::unitCm == 0.0f || plot::plotterResolution == 0)
            platform::raiseError(platform::errDivisionByZero);
        const double pixelsPerCm = static_cast<double>(zoom) / store::unitCm;
        const double pitch = 4.0 * pixelsPerCm;
        const double band = static_cast<double>(plot::panelSizeY) / plot::plotterResolution * pixelsPerCm;
        const double d = 0.8 * pixelsPerCm;

        // Marks every 4 cm just outside both long edges of the band.
        for (int k = 0; k <= 600; ++k) {
            const double mx = X + k * pitch;
            if (mx > W) break;
            if (mx < 0.0) continue;
            if (Y > 0.0 && Y < H) drawMark(mx, Y + 4.0, d);
            const double t = Y - 4.0 - band;
            if (t > 0.0 && t < H) drawMark(mx, t, -d);
        }

        // Border lines.
        const double l = std::clamp(X - d, 0.0, W);
        left = static_cast<float>(l);
        double b = Y + 8.0 + d;
        if (b > 0.0 && b < H)
            drawFrameLine(l, b, W, b);
        else
            b = std::clamp(b, 0.0, H);
        bottom = static_cast<float>(b);
        double t = Y - band - 8.0 - d;
        if (t > 0.0 && t < H)
            drawFrameLine(l, t, W, t);
        else
            t = std::clamp(t, 0.0, H);
        top = static_cast<float>(t);
        drawFrameLine(l, b, l, t);

        // The band of the cutting width, its lower edge on the plate's bottom edge.
        const int32_t yB = vb::CLng(std::clamp(Y, 0.0, H));
        const int32_t yT = vb::CLng(std::clamp(Y - band, 0.0, H));
        platform::Canvas& c = platform::tekening;
        const int16_t style = c.drawStyle;
        c.drawStyle = platform::drawStyleSolid;
        c.penColour = rgb(200, 220, 200);
        const int32_t x1 = vb::CLng(l), x2 = vb::CLng(W);
        for (int32_t y = yT; y <= yB; ++y)
            c.line(x1, y, x2, y);
        c.drawStyle = style;
    } catch (const platform::RuntimeError&) {
        // The bounds found so far stand; the background is a picture, not data.
    }
}

void drawMaterialFrame() {
    platform::Canvas& c = platform::tekening;
    const int16_t savedView = viewMode;
    const int16_t savedMode = c.drawMode;
    const int16_t savedFill = c.fillStyle;
    viewMode = 0;
    c.drawMode = platform::drawModeCopyPen;
    try {
        float left = 0.0f, bottom = 0.0f, top = 0.0f;
        computeMaterialFrame(left, bottom, top);
        const int32_t W = canvasWidth, H = canvasHeight;
        const int32_t l = vb::CLng(left), b = vb::CLng(bottom), t = vb::CLng(top);

        // Light grey outside the border rectangle. Filled boxes cover both their corners, so
        // each stops one pixel short of the border line it meets, which stays visible.
        c.penColour = rgb(220, 220, 220);
        if (t > 0) c.filledBox(0, t - 1, W, 0);
        if (b < H - 1) c.filledBox(0, b + 1, W, H);
        if (l > 0) c.filledBox(l - 1, b, 0, t);

        // The plate outline three pixels outward, and the plate in white within it.
        store::curRow = 1;
        store::loadCurrentSegment();
        constexpr int dx[5] = {-3, 3, 3, -3, -3}, dy[5] = {3, 3, -3, -3, 3};
        for (int i = 0; i <= 4; ++i)
            putOutlinePoint(i, static_cast<double>(store::segmentBuf[i].x) + dx[i],
                            static_cast<double>(store::segmentBuf[i].y) + dy[i]);
        int16_t code = plateOutlineCode;
        drawBufferedSegment(code);
        // The box lies within the outline where the outline is on the canvas.
        const double ol = store::segmentBuf[0].x, ob = store::segmentBuf[0].y;
        const double orr = store::segmentBuf[2].x, ot = store::segmentBuf[3].y;
        const int32_t pl = ol < 0.0 ? 0 : vb::CLng(ol) + 1;
        const int32_t pb = ob > H ? H : vb::CLng(ob) - 1;
        const int32_t pr = orr > W ? W : vb::CLng(orr) - 1;
        const int32_t pt = ot < 0.0 ? 0 : vb::CLng(ot) + 1;
        c.penColour = rgb(255, 255, 255);
        c.filledBox(pl, pb, pr, pt);
        c.refresh();
    } catch (const platform::RuntimeError&) {
        // As above: a background that cannot be painted at this view is left as far as it got.
    }
    viewMode = savedView;
    c.drawMode = savedMode;
    c.fillStyle = savedFill;
}

} // namespace render
