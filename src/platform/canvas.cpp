#include "platform/canvas.h"

#include "platform/canvaswidget.h"
#include "platform/runtimeerror.h"
#include "platform/textcodec.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

Canvas tekening(640, 480);

void resetCanvas() {
    tekening.reset(640, 480);
}

namespace {

// Long colour (0x00BBGGRR) to the picture's pixel (0xFFRRGGBB) and back.
uint32_t toPixel(int32_t colour) {
    const auto c = static_cast<uint32_t>(colour);
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
int32_t fromPixel(uint32_t p) {
    return static_cast<int32_t>(((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16));
}

// The picture's bits for one drawing call.
struct Surface {
    uint32_t* bits;
    int64_t w, h, stride; // stride in pixels
    bool empty() const { return w <= 0 || h <= 0; }
};

Surface surfaceOf(QImage& image, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return {nullptr, 0, 0, 0};
    return {reinterpret_cast<uint32_t*>(image.bits()), w, h, image.bytesPerLine() / 4};
}

// The raster operations on the colour bits; the alpha byte stays 0xFF.
struct CopyOp {
    uint32_t pen;
    uint32_t operator()(uint32_t) const { return pen; }
};
struct XorOp {
    uint32_t rgbBits;
    uint32_t operator()(uint32_t d) const { return d ^ rgbBits; }
};
struct MergeNotOp {
    uint32_t notPen;
    uint32_t operator()(uint32_t d) const { return d | notPen; }
};
// Mode m as a truth table: bit (2 * pen + dest) of m - 1 is the result bit.
struct GenericOp {
    uint32_t pen;
    int table;
    uint32_t operator()(uint32_t d) const {
        uint32_t r = 0;
        if (table & 1) r |= ~pen & ~d;
        if (table & 2) r |= ~pen & d;
        if (table & 4) r |= pen & ~d;
        if (table & 8) r |= pen & d;
        return r | 0xFF000000u;
    }
};
struct NopOp {
    uint32_t operator()(uint32_t d) const { return d; }
};

template <class F> void withOp(int16_t mode, uint32_t pen, F&& f) {
    switch (mode) {
    case drawModeCopyPen:
        f(CopyOp{pen});
        break;
    case drawModeXorPen:
        f(XorOp{pen & 0x00FFFFFFu});
        break;
    case drawModeMergeNotPen:
        f(MergeNotOp{~pen & 0x00FFFFFFu});
        break;
    default:
        if (mode >= 1 && mode <= 16)
            f(GenericOp{pen, mode - 1});
        else
            f(NopOp{});
        break;
    }
}

struct Pattern {
    uint32_t mask; // bit k: pixel k of the pattern is painted
    int64_t length;
    bool solid() const { return length == 0; }
};

Pattern patternOf(int16_t style) {
    switch (style) {
    case drawStyleDash:
        return {0x3FFFFu, 24}; // 18 on, 6 off
    case drawStyleDot:
        return {0x7u, 6}; // 3 on, 3 off
    case drawStyleDashDot:
        return {0x1FFu | (0x7u << 15), 24}; // 9 on, 6 off, 3 on, 6 off
    default:
        return {0, 0};
    }
}

// n / d rounded up, d > 0; kept well inside 64 bits.
template <class Wide> int64_t ceilDiv(Wide n, Wide d) {
    Wide q = n / d;
    if (n % d != 0 && n > 0) ++q;
    return static_cast<int64_t>(std::clamp<Wide>(q, INT64_MIN / 4, INT64_MAX / 4));
}

// Where a clipped line starts and how far it runs: steps iLo..iHi, the minor offset of step iLo
// and the remainder of its error term.
struct LineSteps {
    int64_t iLo, iHi, off, r;
};

// The steps of the line (a pixels along the major axis, b along the minor, from (maj0, min0) in
// the directions sMaj, sMin) whose pixels lie on the picture, in the arithmetic Wide: 64 bits
// hold every product while coordinates and lengths stay below 2^30, beyond that 128 bits do.
template <class Wide>
bool clipSteps(int64_t a, int64_t b, int64_t maj0, int64_t min0, int64_t sMaj, int64_t sMin, int64_t majSize,
               int64_t minSize, LineSteps& st) {
    // Steps i whose major coordinate lies on the picture.
    int64_t iLo = 0, iHi = a - 1;
    if (sMaj > 0) {
        iLo = std::max(iLo, -maj0);
        iHi = std::min(iHi, majSize - 1 - maj0);
    } else {
        iLo = std::max(iLo, maj0 - (majSize - 1));
        iHi = std::min(iHi, maj0);
    }
    if (iLo > iHi) return false;
    // The minor offset of step i is floor((2ib + a) / 2a); keep the steps whose offset lands on
    // the picture (the offset never falls as i grows).
    const int64_t oLo = sMin > 0 ? -min0 : min0 - (minSize - 1);
    const int64_t oHi = sMin > 0 ? minSize - 1 - min0 : min0;
    if (b == 0) {
        if (oLo > 0 || oHi < 0) return false;
    } else {
        const Wide twoA = 2 * static_cast<Wide>(a), twoB = 2 * static_cast<Wide>(b);
        iLo = std::max(iLo, ceilDiv<Wide>(twoA * oLo - a, twoB));
        iHi = std::min(iHi, ceilDiv<Wide>(twoA * (static_cast<Wide>(oHi) + 1) - a, twoB) - 1);
        if (iLo > iHi) return false;
    }
    const Wide num = 2 * static_cast<Wide>(iLo) * b + a;
    st = {iLo, iHi, static_cast<int64_t>(num / (2 * static_cast<Wide>(a))),
          static_cast<int64_t>(num % (2 * static_cast<Wide>(a)))};
    return true;
}

// The line from (x0, y0) towards (x1, y1) without its end pixel, clipped to the surface without
// changing which pixels it covers. phase counts the pattern's pixels and runs on past the line.
template <class Op>
void rasterLine(const Surface& s, int64_t x0, int64_t y0, int64_t x1, int64_t y1, Op op, const Pattern& pat,
                int64_t& phase) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t a = xMajor ? adx : ady; // pixels of the line
    const int64_t b = xMajor ? ady : adx;
    if (a == 0) return;
    const int64_t startPhase = phase;
    phase += a;
    if (s.empty()) return;
    const int64_t sMaj = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t sMin = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    const int64_t maj0 = xMajor ? x0 : y0, min0 = xMajor ? y0 : x0;

    LineSteps st{0, a - 1, 0, a};
    // Both ends on the picture: so is every pixel between them, and nothing needs clipping (most
    // of a drawing's lines are short and lie on the canvas).
    const bool inside = static_cast<uint64_t>(x0) < static_cast<uint64_t>(s.w) &&
                        static_cast<uint64_t>(x1) < static_cast<uint64_t>(s.w) &&
                        static_cast<uint64_t>(y0) < static_cast<uint64_t>(s.h) &&
                        static_cast<uint64_t>(y1) < static_cast<uint64_t>(s.h);
    if (!inside) {
        const int64_t majSize = xMajor ? s.w : s.h, minSize = xMajor ? s.h : s.w;
        constexpr int64_t narrow = int64_t{1} << 30;
        const bool fits = a < narrow && maj0 < narrow && maj0 > -narrow && min0 < narrow && min0 > -narrow &&
                          majSize < narrow && minSize < narrow;
        if (!(fits ? clipSteps<int64_t>(a, b, maj0, min0, sMaj, sMin, majSize, minSize, st)
                   : clipSteps<__int128>(a, b, maj0, min0, sMaj, sMin, majSize, minSize, st)))
            return;
    }

    const int64_t twoA = 2 * a, twoB = 2 * b;
    int64_t r = st.r;
    const int64_t maj = maj0 + sMaj * st.iLo, mn = min0 + sMin * st.off;
    const int64_t x = xMajor ? maj : mn, y = xMajor ? mn : maj;
    int64_t idx = y * s.stride + x;
    uint32_t* bits = s.bits;
    const int64_t stepMaj = xMajor ? sMaj : sMaj * s.stride;
    const int64_t stepMin = xMajor ? sMin * s.stride : sMin;
    if (pat.solid() && b == 0) {
        // Along a row or a column: no error term. A row runs left to right over its pixels, so
        // the compiler can write it several pixels at a time.
        const int64_t count = st.iHi - st.iLo + 1;
        if (stepMaj == 1 || stepMaj == -1) {
            uint32_t* row = bits + (stepMaj == 1 ? idx : idx - count + 1);
            for (int64_t i = 0; i < count; ++i)
                row[i] = op(row[i]);
        } else {
            for (int64_t i = 0; i < count; ++i, idx += stepMaj)
                bits[idx] = op(bits[idx]);
        }
    } else if (pat.solid()) {
        for (int64_t i = st.iLo; i <= st.iHi; ++i) {
            bits[idx] = op(bits[idx]);
            idx += stepMaj;
            r += twoB;
            if (r >= twoA) {
                r -= twoA;
                idx += stepMin;
            }
        }
    } else {
        int64_t k = (startPhase + st.iLo) % pat.length;
        for (int64_t i = st.iLo; i <= st.iHi; ++i) {
            if ((pat.mask >> k) & 1u) bits[idx] = op(bits[idx]);
            if (++k == pat.length) k = 0;
            idx += stepMaj;
            r += twoB;
            if (r >= twoA) {
                r -= twoA;
                idx += stepMin;
            }
        }
    }
}

// A solid polyline whose points all lie on the picture: every pixel of it does too, so its lines
// need no clipping and take the steps rasterLine takes for a line within the picture, without
// its set-up for clipping: most polylines are a curve's short chords, a pixel or two each.
template <class Op> void rasterPolylineOnPicture(const Surface& s, std::span<const CanvasPoint> points, Op op) {
    uint32_t* const bits = s.bits;
    for (size_t k = 1; k < points.size(); ++k) {
        const int64_t x0 = points[k - 1].x, y0 = points[k - 1].y;
        stepLinePixels(bits + (y0 * s.stride + x0), points[k].x - x0, points[k].y - y0, s.stride, op);
    }
}

// Pixels xl..xr of row y (inclusive), clipped.
template <class Op> void rasterSpan(const Surface& s, int64_t y, int64_t xl, int64_t xr, Op op) {
    if (s.empty() || y < 0 || y >= s.h) return;
    xl = std::max<int64_t>(xl, 0);
    xr = std::min<int64_t>(xr, s.w - 1);
    uint32_t* row = s.bits + y * s.stride;
    for (int64_t x = xl; x <= xr; ++x)
        row[x] = op(row[x]);
}

template <class Op> void rasterPixel(const Surface& s, int64_t x, int64_t y, Op op) {
    if (s.empty() || x < 0 || y < 0 || x >= s.w || y >= s.h) return;
    uint32_t& p = s.bits[y * s.stride + x];
    p = op(p);
}

int64_t isqrt(int64_t v) {
    if (v < 0) return -1;
    auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

} // namespace

Canvas::Canvas(int32_t width, int32_t height) : image_(std::make_unique<QImage>()) {
    reset(width, height);
}

Canvas::Canvas(const Canvas& other)
    : penColour(other.penColour), backColour(other.backColour), fillColour(other.fillColour),
      fillStyle(other.fillStyle), drawMode(other.drawMode), drawStyle(other.drawStyle),
      currentX(other.currentX), currentY(other.currentY),
      image_(std::make_unique<QImage>(other.image_->copy())), width_(other.width_), height_(other.height_) {}

Canvas& Canvas::operator=(const Canvas& other) {
    if (this == &other) return *this;
    *image_ = other.image_->copy();
    width_ = other.width_;
    height_ = other.height_;
    penColour = other.penColour;
    backColour = other.backColour;
    fillColour = other.fillColour;
    fillStyle = other.fillStyle;
    drawMode = other.drawMode;
    drawStyle = other.drawStyle;
    currentX = other.currentX;
    currentY = other.currentY;
    return *this;
}

Canvas::~Canvas() {
    if (widget_) widget_->forgetCanvas();
}

void Canvas::reset(int32_t width, int32_t height) {
    penColour = 0;
    backColour = 0xFFFFFF;
    fillColour = 0;
    fillStyle = fillStyleTransparent;
    drawMode = drawModeCopyPen;
    drawStyle = drawStyleSolid;
    currentX = currentY = 0;
    refreshCount = 0;
    polyPolylineCalls = 0;
    polyPolylinePoints = 0;
    lastPolyPolylinePoints = 0;
    lineLog = nullptr;
    printedTexts.clear();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    *image_ = QImage(width_, height_, QImage::Format_RGB32);
    image_->fill(toPixel(backColour));
}

void Canvas::takePicture(const QImage& picture) {
    reset(0, 0);
    *image_ = picture.convertToFormat(QImage::Format_RGB32);
    width_ = image_->width();
    height_ = image_->height();
}

void Canvas::resize(int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    QImage grown(width, height, QImage::Format_RGB32);
    grown.fill(toPixel(backColour));
    const int32_t w = std::min(width, width_), h = std::min(height, height_);
    // An empty picture has no lines to copy from or to.
    for (int32_t y = 0; w > 0 && y < h; ++y)
        std::memcpy(grown.scanLine(y), image_->constScanLine(y), static_cast<size_t>(w) * 4);
    *image_ = std::move(grown);
    width_ = width;
    height_ = height;
}

void Canvas::clear() {
    // Plain stores: the picture stays in the cache for what is drawn on it next (a fill that
    // streams past the cache would leave every later dot and line to wait for memory).
    const Surface s = surfaceOf(*image_, width_, height_);
    if (!s.empty()) {
        const uint32_t back = toPixel(backColour);
        for (int64_t y = 0; y < s.h; ++y)
            std::fill_n(s.bits + y * s.stride, s.w, back);
    }
    currentX = currentY = 0;
}

void Canvas::pset(int32_t x, int32_t y) {
    pset(x, y, penColour);
}

void Canvas::pset(int32_t x, int32_t y, int32_t colour) {
    const Surface s = surfaceOf(*image_, width_, height_);
    withOp(drawMode, toPixel(colour), [&](auto op) { rasterPixel(s, x, y, op); });
    currentX = x;
    currentY = y;
}

void Canvas::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    line(x1, y1, x2, y2, penColour);
}

void Canvas::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    const CanvasPoint pts[2] = {{x1, y1}, {x2, y2}};
    // Previews at a small scale draw many lines of no length or of one step: the first has no
    // pixel (the picture's bits are not needed), the second only its start pixel, which every
    // pen pattern paints.
    const int64_t adx = std::abs(int64_t{x2} - x1), ady = std::abs(int64_t{y2} - y1);
    if (adx <= 1 && ady <= 1) {
        if (lineLog) lineLog->emplace_back(std::begin(pts), std::end(pts));
        if (adx != 0 || ady != 0) {
            const Surface s = surfaceOf(*image_, width_, height_);
            withOp(drawMode, toPixel(colour), [&](auto op) { rasterPixel(s, x1, y1, op); });
        }
    } else {
        drawSegments(pts, toPixel(colour));
    }
    currentX = x2;
    currentY = y2;
}

