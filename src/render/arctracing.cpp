#include "render/arctracing.h"

#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/plotmoves.h"
#include "render/arcgeometry.h"
#include "render/bezier.h"
#include "render/canvasbatches.h"
#include "render/pens.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace render {

namespace {

using platform::tekening;
using store::segmentBuf;

constexpr double pi = 3.141593;
constexpr double degreesPerRadian = 57.2; // rounded: one plot step per about 1.5 degrees
constexpr double plotStepDegrees = 1.5;
constexpr int maxScreenSteps = 100;
constexpr double wholeTurnTickLimit = 6.0; // no ticks on an arc of more than about 344 degrees
constexpr double handleLimit = 10000.0;
constexpr int32_t arcHandlePoints = 10;
constexpr int32_t white = platform::rgb(255, 255, 255);

struct Line {
    ArcPoint from, to;
};

// The handle, ticks and radius lines of the wire-frame view, at most 7 lines.
struct WireFrameLines {
    std::array<Line, 7> lines;
    int count = 0;
    void add(ArcPoint from, ArcPoint to) { lines[static_cast<size_t>(count++)] = {from, to}; }
};

void emit(const char* word, double x, double y) {
    plot::emitWord(word, x, -y);
}

ArcPoint onBaseCircle(const ArcSetUp& a, double angle, double scale) {
    return {a.cx + scale * a.radius * std::cos(angle), a.cy + scale * a.radius * std::sin(angle)};
}

// A stroke from the curve continued a little beyond P, then a bar through P across it, 6 times
// the stroke long: shows where the arc starts or ends and which way it runs.
void addTick(WireFrameLines& out, ArcPoint p, ArcPoint q) {
    const double wx = p.x - q.x, wy = p.y - q.y;
    out.add(q, p);
    out.add({p.x - 3.0 * wy, p.y + 3.0 * wx}, {p.x + 3.0 * wy, p.y - 3.0 * wx});
}

WireFrameLines wireFrameLines(const ArcSetUp& a) {
    WireFrameLines out;
    const ArcPoint p0{a.x0, a.y0}, e{a.xE, a.yE}, mid{a.midX, a.midY};
    bool ticks = arcDirection != arcWholeTurn && std::fabs(a.sweep) <= wholeTurnTickLimit;
    if (a.fourPoint) {
        const ArcPoint mirrored{a.midX - a.bulgeX, a.midY - a.bulgeY};
        // A mirrored bulge point this far out would only draw lines off any canvas.
        if (std::fabs(mirrored.x) > handleLimit || std::fabs(mirrored.y) > handleLimit) {
            ticks = false;
        } else {
            const store::Row p2 = segmentBuf.at(2);
            out.add({p2.x, p2.y}, mirrored);
        }
    }
    if (ticks) {
        const double f = 1.0 + 0.003 * std::tan(std::fabs(a.sweep) / 4.0);
        const double pull = f * std::sin(pi / 40.0);
        const ArcPoint b0 = onBaseCircle(a, a.startAngle - a.sweep / 40.0, f);
        const ArcPoint bE = onBaseCircle(a, a.startAngle + a.sweep + a.sweep / 40.0, f);
        addTick(out, p0, {b0.x - pull * a.bulgeX, b0.y - pull * a.bulgeY});
        addTick(out, e, {bE.x - pull * a.bulgeX, bE.y - pull * a.bulgeY});
    }
    if (!a.fourPoint) {
        const ArcPoint c{a.cx, a.cy};
        out.add(c, e);
        out.add(c, p0);
        out.add(c, mid);
    }
    return out;
}

int screenSteps(const ArcSetUp& a) {
    const double d = std::hypot(a.x0 - a.midX, a.y0 - a.midY);
    return vb::CInt(
        std::min(5.0 + (1.0 + std::fabs(a.sweep)) * d / 10.0, static_cast<double>(maxScreenSteps)));
}

// A sweep that is not a number (from a point that is not one) raises error 6 here, before any
// move.
int plotSteps(double sweep) {
    return vb::CInt(vb::Int(2.0 + std::fabs(degreesPerRadian * sweep) / plotStepDegrees));
}

// The sweep of the circle through the start, the bulge point and the end of a four-point arc,
// from the start's angle to the end's with no range adjustment: a strong bulge needs more plot
// steps than its base arc. Leaves arcDirection and arcCentreVarX/Y describing that circle.
double bulgeCircleSweep() {
    const float keptX = arcCentreX, keptY = arcCentreY;
    std::swap(segmentBuf.at(1), segmentBuf.at(2));
    arcThroughThreePoints();
    const store::Row p0 = segmentBuf.at(0), p3 = segmentBuf.at(3);
    double dx = p0.x - static_cast<double>(arcCentreX), dy = p0.y - static_cast<double>(arcCentreY);
    double dxE = p3.x - static_cast<double>(arcCentreX), dyE = p3.y - static_cast<double>(arcCentreY);
    if (dx == 0.0) dx = 0.001;
    if (dxE == 0.0) dxE = 0.001;
    double a0 = std::atan(dy / dx);
    if (dx < 0.0) a0 += pi;
    double aE = std::atan(dyE / dxE);
    if (dxE < 0.0) aE += pi;
    arcCentreX = keptX;
    arcCentreY = keptY;
    std::swap(segmentBuf.at(1), segmentBuf.at(2));
    return aE - a0;
}

void plotArc(const ArcSetUp& a) {
    double sweep = a.sweep;
    if (a.fourPoint) {
        const double s2 = bulgeCircleSweep();
        if (std::fabs(s2) >= std::fabs(sweep)) sweep = s2;
    }
    int n = plotSteps(sweep);
    // Extents need only the rough shape.
    if (plot::captureMode == 6) n = vb::CInt(n / 6.0 + 4.0);
    const store::Row p0 = segmentBuf.at(0);
    const store::Row e = segmentBuf.at(store::curCount == 2 ? 2 : 3);
    emit("PU", p0.x, p0.y);
    emit("PDD", p0.x, p0.y);
    for (int i = 1; i <= n - 1; ++i) {
        const ArcPoint q = arcPointAt(a, static_cast<double>(i) / n);
        emit("PD", q.x, q.y);
    }
    emit("PDD", e.x, e.y);
}

} // namespace

