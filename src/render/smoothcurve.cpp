#include "render/smoothcurve.h"

#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/plotmoves.h"
#include "render/canvasbatches.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace render {

int16_t curSpan = 0;
float smoothCarryX = 0.0f;
float smoothCarryY = 0.0f;

void resetSmoothCurve() {
    curSpan = 0;
    smoothCarryX = 0.0f;
    smoothCarryY = 0.0f;
}

namespace {

using store::segmentBuf;

// The shape of one span A -> B: its chord D and length L, and the control offsets at A (c1)
// and at B (c2, pointing back along the curve).
struct Span {
    double ax, ay, bx, by;
    double dx, dy, length;
    double c1x, c1y, c2x, c2y;
};

struct CurvePoint {
    double x, y;
};

// The shape of the curve was tuned with these rounded constants; full-precision values would
// move every plotted point.
constexpr double sineScale = 3.1416;
constexpr double easeScale = 2.094;
constexpr double controlWeight = 0.175;
constexpr double endWeight = 0.6;
constexpr double shortestNeighbour = 0.001;

double lengthOf(float dx, float dy) {
    return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
}

// Computes the controls of span s from its points and neighbours, and moves the carry point to
// the span's middle. Differences of points are taken in single precision, all else in double.
Span spanControls(int s) {
    const store::Row a = segmentBuf.at(s - 1);
    const store::Row b = segmentBuf.at(s);
    const store::Row n = segmentBuf.at(s + 1);
    store::Row z;
    if (smoothCarryX != 0.0f)
        z = {2.0f * smoothCarryX - a.x, 2.0f * smoothCarryY - a.y};
    else
        z = segmentBuf.at(s - 2);

    const float dx = b.x - a.x, dy = b.y - a.y;
    const float azx = a.x - z.x, azy = a.y - z.y;
    const float nbx = n.x - b.x, nby = n.y - b.y;
    Span sp{};
    sp.ax = a.x;
    sp.ay = a.y;
    sp.bx = b.x;
    sp.by = b.y;
    sp.dx = dx;
    sp.dy = dy;
    sp.length = lengthOf(dx, dy);
    // Coincident neighbours would divide by zero.
    const double la = std::max(lengthOf(azx, azy), shortestNeighbour);
    const double lb = std::max(lengthOf(nbx, nby), shortestNeighbour);
    sp.c1x = controlWeight * (dx + sp.length / la * azx);
    sp.c1y = controlWeight * (dy + sp.length / la * azy);
    sp.c2x = -controlWeight * (dx + sp.length / lb * nbx);
    sp.c2y = -controlWeight * (dy + sp.length / lb * nby);

    const bool openStart = z.x == a.x && z.y == a.y;
    const bool openEnd = n.x == b.x && n.y == b.y;
    if (openStart) {
        sp.c1x = endWeight * (dx + sp.c2x);
        sp.c1y = endWeight * (dy + sp.c2y);
        if (openEnd) sp.c1x = sp.c1y = sp.c2x = sp.c2y = 0.0;
    } else if (openEnd) {
        sp.c2x = endWeight * (sp.c1x - dx);
        sp.c2y = endWeight * (sp.c1y - dy);
    }

    smoothCarryX = static_cast<float>(sp.ax + (dx + 0.75 * (sp.c1x + sp.c2x)) / 2.0);
    smoothCarryY = static_cast<float>(sp.ay + (dy + 0.75 * (sp.c1y + sp.c2y)) / 2.0);
    return sp;
}

// The swing and ease weights of step i of m (t = i / m): 0.75 sin(sineScale t), and the ease
// 1 - cos(easeScale t) of the first half and 1 - cos(easeScale (1 - t)) of the second. They
// repeat from span to span, so they are taken once for each step count a span uses (4 while
// the extents are measured, 20 when plotting, 5, 10 or 20 on the screen) by the same arithmetic
// as for a single point.
struct StepWeights {
    double swing, easeOut, easeIn;
};
constexpr int mostSpanSteps = 20;
using StepTable = std::array<StepWeights, mostSpanSteps + 1>;

StepWeights weightsAt(int m, int i) {
    const double t = static_cast<double>(i) / m;
    return {0.75 * std::sin(sineScale * t), 1.0 - std::cos(easeScale * t), 1.0 - std::cos(easeScale * (1.0 - t))};
}

StepTable stepTable(int m) {
    StepTable table{};
    for (int i = 0; i <= m; ++i)
        table[static_cast<size_t>(i)] = weightsAt(m, i);
    return table;
}

const StepTable steps4 = stepTable(4), steps5 = stepTable(5), steps10 = stepTable(10), steps20 = stepTable(20);

StepWeights stepWeights(int m, int i) {
    const StepTable* table = m == 4 ? &steps4 : m == 5 ? &steps5 : m == 10 ? &steps10 : m == 20 ? &steps20 : nullptr;
    return table != nullptr && i >= 0 && i <= m ? (*table)[static_cast<size_t>(i)] : weightsAt(m, i);
}

// The point of step i of m of the span (0 < i < m): the first-half form eases out of A, the
// second-half form into B.
CurvePoint pointAt(const Span& sp, int m, int i, bool firstHalf) {
    const double t = static_cast<double>(i) / m;
    const StepWeights w = stepWeights(m, i);
    const double ex = w.swing * ((1.0 - t) * sp.c1x + t * sp.c2x);
    const double ey = w.swing * ((1.0 - t) * sp.c1y + t * sp.c2y);
    if (firstHalf) return {sp.ax + ex + w.easeOut * sp.dx, sp.ay + ey + w.easeOut * sp.dy};
    return {sp.bx + ex - w.easeIn * sp.dx, sp.by + ey - w.easeIn * sp.dy};
}

// Screen step count by the span's length in pixels (spans under 15 pixels take none).
int screenSteps(double length) {
    if (length < 80.0) return 5;
    if (length < 200.0) return 10;
    return 20;
}

int halfOf(int steps) {
    return vb::CInt(steps / 2.0);
}

void emit(const char* word, double x, double y) {
    plot::emitWord(word, x, -y);
}

// Set while a curve with far-off points is drawn: its points are kept here in doubles.
std::vector<FarPoint>* farCurvePoints = nullptr;

void appendScreenPoint(double x, double y) {
    if (farCurvePoints != nullptr) {
        farCurvePoints->push_back({x, y});
        return;
    }
    if (gdiPointCount < 0 || gdiPointCount >= canvasBufferSlots) platform::raiseError(platform::errSubscript);
    gdiPointBuffer[static_cast<size_t>(gdiPointCount)] = {vb::CLng(x), vb::CLng(y)};
    ++gdiPointCount;
}

} // namespace