int32_t Canvas::printText(int32_t x, int32_t y, const std::string& text) {
    printedTexts.push_back({x, y, text});
    QPainter painter(image_.get());
    const QFontMetrics metrics(painter.font());
    painter.setPen(QColor::fromRgb(toPixel(penColour)));
    painter.drawText(x, y + metrics.ascent(), toQString(text));
    return metrics.height();
}

void Canvas::moveTo(int32_t x, int32_t y) {
    currentX = x;
    currentY = y;
}

void Canvas::lineTo(int32_t x, int32_t y) {
    lineTo(x, y, penColour);
}

void Canvas::lineTo(int32_t x, int32_t y, int32_t colour) {
    line(currentX, currentY, x, y, colour);
}

void Canvas::polyline(std::span<const CanvasPoint> points) {
    if (points.size() >= 2) drawSegments(points, toPixel(penColour));
}

void Canvas::drawSegments(std::span<const CanvasPoint> points, uint32_t pen) {
    if (lineLog) lineLog->emplace_back(points.begin(), points.end());
    const Surface s = surfaceOf(*image_, width_, height_);
    const Pattern pat = patternOf(drawStyle);
    bool onPicture = pat.solid() && !s.empty();
    for (size_t i = 0; onPicture && i < points.size(); ++i)
        onPicture = static_cast<uint32_t>(points[i].x) < static_cast<uint64_t>(s.w) &&
                    static_cast<uint32_t>(points[i].y) < static_cast<uint64_t>(s.h);
    withOp(drawMode, pen, [&](auto op) {
        if (onPicture) {
            rasterPolylineOnPicture(s, points, op);
            return;
        }
        int64_t phase = 0;
        for (size_t i = 1; i < points.size(); ++i)
            rasterLine(s, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, op, pat, phase);
    });
}

