#include "render/multiarc.h"

#include "platform/canvas.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/plotmoves.h"
#include "render/arcgeometry.h"
#include "render/canvasbatches.h"
#include "render/pens.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

using platform::tekening;
using store::Row;
using store::segmentBuf;

// Stored multi-arcs were made with these rounded values of pi and 2 pi.
constexpr double pi = 3.141593;
constexpr double twoPi = 6.283186;
constexpr double zeroGuard = 0.001;
constexpr double equalGuard = 0.0001;
constexpr double centreCap = 100000.0;
// An arc of a larger radius is drawn as its chord: it is straight to the eye and its angles
// would lose their precision.
constexpr double straightRadius = 9000.0;
constexpr double degreesPerRadian = 57.2; // rounded: one plot step per about two degrees
constexpr double cullMargin = 50.0;
constexpr double maxScreenSpanSteps = 2600.0; // a curved span needs at most 2,548
constexpr double pixelMargin = 2.0;           // a point rounds to the pixel beside it
constexpr int cullSteps = 50;

// A fault in a statement of a tracer (a pixel that overflows, a point that is not a number)
// skips that statement and the tracing goes on, so a bad point cannot stop a whole redraw or
// plot. (A fault among a span's inner steps ends them: see innerSteps.)
template <class F> bool trapped(F&& step) {
    try {
        step();
        return true;
    } catch (const platform::RuntimeError&) {
        return false;
    }
}

double finite(double v) {
    if (!std::isfinite(v)) platform::raiseError(platform::errOverflow);
    return v;
}

void guard(double& x, double& y) {
    if (x == 0.0) x = zeroGuard;
    if (y == 0.0) y = zeroGuard;
    if (x == y) y += equalGuard;
}

// Measured from the +y axis toward the +x axis.
double bearing(double x, double y) {
    double b = std::atan(x / y);
    if (y < 0.0) b += pi;
    return b;
}

struct SpanArc {
    double radius = 0.0, cx = 0.0, cy = 0.0, start = 0.0, sweep = 0.0;
};

struct CurvePoint {
    float x, y;
};

// The point of one of the span's two arcs at t, or of the chord when the arc is nearly straight.
// The angle and the point are Singles; the cosine, the sine and the sums that make the point are
// taken in double on them, as the stored multi-arcs were traced.
CurvePoint arcPoint(const SpanArc& arc, const Row& a0, const Row& a1, float t) {
    if (std::fabs(arc.radius) < straightRadius) {
        const auto angle = static_cast<double>(static_cast<float>(arc.start + t * arc.sweep));
        return {static_cast<float>(arc.cx + arc.radius * std::cos(angle)),
                static_cast<float>(arc.cy + arc.radius * std::sin(angle))};
    }
    return {static_cast<float>(a0.x + static_cast<double>(t) * (static_cast<double>(a1.x) - a0.x)),
            static_cast<float>(a0.y + static_cast<double>(t) * (static_cast<double>(a1.y) - a0.y))};
}

// One span from point j to point j + 1 with its two arcs and its step count. The arcs persist
// from span to span: a geometry step that faults leaves the previous values in place.
struct SpanState {
    int n = 0;
    bool closed = false;
    bool haveArcA = false; // arc A's circle is the one arc B of the span before left
    SpanArc arcA, arcB;
    int steps = 0;
    Row a0, a1;

    // The blend parameter i / N, a Single.
    float tAt(int i) const { return static_cast<float>(static_cast<double>(i) / steps); }
    CurvePoint pointA(int i) const { return arcPoint(arcA, a0, a1, tAt(i)); }
    CurvePoint pointB(int i) const { return arcPoint(arcB, a0, a1, tAt(i)); }
    // The blend: arc A at the start, arc B at the end.
    CurvePoint curve(int i) const {
        const double t = tAt(i);
        const CurvePoint a = pointA(i), b = pointB(i);
        return {vb::CSng((1.0 - t) * a.x + t * b.x), vb::CSng((1.0 - t) * a.y + t * b.y)};
    }
};