bool setSmoothNeighbourSlots() {
    const int n = store::curCount;
    const store::Row first = segmentBuf.at(0);
    const store::Row last = segmentBuf.at(n);
    const bool closed = first.x == last.x && first.y == last.y;
    if (closed) {
        segmentBuf.at(-1) = segmentBuf.at(n - 1);
        segmentBuf.at(n + 1) = segmentBuf.at(1);
        prepareClosedSmoothCurve();
    } else {
        segmentBuf.at(-1) = first;
        segmentBuf.at(n + 1) = last;
    }
    return closed;
}

void prepareClosedSmoothCurve() {
    const int n = store::curCount;
    smoothCarryX = 0.0f;
    for (curSpan = static_cast<int16_t>(std::max(1, n - 5)); curSpan <= n; ++curSpan)
        spanControls(curSpan);
}

void traceSmoothSpan() {
    const Span sp = spanControls(curSpan);
    if (plot::plottingActive == 1) {
        // Extents need only the rough shape; plot output keeps a fixed step count per span.
        const int m = plot::captureMode == 6 ? 4 : 20;
        const int half = halfOf(m);
        emit("PU", sp.ax, sp.ay);
        emit("PDD", sp.ax, sp.ay);
        for (int i = 1; i <= m - 1; ++i) {
            const CurvePoint p = pointAt(sp, m, i, i < half);
            emit("PD", p.x, p.y);
        }
        emit("PDD", sp.bx, sp.by);
        return;
    }

    if (sp.length < 8.0) {
        drawCanvasStroke(sp.ax, sp.ay, sp.bx, sp.by);
    } else if (sp.length < 15.0) {
        moveCanvasPen(sp.ax, sp.ay);
        lineCanvasTo(smoothCarryX, smoothCarryY);
        lineCanvasTo(sp.bx, sp.by);
    } else {
        const int m = screenSteps(sp.length);
        const int half = halfOf(m);
        moveCanvasPen(sp.ax, sp.ay);
        for (int i = 1; i <= m - 1; ++i) {
            const CurvePoint p = pointAt(sp, m, i, i <= half);
            lineCanvasTo(p.x, p.y);
        }
        lineCanvasTo(sp.bx, sp.by);
    }
}

void smoothCurveSpan() {
    const Span sp = spanControls(curSpan);
    const double l = sp.length;
    if (zoom > 2.0f && (smoothCarryX > canvasWidth + l || smoothCarryY > canvasHeight + l ||
                        smoothCarryX < -l || smoothCarryY < -l))
        return;
    if (l < 8.0) {
        appendScreenPoint(sp.bx, sp.by);
    } else if (l < 15.0) {
        appendScreenPoint(smoothCarryX, smoothCarryY);
        appendScreenPoint(sp.bx, sp.by);
    } else {
        const int m = screenSteps(l);
        const int half = halfOf(m);
        for (int i = 1; i <= m - 1; ++i) {
            const CurvePoint p = pointAt(sp, m, i, i <= half);
            appendScreenPoint(p.x, p.y);
        }
        appendScreenPoint(sp.bx, sp.by);
    }
}

namespace {

// A curve with far-off points: the same points kept in doubles, drawn as far as they show.
void drawFarSmoothCurve(int n) {
    std::vector<FarPoint> points;
    farCurvePoints = &points;
    struct Restore {
        ~Restore() { farCurvePoints = nullptr; }
    } restore;
    appendScreenPoint(segmentBuf.at(0).x, segmentBuf.at(0).y);
    for (curSpan = 1; curSpan <= n; ++curSpan)
        smoothCurveSpan();
    gdiPointCount = 0;
    drawClippedPolyline(points);
}

} // namespace

void drawSmoothCurve() {
    const int n = store::curCount;
    smoothCarryX = 0.0f;
    smoothCarryY = 0.0f;
    setSmoothNeighbourSlots();
    // Its points reach beyond a pixel's reach: the curve runs close to them.
    if (segmentTakesFarPath(n)) {
        drawFarSmoothCurve(n);
        if (viewMode == 1) addPointMarksFromSegment(segmentBuf);
        return;
    }
    gdiPointCount = 0;
    appendScreenPoint(segmentBuf.at(0).x, segmentBuf.at(0).y);
    for (curSpan = 1; curSpan <= n; ++curSpan) {
        smoothCurveSpan();
        // Long curves go out in pieces so the point buffer never fills; each piece starts where
        // the last span ended.
        if (n > 23 && gdiPointCount > 450) {
            drawPolylineBuffer(gdiPointCount);
            gdiPointCount = 0;
            appendScreenPoint(segmentBuf.at(curSpan).x, segmentBuf.at(curSpan).y);
        }
    }
    drawPolylineBuffer(gdiPointCount);
    if (viewMode == 1) addPointMarksFromSegment(segmentBuf);
}

} // namespace render