void Canvas::polyBezier(std::span<const CanvasPoint> points) {
    if (points.size() < 4 || (points.size() - 1) % 3 != 0) return;
    const Surface s = surfaceOf(*image_, width_, height_);
    const Pattern pat = patternOf(drawStyle);
    withOp(drawMode, toPixel(penColour), [&](auto op) {
        int64_t phase = 0;
        for (size_t k = 0; k + 3 < points.size(); k += 3) {
            const double x0 = points[k].x, y0 = points[k].y, x1 = points[k + 1].x, y1 = points[k + 1].y;
            const double x2 = points[k + 2].x, y2 = points[k + 2].y, x3 = points[k + 3].x,
                         y3 = points[k + 3].y;
            // Chords stay within a quarter pixel of the curve: the error of n chords is at most
            // 0.75 * d / n^2 with d the largest second difference of the control points.
            const double d = std::max({std::fabs(x0 - 2 * x1 + x2), std::fabs(y0 - 2 * y1 + y2),
                                       std::fabs(x1 - 2 * x2 + x3), std::fabs(y1 - 2 * y2 + y3)});
            const int n = static_cast<int>(std::clamp(std::ceil(std::sqrt(3.0 * d)), 1.0, 1000.0));
            int64_t px = points[k].x, py = points[k].y;
            for (int j = 1; j <= n; ++j) {
                int64_t qx = points[k + 3].x, qy = points[k + 3].y;
                if (j < n) {
                    const double t = static_cast<double>(j) / n, u = 1 - t;
                    const double bx =
                        u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3;
                    const double by =
                        u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3;
                    qx = static_cast<int64_t>(std::nearbyint(bx));
                    qy = static_cast<int64_t>(std::nearbyint(by));
                }
                rasterLine(s, px, py, qx, qy, op, pat, phase);
                px = qx;
                py = qy;
            }
        }
    });
}

