#include "render/bezier.h"

#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/plotmoves.h"
#include "shared/plottervalues.h"
#include "render/canvasbatches.h"
#include "render/pens.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"

#include <array>
#include <cmath>
#include <tuple>
#include <vector>

namespace render {

namespace {

using platform::tekening;
using store::segmentBuf;

constexpr double maxPlotSteps = 500.0;
constexpr int32_t bezierHandlePoints = 4;

struct Point {
    double x, y;
};

struct Controls {
    Point p0, p1, p3, p4;
};

// Slots 0 to 4 always lie in the buffer.
Controls readControls() {
    const store::Row p0 = segmentBuf[0], p1 = segmentBuf[1], p3 = segmentBuf[3], p4 = segmentBuf[4];
    return {{p0.x, p0.y}, {p1.x, p1.y}, {p3.x, p3.y}, {p4.x, p4.y}};
}

Point weighted(const Controls& c, double w0, double w1, double w2, double w3) {
    return {w0 * c.p0.x + w1 * c.p1.x + w2 * c.p3.x + w3 * c.p4.x,
            w0 * c.p0.y + w1 * c.p1.y + w2 * c.p3.y + w3 * c.p4.y};
}

struct Weights {
    double w0, w1, w2, w3;
};

Weights weightsAt(double t) {
    const double u = 1.0 - t;
    return {u * u * u, 3.0 * t * u * u, 3.0 * t * t * u, t * t * t};
}

Point weighted(const Controls& c, const Weights& w) {
    return weighted(c, w.w0, w.w1, w.w2, w.w3);
}

Point curveAt(const Controls& c, double t) {
    return weighted(c, weightsAt(t));
}

// The weights of points 1 to n - 1 for the screen's step counts, made once by the same
// arithmetic as curveAt, so that every point comes out bit for bit as curveAt gives it.
template <int n> struct StepWeights {
    std::array<Weights, n> byStep{};
    StepWeights() {
        for (int i = 1; i <= n - 1; ++i)
            byStep[static_cast<size_t>(i)] = weightsAt(static_cast<double>(i) / n);
    }
};
const StepWeights<6> weights6;
const StepWeights<12> weights12;
const StepWeights<28> weights28;

void storeMiddle(const Point& p) {
    segmentBuf[2] = {static_cast<float>(p.x), static_cast<float>(p.y)};
}

void emit(const char* word, double x, double y) {
    plot::emitWord(word, x, -y);
}

double distance(const Point& a, const Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Grows with how far the controls stand off the chord relative to its length, not with size.
int plotSteps(const Controls& c) {
    const double dx = c.p4.x - c.p0.x, dy = c.p4.y - c.p0.y;
    double chord = std::hypot(dx, dy);
    if (chord < 1.0) chord = 1.0;
    const Point c1{c.p0.x + 0.3 * dx, c.p0.y + 0.3 * dy};
    const Point c2{c.p4.x - 0.3 * dx, c.p4.y - 0.3 * dy};
    const double s = distance(c.p1, c1) + distance(c.p1, c2) + distance(c.p3, c2) + distance(c.p3, c1);
    double n = 4.0 + 100.0 * s / chord;
    if (n > maxPlotSteps) n = maxPlotSteps;
    int steps = vb::CInt(n);
    // Extents need only the rough shape.
    if (plot::captureMode == 6) steps = vb::CInt(steps / 6.0 + 4.0);
    return steps;
}

void plotBezier(const Controls& c) {
    const int n = plotSteps(c);
    emit("PU", c.p0.x, c.p0.y);
    emit("PDD", c.p0.x, c.p0.y);
    if (plot::DISKPLOT == plot::diskPlotEpsExport && store::curCount == 4) {
        emit("cc1", c.p1.x, c.p1.y);
        emit("cc2", c.p3.x, c.p3.y);
        emit("cc3", c.p4.x, c.p4.y);
        return;
    }
    const int half = vb::CInt(n / 2.0);
    for (int i = 1; i <= n - 1; ++i) {
        const Point p = curveAt(c, static_cast<double>(i) / n);
        if (i == half) storeMiddle(p);
        emit("PD", p.x, p.y);
    }
    emit("PDD", c.p4.x, c.p4.y);
}

// The points drawn on the screen, by the curve's size in pixels: the ends and 3, 5, 11 or 27
// points between. Point 2 of the buffer takes the curve's middle.
template <class Sink> void screenPoints(const Controls& c, Sink&& put) {
    const double s = std::fabs(c.p4.x - c.p0.x) + std::fabs(c.p4.y - c.p0.y);
    put(c.p0);
    if (s < 10.0) {
        // Fixed weights rather than one parameter: the shape small curves were always drawn with.
        const Point m = weighted(c, 0.125, 0.375, 0.375, 0.125);
        storeMiddle(m);
        const store::Row stored = segmentBuf[2];
        put(weighted(c, 0.29076, 0.3574, 0.3159, 0.035937));
        put({stored.x, stored.y});
        put(weighted(c, 0.03904, 0.22888, 0.44431, 0.28749));
    } else {
        const auto inner = [&c, &put](const auto& steps) {
            constexpr int n = static_cast<int>(std::tuple_size_v<decltype(steps.byStep)>);
            for (int i = 1; i <= n - 1; ++i) {
                const Point p = weighted(c, steps.byStep[static_cast<size_t>(i)]);
                if (i == n / 2) storeMiddle(p);
                put(p);
            }
        };
        if (s < 20.0)
            inner(weights6);
        else if (s <= 100.0)
            inner(weights12);
        else
            inner(weights28);
    }
    put(c.p4);
}

// A curve whose controls reach beyond a pixel's reach (its points lie within their hull): its
// points kept in doubles and drawn as far as they show, the handles and marks likewise.
void drawFarBezier(const Controls& c) {
    std::vector<FarPoint> points;
    screenPoints(c, [&points](const Point& p) { points.push_back({p.x, p.y}); });
    gdiPointCount = 0;
    drawClippedPolyline(points);
    if (viewMode != 1) return;
    if (handleLineBatch.pointCount + bezierHandlePoints > batchFlushLimit) flushHandleLines();
    FarHandleLines handles;
    handles.add({c.p0.x, c.p0.y}, {c.p1.x, c.p1.y});
    handles.add({c.p4.x, c.p4.y}, {c.p3.x, c.p3.y});
    addPointMarksFromSegment(segmentBuf);
    handles.drawAfterBatches();
}

} // namespace

void traceBezierSegment(int16_t& /*colourCode*/) {
    const Controls c = readControls();
    if (plot::plottingActive == 1) {
        plotBezier(c);
        return;
    }
    bool first = true;
    screenPoints(c, [&first](const Point& p) {
        if (first)
            moveCanvasPen(p.x, p.y);
        else
            lineCanvasTo(p.x, p.y);
        first = false;
    });
    if (viewMode == 1) {
        const int32_t kept = tekening.penColour;
        tekening.penColour = handleColour;
        drawCanvasStroke(c.p0.x, c.p0.y, c.p1.x, c.p1.y);
        drawCanvasStroke(c.p4.x, c.p4.y, c.p3.x, c.p3.y);
        tekening.penColour = kept;
    }
}

void drawBezier() {
    const Controls c = readControls();
    if (zoom >= 3.0f) {
        const store::Row m = segmentBuf[2];
        const double ex = std::fabs(c.p0.x - c.p4.x) + std::fabs((c.p0.x + c.p4.x) / 2.0 - m.x);
        const double ey = std::fabs(c.p0.y - c.p4.y) + std::fabs((c.p0.y + c.p4.y) / 2.0 - m.y);
        if (m.x > canvasWidth + ex || m.y > canvasHeight + ey || m.x < -ex || m.y < -ey) return;
    }
    const FarPoint controls[] = {{c.p0.x, c.p0.y}, {c.p1.x, c.p1.y}, {c.p3.x, c.p3.y}, {c.p4.x, c.p4.y}};
    if (takesFarPath(controls)) {
        drawFarBezier(c);
        return;
    }
    // At most 29 points: the buffer takes them all.
    size_t count = 0;
    screenPoints(c, [&count](const Point& p) { gdiPointBuffer[count++] = {vb::CLng(p.x), vb::CLng(p.y)}; });
    gdiPointCount = static_cast<int32_t>(count);
    drawPolylineBuffer(gdiPointCount);
    if (viewMode != 1) return;
    if (handleLineBatch.pointCount + bezierHandlePoints > batchFlushLimit) flushHandleLines();
    addBatchLine(handleLineBatch, {vb::CLng(c.p0.x), vb::CLng(c.p0.y)}, {vb::CLng(c.p1.x), vb::CLng(c.p1.y)});
    addBatchLine(handleLineBatch, {vb::CLng(c.p4.x), vb::CLng(c.p4.y)}, {vb::CLng(c.p3.x), vb::CLng(c.p3.y)});
    addPointMarksFromSegment(segmentBuf);
}

} // namespace render