void traceArcSegment(int16_t& colourCode) {
    if (store::curCount > 3) {
        traceBezierSegment(colourCode);
        return;
    }
    const ArcSetUp a = setUpArc();
    if (plot::plottingActive == 1) {
        plotArc(a);
        return;
    }

    const int n = screenSteps(a);
    std::array<platform::CanvasPoint, maxScreenSteps> inner;
    arcPixels(a, n, inner.data());
    moveCanvasPen(a.x0, a.y0);
    for (int i = 1; i <= n - 1; ++i)
        lineCanvasToPixel(inner[static_cast<size_t>(i - 1)].x, inner[static_cast<size_t>(i - 1)].y);
    lineCanvasTo(a.xE, a.yE);
    pickX = static_cast<float>(a.midX);
    pickY = static_cast<float>(a.midY);

    if (viewMode != 1) return;
    const WireFrameLines marks = wireFrameLines(a);
    const int32_t kept = tekening.penColour;
    tekening.penColour = handleColour;
    for (int i = 0; i < marks.count; ++i) {
        const Line& l = marks.lines[static_cast<size_t>(i)];
        drawCanvasStroke(l.from.x, l.from.y, l.to.x, l.to.y);
    }
    drawPointCross(a.cx, a.cy, white);
    tekening.penColour = kept;
}

namespace {

// The last arc drawArc put on the canvas: the points and view it was drawn from and what drawing
// it computed, so that the same arc drawn again (the import erases an arc it has just drawn
// when a Bezier's controls follow) is put on the canvas without computing it anew. Drawing an
// arc of two or three points computes the same from the same: the slots 0 to curCount, the
// zoom and the canvas size; the centre and direction it leaves are written anew each time.
struct DrawnArc {
    bool kept = false;
    int16_t count = 0;
    std::array<store::Row, 4> points{};
    float zoom = 0;
    int32_t width = 0, height = 0;
    // What it computed.
    ArcSetUp arc{};
    int n = 0;
    bool offCanvas = false;
    int16_t direction = 0, sweepSign = 0;
    float centreX = 0, centreY = 0, centreVarX = 0, centreVarY = 0;
    std::array<platform::CanvasPoint, maxScreenSteps + 1> pixels{};