void Canvas::polyPolyline(std::span<const CanvasPoint> points, std::span<const int32_t> counts) {
    size_t total = 0;
    for (int32_t c : counts) {
        if (c < 0 || total + static_cast<size_t>(c) > points.size()) raiseError(errSubscript);
        total += static_cast<size_t>(c);
    }
    ++polyPolylineCalls;
    polyPolylinePoints += static_cast<int64_t>(total);
    lastPolyPolylinePoints = static_cast<int32_t>(total);
    size_t at = 0;
    for (int32_t c : counts) {
        polyline(points.subspan(at, static_cast<size_t>(c)));
        at += static_cast<size_t>(c);
    }
}

void Canvas::drawBoxOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pen) {
    const int64_t l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    const Surface s = surfaceOf(*image_, width_, height_);
    const Pattern pat = patternOf(drawStyle);
    withOp(drawMode, pen, [&](auto op) {
        int64_t phase = 0;
        if (l == r || t == b) {
            // One row or column: a single line that takes in its far end, so no pixel is painted twice.
            rasterLine(s, l, t, t == b ? r + 1 : l, t == b ? t : b + 1, op, pat, phase);
            return;
        }
        rasterLine(s, l, t, r, t, op, pat, phase);
        rasterLine(s, r, t, r, b, op, pat, phase);
        rasterLine(s, r, b, l, b, op, pat, phase);
        rasterLine(s, l, b, l, t, op, pat, phase);
    });
}

