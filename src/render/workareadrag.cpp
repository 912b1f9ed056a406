#include "render/workareadrag.h"
#include "render/workareafit.h"
#include "render/extentsmeasure.h"

#include "shared/mainwindowstate.h"
#include "render/rubberband.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/plottervalues.h"
#include "render/redraw.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

using platform::rgb;

constexpr int32_t white = rgb(255, 255, 255);
constexpr int32_t surroundGrey = rgb(220, 220, 220);
constexpr int32_t bandGreen = rgb(200, 220, 200);
constexpr int16_t eraseCode = -1, highlightCode = 1, frameLineCode = 77;
// The plate's lower-left corner may lie this far from the origin before the drawing is moved.
constexpr float cornerTolerance = 0.3f;
constexpr float plateCorner = 0.1f;

struct Plate {
    float left, bottom, right, top;
};

void drawPlateOutline(int16_t code) {
    store::curRow = 1;
    store::loadCurrentSegment();
    drawBufferedSegment(code);
}

void drawWindowOutline(const commands::WindowRect& r) {
    platform::tekening.box(vb::CLng(r.x1), vb::CLng(r.y1), vb::CLng(r.x2), vb::CLng(r.y2), white);
}

// One-pixel lines in the colour, one for every canvas row (alongRows) or column from `from` to
// `to` in steps of 1, each from a to b across; returns how many lines that is (0 when from is
// the greater). Lines that lie wholly off the canvas are counted but not drawn.
int64_t paintStrip(bool alongRows, double from, double to, double a, double b, int32_t colour) {
    if (!(from <= to)) return 0;
    const double lines = std::floor(to - from) + 1.0;
    platform::Canvas& c = platform::tekening;
    const double size = alongRows ? c.height() : c.width();
    const double first = std::max(0.0, std::ceil(-1.0 - from));
    const double last = std::min(lines - 1.0, std::floor(size - from));
    const int32_t pa = vb::CLng(a), pb = vb::CLng(b);
    for (double i = first; i <= last; i += 1.0) {
        const int32_t p = vb::CLng(from + i);
        if (alongRows)
            c.line(pa, p, pb, p, colour);
        else
            c.line(p, pa, p, pb, colour);
    }
    return static_cast<int64_t>(lines);
}

double whole(double v) {
    return vb::CLng(v);
}

// Repaints what the change of the top and right edges touched, from the old plate to the new
// one (canvas pixels), and draws the new outline.
void patchCanvas(const Plate& o, const Plate& n) {
    paintStrip(true, n.top - 3.0, o.top, o.left - 3.0, n.right + 3.0, white);
    paintStrip(false, o.right, n.right + 3.0, o.bottom, n.top - 3.0, white);
    paintStrip(true, whole(o.top - 4.0), whole(n.top - 3.0), o.left - 4.0, n.right + 4.0, surroundGrey);
    paintStrip(false, whole(n.right + 3.0), whole(o.right + 4.0), o.bottom, o.top - 4.0, surroundGrey);

    // The band over the cutting width and its marks; a plotter without a resolution has no
    // cutting width, and the redraw's material frame draws no band for it either.
    if (plot::plotterResolution > 0) {
        const double perCm = static_cast<double>(zoom) / store::unitCm;
        const double cut = static_cast<double>(plot::panelSizeY) / plot::plotterResolution * perCm;
        const double k = 0.8 * perCm, q = 4.0 * perCm;
        const double bandTop = o.bottom - 7.0 - k - cut, rollEdge = o.bottom - cut;
        const double e = std::max(n.right + 4.0, o.right + 5.0);
        const int64_t bandLines =
            paintStrip(true, whole(bandTop), whole(n.top - 3.0), o.left - 4.0, e, white);
        paintStrip(true, whole(rollEdge), whole(n.top - 3.0), o.left - 4.0, n.right + 4.0, bandGreen);
        paintStrip(false, whole(n.right + 3.0), whole(o.right + 4.0), o.bottom, whole(rollEdge) - 1.0, bandGreen);
        paintStrip(false, whole(n.right + 3.0), whole(o.right + 4.0), bandTop, whole(rollEdge) - 1.0, white);
        if (static_cast<double>(bandLines) > k + 2.0) {
            const double cy = n.bottom - 4.0 - cut;
            for (int j = 0; j <= 600; ++j) {
                const double cx = n.left + q * j;
                if (cx > e) break;
                if (cx < 0.0 || !(cy > 0.0 && cy < canvasHeight)) continue;
                const auto x = static_cast<float>(whole(cx)), y = static_cast<float>(whole(cy));
                store::segmentBuf[0] = {x, y};
                store::segmentBuf[1] = {x, static_cast<float>(whole(cy - k))};
                store::segmentBuf[2] = {x, y};
                store::curType = -3;
                store::curCount = 2;
                int16_t code = frameLineCode;
                drawBufferedSegment(code);
            }
        }
    }
    drawPlateOutline(highlightCode);
}

} // namespace