    static bool drawable() { return store::curCount == 2 || store::curCount == 3; }
    bool drawnFromThese() const {
        if (!kept || count != store::curCount || width != canvasWidth || height != canvasHeight ||
            std::memcmp(&zoom, &render::zoom, sizeof zoom) != 0)
            return false;
        for (int i = 0; i <= count; ++i)
            if (std::memcmp(&points[static_cast<size_t>(i)], &segmentBuf[i], sizeof(store::Row)) != 0) return false;
        return true;
    }
};

DrawnArc lastDrawnArc;

// The points the arc is set up from in doubles: slots 0 to curCount, at most four.
struct ArcPoints {
    std::array<FarPoint, 4> points{};
    size_t count = 0;
    std::span<const FarPoint> all() const { return {points.data(), count}; }
};

ArcPoints arcPoints() {
    ArcPoints p;
    for (int i = 0; i <= store::curCount && p.count < p.points.size(); ++i)
        p.points[p.count++] = {segmentBuf[i].x, segmentBuf[i].y};
    return p;
}

// An arc with a point beyond a pixel's reach: its points kept in doubles and drawn as far as
// they show, the wire-frame lines and marks likewise.
void drawFarArc() {
    arcThroughThreePoints();
    const ArcSetUp a = setUpArc();
    const int n = screenSteps(a);
    std::vector<FarPoint> curve{{a.x0, a.y0}};
    for (int i = 1; i <= n - 1; ++i) {
        const ArcPoint q = arcPointAt(a, static_cast<double>(i) / n);
        curve.push_back({q.x, q.y});
    }
    curve.push_back({a.xE, a.yE});
    gdiPointCount = 0;
    drawClippedPolyline(curve);
    pickX = static_cast<float>(a.midX);
    pickY = static_cast<float>(a.midY);

    if (viewMode != 1) return;
    if (handleLineBatch.pointCount + arcHandlePoints > batchFlushLimit) flushHandleLines();
    const WireFrameLines marks = wireFrameLines(a);
    FarHandleLines handles;
    for (int i = 0; i < marks.count; ++i) {
        const Line& l = marks.lines[static_cast<size_t>(i)];
        handles.add({l.from.x, l.from.y}, {l.to.x, l.to.y});
    }
    if (!markLiesFarOff(a.cx, a.cy)) addPointMark(static_cast<float>(a.cx), static_cast<float>(a.cy));
    addPointMarksFromSegment(segmentBuf);
    handles.drawAfterBatches();
}

} // namespace

void drawArc() {
    DrawnArc& last = lastDrawnArc;
    ArcSetUp a{};
    int n = 0;
    if (DrawnArc::drawable() && last.drawnFromThese()) {
        a = last.arc;
        n = last.n;
        arcDirection = last.direction;
        arcSweepSign = last.sweepSign;
        arcCentreX = last.centreX;
        arcCentreY = last.centreY;
        arcCentreVarX = last.centreVarX;
        arcCentreVarY = last.centreVarY;
        if (last.offCanvas) return;
        gdiPointCount = 0;
        std::copy_n(last.pixels.begin(), n + 1, gdiPointBuffer.begin());
    } else {
        last.kept = false;
        if (const ArcPoints p = arcPoints(); takesFarPath(p.all())) {
            drawFarArc();
            return;
        }
        arcThroughThreePoints();
        a = setUpArc();
        n = screenSteps(a);

        bool offCanvas = false;
        if (zoom >= 3.0f) {
            const double ex = std::fabs(a.x0 - a.xE) + std::fabs(a.bulgeX) + std::fabs(a.x0 - a.midX);
            const double ey = std::fabs(a.y0 - a.yE) + std::fabs(a.bulgeY) + std::fabs(a.y0 - a.midY);
            offCanvas = a.midX > canvasWidth + ex || a.midY > canvasHeight + ey || a.midX < -ex || a.midY < -ey;
        }
        if (!offCanvas) {
            gdiPointCount = 0;
            gdiPointBuffer[0] = {vb::CLng(a.x0), vb::CLng(a.y0)};
            arcPixels(a, n, gdiPointBuffer.data() + 1);
            gdiPointBuffer[static_cast<size_t>(n)] = {vb::CLng(a.xE), vb::CLng(a.yE)};
        }
        if (DrawnArc::drawable()) {
            last.count = store::curCount;
            for (int i = 0; i <= last.count; ++i) last.points[static_cast<size_t>(i)] = segmentBuf[i];
            last.zoom = zoom;
            last.width = canvasWidth;
            last.height = canvasHeight;
            last.arc = a;
            last.n = n;
            last.offCanvas = offCanvas;
            last.direction = arcDirection;
            last.sweepSign = arcSweepSign;
            last.centreX = arcCentreX;
            last.centreY = arcCentreY;
            last.centreVarX = arcCentreVarX;
            last.centreVarY = arcCentreVarY;
            if (!offCanvas) std::copy_n(gdiPointBuffer.begin(), n + 1, last.pixels.begin());
            last.kept = true;
        }
        if (offCanvas) return;
    }

    gdiPointCount = n + 1;
    drawPolylineBuffer(gdiPointCount);
    pickX = static_cast<float>(a.midX);
    pickY = static_cast<float>(a.midY);

    if (viewMode != 1) return;
    if (handleLineBatch.pointCount + arcHandlePoints > batchFlushLimit) flushHandleLines();
    const WireFrameLines marks = wireFrameLines(a);
    for (int i = 0; i < marks.count; ++i) {
        const Line& l = marks.lines[static_cast<size_t>(i)];
        addBatchLine(handleLineBatch, {vb::CLng(l.from.x), vb::CLng(l.from.y)},
                     {vb::CLng(l.to.x), vb::CLng(l.to.y)});
    }
    addPointMark(static_cast<float>(a.cx), static_cast<float>(a.cy));
    addPointMarksFromSegment(segmentBuf);
}

} // namespace render