void Canvas::box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    box(x1, y1, x2, y2, penColour);
}

void Canvas::box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    drawBoxOutline(x1, y1, x2, y2, toPixel(colour));
    currentX = x2;
    currentY = y2;
}

void Canvas::filledBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    filledBox(x1, y1, x2, y2, penColour);
}

void Canvas::filledBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    const Surface s = surfaceOf(*image_, width_, height_);
    const int64_t l = std::min(x1, x2), r = std::max(x1, x2);
    const int64_t t = std::max<int64_t>(std::min(y1, y2), 0),
                  b = std::min<int64_t>(std::max(y1, y2), height_ - 1);
    withOp(drawMode, toPixel(colour), [&](auto op) {
        for (int64_t y = t; y <= b; ++y)
            rasterSpan(s, y, l, r, op);
    });
    currentX = x2;
    currentY = y2;
}

void Canvas::circle(int32_t x, int32_t y, int32_t radius) {
    circle(x, y, radius, penColour);
}

void Canvas::circle(int32_t x, int32_t y, int32_t radius, int32_t colour) {
    if (radius < 0) return;
    const Surface s = surfaceOf(*image_, width_, height_);
    const int64_t r = radius, limit = r * r + r;
    // Half width of the covered run of row dy; -1 for a row the circle does not reach.
    auto half = [&](int64_t dy) { return dy < -r || dy > r ? -1 : isqrt(limit - dy * dy); };
    const bool filled = fillStyle == fillStyleSolid;
    const int64_t yFrom = std::max<int64_t>(-r, -int64_t{y}),
                  yTo = std::min<int64_t>(r, int64_t{height_} - 1 - y);
    withOp(drawMode, toPixel(colour), [&](auto outlineOp) {
        for (int64_t dy = yFrom; dy <= yTo; ++dy) {
            const int64_t h = half(dy);
            if (h < 0) continue;
            // Pixels with |dx| <= m have a covered pixel on all four sides.
            const int64_t m = std::min({half(dy - 1), half(dy + 1), h - 1});
            if (m < 0) {
                rasterSpan(s, y + dy, x - h, x + h, outlineOp);
            } else {
                rasterSpan(s, y + dy, x - h, x - m - 1, outlineOp);
                rasterSpan(s, y + dy, x + m + 1, x + h, outlineOp);
            }
        }
    });
    if (!filled) return;
    withOp(drawMode, toPixel(fillColour), [&](auto fillOp) {
        for (int64_t dy = yFrom; dy <= yTo; ++dy) {
            const int64_t h = half(dy);
            const int64_t m = std::min({half(dy - 1), half(dy + 1), h - 1});
            if (h >= 0 && m >= 0) rasterSpan(s, y + dy, x - m, x + m, fillOp);
        }
    });
}