int16_t circleIndexA(const SpanState& st, int j) {
    return static_cast<int16_t>(j == 0 && !st.closed ? 1 : j);
}

int16_t circleIndexB(const SpanState& st, int j) {
    return static_cast<int16_t>(j == st.n - 1 && !st.closed ? st.n - 1 : j + 1);
}

// Both arcs of span j. Arc A reuses the circle arc B of the span before computed, unless the
// span before was skipped.
void spanArcs(SpanState& st, int j) {
    st.a0 = segmentBuf[j];
    st.a1 = segmentBuf[j + 1];
    int16_t index = static_cast<int16_t>(j);
    if (!st.haveArcA) {
        int16_t i = circleIndexA(st, j);
        trapped([&] { multiArcCentre(i); });
    }
    trapped(
        [&] { multiArcSweep(index, st.arcA.radius, st.arcA.cx, st.arcA.cy, st.arcA.start, st.arcA.sweep); });
    int16_t i = circleIndexB(st, j);
    trapped([&] { multiArcCentre(i); });
    trapped(
        [&] { multiArcSweep(index, st.arcB.radius, st.arcB.cx, st.arcB.cy, st.arcB.start, st.arcB.sweep); });
    st.haveArcA = true;
}

void plotSteps(SpanState& st) {
    trapped([&] {
        const double w = std::fabs(st.arcB.sweep) > std::fabs(st.arcA.sweep) ? st.arcB.sweep : st.arcA.sweep;
        st.steps = vb::CLng(vb::Int(finite(std::fabs(w * degreesPerRadian) / 2.0 + 2.0)));
    });
}

// One point per ten pixels of the span plus two. Counted in 32 bits: a long span at a high zoom
// runs past what a 16-bit count holds. A span with an arc under straightRadius has its ends at
// most twice that apart, so it never needs more than maxScreenSpanSteps; a longer span is
// straight (both arcs are its chord), and more points on a straight line show nothing more.
void screenSteps(SpanState& st) {
    trapped([&] {
        const double n = (std::fabs(static_cast<double>(st.a0.x) - st.a1.x) +
                          std::fabs(static_cast<double>(st.a0.y) - st.a1.y)) /
                             10.0 +
                         2.0;
        st.steps = vb::CLng(n > maxScreenSpanSteps ? maxScreenSpanSteps : n);
    });
}

// Whether a span of many steps lies wholly outside the canvas. Each curve point blends a point
// of arc A with one of arc B, each on the chord or on its circle (when its radius is under
// straightRadius), so all lie in the box around the chord and those circles. Such a span is
// left out at any zoom: its steps would paint nothing, and far off the plate at a high zoom
// they would only raise and catch overflows. Short spans keep the drawing's own cull.
bool longSpanOffCanvas(const SpanState& st) {
    if (st.steps <= cullSteps) return false;
    double left = std::min(st.a0.x, st.a1.x), right = std::max(st.a0.x, st.a1.x);
    double top = std::min(st.a0.y, st.a1.y), bottom = std::max(st.a0.y, st.a1.y);
    for (const SpanArc* arc : {&st.arcA, &st.arcB}) {
        const double r = std::fabs(arc->radius);
        if (!(r < straightRadius)) continue;
        left = std::min(left, arc->cx - r);
        right = std::max(right, arc->cx + r);
        top = std::min(top, arc->cy - r);
        bottom = std::max(bottom, arc->cy + r);
    }
    // A point rounds to the pixel beside it. A coordinate that is not a number reaches nothing.
    return !(left - pixelMargin <= tekening.width() && right + pixelMargin >= 0.0 &&
             top - pixelMargin <= tekening.height() && bottom + pixelMargin >= 0.0);
}

// The inner steps of a span, i = 1 to N - 1. The first step that faults ends them: a span whose
// points overflow costs one fault, not one per step.
template <class F> void innerSteps(const SpanState& st, F&& step) {
    trapped([&] {
        for (int i = 1; i <= st.steps - 1; ++i)
            step(i);
    });
}