void dragWorkAreaCorner(int16_t& code) {
    commands::WindowRect& r = commands::windowRect;
    store::curRow = 1;
    store::loadCurrentSegment();
    r = {store::segmentBuf[0].x, store::segmentBuf[0].y, store::segmentBuf[1].x, store::segmentBuf[2].y};
    const Plate old{r.x1, r.y1, r.x2, r.y2};

    const bool framed = edit::selektet > 0;
    if (framed) edit::drawSelectionFrame(0);
    commands::rubberBandRect(code);
    if (code == 0) {
        if (framed) edit::drawSelectionFrame(0);
        return;
    }

    // The dragged rectangle shows while the drawing is measured.
    platform::Canvas& c = platform::tekening;
    const int16_t keptStyle = c.drawStyle, keptMode = c.drawMode;
    c.drawStyle = platform::drawStyleDot;
    c.drawMode = platform::drawModeXorPen;
    drawWindowOutline(r);
    store::measureAllExtents();
    commands::tekeningPointer = commands::CanvasPointer::arrow;
    drawWindowOutline(r);
    c.drawStyle = keptStyle;
    c.drawMode = keptMode;

    if (store::extentsEmpty()) {
        store::extMinX = store::extMinY = plateCorner;
        store::extMaxX = store::extMaxY = 100.0f;
    }
    if (store::unitCm == 0.0f) platform::raiseError(platform::errDivisionByZero);
    const float m = store::workAreaMargin / store::unitCm;
    float left = (r.x1 - offX) / zoom, right = (r.x2 - offX) / zoom;
    float bottom = (offY - r.y1) / zoom, top = (offY - r.y2) / zoom;
    left = std::min(left, store::extMinX - m + plateCorner);
    right = std::max(right, store::extMaxX + m);
    bottom = std::min(bottom, store::extMinY - m + plateCorner);
    top = std::max(top, store::extMaxY + m);
    r = {zoom * left + offX, offY - zoom * bottom, zoom * right + offX, offY - zoom * top};
    const Plate fresh{r.x1, r.y1, r.x2, r.y2};

    // The old outline goes, the rows take the new plate.
    const int16_t keptView = viewMode;
    viewMode = 0;
    c.drawMode = platform::drawModeCopyPen;
    drawPlateOutline(eraseCode);
    store::checkRowRange(2, 6);
    store::drawingRows[2] = {left, bottom};
    store::drawingRows[3] = {right, bottom};
    store::drawingRows[4] = {right, top};
    store::drawingRows[5] = {left, top};
    store::drawingRows[6] = {left, bottom};
    viewMode = keptView;
    c.drawMode = keptMode;

    if (std::fabs(left) > cornerTolerance || std::fabs(bottom) > cornerTolerance) {
        edit::selektet = 0;
        edit::aantalfiguren = 0;
        edit::tekstgeselekteerd = 0;
        r.x1 = left - plateCorner;
        r.y1 = bottom - plateCorner;
        store::shiftDrawing(0);
        redrawCanvas();
    } else {
        viewMode = 0;
        c.drawMode = platform::drawModeCopyPen;
        patchCanvas(old, fresh);
        viewMode = keptView;
        c.drawMode = keptMode;
        if (edit::selektet > 0) edit::drawSelectionFrame(0);
    }
    store::workAreaLength = store::drawingRows[3].x;
    store::workAreaWidth = store::drawingRows[5].y;
}

} // namespace render