void Canvas::refresh() {
    ++refreshCount;
    if (widget_) widget_->showPicture();
}

Canvas::Dots::Dots(Canvas& canvas, int32_t colour)
    : canvas_(canvas), bits_(nullptr), width_(canvas.width_), height_(canvas.height_), stride_(0),
      mode_(canvas.drawMode), pen_(toPixel(colour)) {
    const Surface s = surfaceOf(*canvas.image_, canvas.width_, canvas.height_);
    bits_ = s.bits;
    stride_ = s.stride;
    if (s.empty()) width_ = height_ = 0;
}

void Canvas::Dots::paintOther(uint32_t& p) {
    withOp(mode_, pen_, [&](auto op) { p = op(p); });
}

Canvas::Lines::Lines(Canvas& canvas, int32_t colour) : canvas_(canvas), colour_(colour), pen_(toPixel(colour)) {
    retake();
}

void Canvas::Lines::retake() {
    const Surface s = surfaceOf(*canvas_.image_, canvas_.width_, canvas_.height_);
    bits_ = s.bits;
    stride_ = s.stride;
    // An empty picture has no pixel on it: every line takes the general path.
    width_ = s.empty() ? 0 : static_cast<uint32_t>(s.w);
    height_ = s.empty() ? 0 : static_cast<uint32_t>(s.h);
}