// Writes the wrap-round neighbours of a closed segment; an open one leaves the slots alone.
SpanState startSegment() {
    SpanState st;
    st.n = store::curCount;
    if (st.n > store::SegmentBuffer::lastPointSlot) platform::raiseError(platform::errSubscript);
    if (st.n < 1) return st;
    const Row first = segmentBuf[0], last = segmentBuf[st.n];
    st.closed = first.x == last.x && first.y == last.y;
    if (st.closed) {
        segmentBuf[-1] = segmentBuf[st.n - 1];
        segmentBuf[st.n + 1] = segmentBuf[1];
    }
    return st;
}

void emit(const char* word, double x, double y) {
    plot::emitWord(word, x, -y);
}

// Wire-frame view: the two arcs under the span as single pixels in the handle colour.
void drawUnderlyingArcs(const SpanState& st) {
    const int32_t kept = tekening.penColour;
    tekening.penColour = handleColour;
    innerSteps(st, [&](int i) {
        const CurvePoint a = st.pointA(i);
        setCanvasPixel(vb::CLng(a.x), vb::CLng(a.y), handleColour);
    });
    innerSteps(st, [&](int i) {
        const CurvePoint b = st.pointB(i);
        setCanvasPixel(vb::CLng(b.x), vb::CLng(b.y), handleColour);
    });
    tekening.penColour = kept;
}

// Appends a whole pixel to gdiPointBuffer. A full buffer is drawn and starts again from its last
// point, so a span longer than the buffer holds goes out as polylines that join without a gap
// and paint exactly the pixels of one polyline.
void appendPixel(double x, double y) {
    const platform::CanvasPoint p{vb::CLng(x), vb::CLng(y)};
    if (gdiPointCount >= canvasBufferSlots) {
        drawPolylineBuffer(canvasBufferSlots);
        gdiPointBuffer[0] = gdiPointBuffer[canvasBufferSlots - 1];
        gdiPointCount = 1;
    }
    gdiPointBuffer[static_cast<size_t>(gdiPointCount)] = p;
    ++gdiPointCount;
}

bool spanOffCanvas(int j) {
    bool off = true; // a span whose test faults is skipped
    trapped([&] {
        const Row a0 = segmentBuf[j], a1 = segmentBuf[j + 1];
        const double mx = finite((static_cast<double>(a0.x) + a1.x) / 2.0);
        const double my = finite((static_cast<double>(a0.y) + a1.y) / 2.0);
        const double ex = std::fabs(static_cast<double>(a0.x) - a1.x) + cullMargin;
        const double ey = std::fabs(static_cast<double>(a0.y) - a1.y) + cullMargin;
        off = mx > canvasWidth + ex || my > canvasHeight + ey || mx < -ex || my < -ey;
    });
    return off;
}

} // namespace

void multiArcCentre(int16_t& i) {
    const int n = store::curCount;
    if (n == 1 && i <= 0) i = 1;
    const Row p = segmentBuf.at(i - 1);
    Row c = segmentBuf.at(i);
    Row q = segmentBuf.at(i + 1);
    double px = p.x, py = p.y, cx = c.x, cy = c.y, qx = q.x, qy = q.y;
    if (n == 1 && i == 1) {
        // Two points: the circle through both ends and (nearly) their midpoint, so the span
        // follows its chord.
        const Row p1 = segmentBuf.at(1);
        qx = p1.x;
        qy = p1.y;
        cx = (px + qx) / 2.0;
        cy = (py + qy) / 2.0;
    }
    const double mx = (px + qx) / 2.0, my = (py + qy) / 2.0;
    double dx = px - mx, dy = py - my;
    if (dx == 0.0 && dy == 0.0) {
        // The neighbours coincide: the point and its neighbour span the circle's diameter.
        arcDirection = arcWholeTurn;
        const double ox = finite((px + cx) / 2.0), oy = finite((py + cy) / 2.0);
        arcCentreX = static_cast<float>(ox);
        arcCentreY = static_cast<float>(oy);
        return;
    }
    guard(dx, dy);
    const double a1 = bearing(dx, dy);
    double ex = cx - mx, ey = cy - my;
    guard(ex, ey);
    const double a2 = bearing(ex, ey);
    double delta = a2 - a1;
    if (delta <= 0.0) delta += twoPi;
    if (delta > pi) delta -= twoPi;
    arcDirection = delta >= 0.0 ? 1 : 0;

    const double dLength = std::hypot(dx, dy);
    double q1 = std::hypot(ex, ey) / dLength;
    if (q1 == 0.0) q1 = zeroGuard;
    double sine = std::sin(delta);
    if (sine == 0.0) sine = zeroGuard;
    double k = 1.0 / (std::tan(2.0 * std::atan(q1)) * sine);
    // Nearly straight triples: a very large circle instead of one at infinity.
    if (std::fabs(k) * dLength > centreCap) k = (k > 0.0 ? 1.0 : -1.0) * centreCap / dLength;
    const double ox = finite(mx - dy * k), oy = finite(my + dx * k);
    arcCentreX = static_cast<float>(ox);
    arcCentreY = static_cast<float>(oy);
}