void Canvas::setPixel(int32_t x, int32_t y, int32_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    reinterpret_cast<uint32_t*>(image_->scanLine(y))[x] = toPixel(colour);
}

int32_t Canvas::getPixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    return fromPixel(reinterpret_cast<const uint32_t*>(image_->constScanLine(y))[x]);
}

void Canvas::readRow(int32_t y, int32_t* colours) const {
    if (y < 0 || y >= height_) {
        std::fill(colours, colours + width_, -1);
        return;
    }
    const uint32_t* row = reinterpret_cast<const uint32_t*>(image_->constScanLine(y));
    for (int32_t x = 0; x < width_; ++x)
        colours[x] = fromPixel(row[x]);
}

void Canvas::stretchCopy(const Canvas& source, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                         int32_t sy, int32_t sw, int32_t sh) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || width_ <= 0 || height_ <= 0) return;
    // Copying from itself reads the picture as it was before the copy.
    const QImage from = &source == this ? image_->copy() : *source.image_;
    const int64_t fw = source.width_, fh = source.height_;
    if (fw <= 0 || fh <= 0) return;
    const Surface s = surfaceOf(*image_, width_, height_);
    // Destination pixel i takes source pixel floor((2i + 1) * sw / (2 * dw)).
    auto sourceOf = [](int64_t i, int64_t sLen, int64_t dLen) {
        return static_cast<int64_t>((2 * static_cast<__int128>(i) + 1) * sLen /
                                    (2 * static_cast<__int128>(dLen)));
    };
    const int64_t xFrom = std::max<int64_t>(0, -int64_t{dx}),
                  xTo = std::min<int64_t>(dw, int64_t{width_} - dx);
    const int64_t yFrom = std::max<int64_t>(0, -int64_t{dy}),
                  yTo = std::min<int64_t>(dh, int64_t{height_} - dy);
    for (int64_t j = yFrom; j < yTo; ++j) {
        const int64_t v = sy + sourceOf(j, sh, dh);
        if (v < 0 || v >= fh) continue;
        const auto* srcRow = reinterpret_cast<const uint32_t*>(from.constScanLine(static_cast<int>(v)));
        uint32_t* dstRow = s.bits + (dy + j) * s.stride;
        for (int64_t i = xFrom; i < xTo; ++i) {
            const int64_t u = sx + sourceOf(i, sw, dw);
            if (u < 0 || u >= fw) continue;
            dstRow[dx + i] = srcRow[u] | 0xFF000000u;
        }
    }
}

} // namespace platform