void multiArcSweep(int16_t& i, double& radius, double& centreX, double& centreY, double& startAngle,
                   double& sweep) {
    const Row a = segmentBuf.at(i), b = segmentBuf.at(i + 1);
    const double cy = arcCentreY;
    const ArcAboutCentre about = arcAboutCentre(a.x, a.y, b.x, b.y, arcCentreX, cy);
    const double w = about.sweep;
    radius = finite(about.radius);
    centreX = about.cx;
    centreY = cy;
    startAngle = finite(about.startAngle);
    sweep = finite(w);
    arcSweepSign = static_cast<int16_t>(w > 0.0 ? 1 : (w < 0.0 ? -1 : 0));
}

void traceMultiArcSegment(int16_t& /*colourCode*/) {
    SpanState st = startSegment();
    const bool plotting = plot::plottingActive == 1;
    for (int j = 0; j <= st.n - 1; ++j) {
        store::curPoint = static_cast<int16_t>(j);
        spanArcs(st, j);
        if (plotting) {
            plotSteps(st);
            trapped([&] { emit("PU", st.a0.x, st.a0.y); });
            trapped([&] { emit("PDD", st.a0.x, st.a0.y); });
            innerSteps(st, [&](int i) {
                const CurvePoint p = st.curve(i);
                emit("PD", p.x, p.y);
            });
            trapped([&] { emit("PDD", st.a1.x, st.a1.y); });
            continue;
        }
        screenSteps(st);
        if (longSpanOffCanvas(st)) {
            // The pen ends where the span would have left it.
            trapped([&] { moveCanvasPen(st.a1.x, st.a1.y); });
            continue;
        }
        trapped([&] { moveCanvasPen(st.a0.x, st.a0.y); });
        innerSteps(st, [&](int i) {
            const CurvePoint p = st.curve(i);
            lineCanvasToPixel(vb::CLng(p.x), vb::CLng(p.y));
        });
        trapped([&] { lineCanvasTo(st.a1.x, st.a1.y); });
        if (viewMode == 1) drawUnderlyingArcs(st);
    }
}

void drawMultiArc() {
    SpanState st = startSegment();
    const bool cull = zoom >= 3.0f && plot::plottingActive != 1;
    for (int j = 0; j <= st.n - 1; ++j) {
        if (cull && spanOffCanvas(j)) {
            st.haveArcA = false;
            continue;
        }
        spanArcs(st, j);
        screenSteps(st);
        if (longSpanOffCanvas(st)) continue;
        gdiPointCount = 0;
        trapped([&] { appendPixel(st.a0.x, st.a0.y); });
        innerSteps(st, [&](int i) {
            const CurvePoint p = st.curve(i);
            appendPixel(p.x, p.y);
        });
        trapped([&] { appendPixel(st.a1.x, st.a1.y); });
        drawPolylineBuffer(gdiPointCount);
        if (viewMode == 1) drawUnderlyingArcs(st);
    }
    if (viewMode == 1) addPointMarksFromSegment(segmentBuf);
}

} // namespace render
