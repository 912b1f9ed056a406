/*
 * Draws points on the shared canvas, either at once or through two batches that collect short
 * lines until one poly-polyline call draws them. Marks and handle lines enter a batch through
 * addBatchLine and stay invisible until flushBatch draws and empties it. Polylines with points
 * beyond the pixel range take another path, which cuts each line in doubles before its ends are
 * rounded to pixels. Routines that need their own pen colour set it on the canvas and put the old
 * one back, so callers can rely on theirs.
 */
#include "render/canvasbatches.h"

#include "render/pens.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace render {

using platform::CanvasPoint;
using platform::tekening;

bool clipFarPolylines = false;

std::array<CanvasPoint, canvasBufferSlots> gdiPointBuffer{};
int32_t gdiPointCount = 0;
PolylineBatch pointMarkBatch{};
PolylineBatch handleLineBatch{};

void resetCanvasBatches() {
    gdiPointBuffer.fill({0, 0});
    gdiPointCount = 0;
    pointMarkBatch = PolylineBatch{};
    handleLineBatch = PolylineBatch{};
}

namespace {

std::span<const CanvasPoint> firstPoints(int32_t count) {
    // The count is a number of points, not a slot, so 501 is still valid and means slots 0 to 500.
    if (count < 0 || count > canvasBufferSlots) platform::raiseError(platform::errSubscript);
    return {gdiPointBuffer.data(), static_cast<size_t>(count)};
}

void flushBatch(PolylineBatch& batch, int32_t colour) {
    // Both counts become span lengths below, so they are tested first, before the pen colour is
    // touched.
    if (batch.pointCount < 0 || batch.pointCount > canvasBufferSlots || batch.polylineCount < 0 ||
        batch.polylineCount > canvasBufferSlots)
        platform::raiseError(platform::errSubscript);
    const int32_t kept = tekening.penColour;
    tekening.penColour = colour;
    tekening.polyPolyline({batch.points.data(), static_cast<size_t>(batch.pointCount)},
                          {batch.polylineCounts.data(), static_cast<size_t>(batch.polylineCount)});
    tekening.penColour = kept;
    // Only the counts go back to zero; the old points stay in the arrays until later lines
    // overwrite them.
    batch.pointCount = 0;
    batch.polylineCount = 0;
}

} // namespace

void drawPolylineBuffer(int32_t count) {
    tekening.polyline(firstPoints(count));
}

void drawPolyBezierBuffer(int32_t count) {
    tekening.polyBezier(firstPoints(count));
}

void moveCanvasPen(double x, double y) {
    tekening.moveTo(vb::CLng(x), vb::CLng(y));
}

void lineCanvasTo(double x, double y) {
    tekening.lineTo(vb::CLng(x), vb::CLng(y));
}

void lineCanvasToPixel(int32_t x, int32_t y) {
    tekening.lineTo(x, y);
}

void drawCanvasStroke(double x1, double y1, double x2, double y2) {
    moveCanvasPen(x1, y1);
    lineCanvasTo(x2, y2);
}

void setCanvasPixel(int32_t x, int32_t y, int32_t colour) {
    tekening.setPixel(x, y, colour);
}

void drawPointCross(double x, double y, int32_t colour) {
    const int32_t kept = tekening.penColour;
    tekening.penColour = colour;
    moveCanvasPen(x - 1, y - 1);
    lineCanvasTo(x + 2, y + 2);
    moveCanvasPen(x - 1, y + 1);
    lineCanvasTo(x + 2, y - 2);
    tekening.penColour = kept;
}

void addBatchLine(PolylineBatch& batch, CanvasPoint from, CanvasPoint to) {
    // A line needs two point slots and one count slot. 250 lines fill 500 of the 501 point slots,
    // and the next one raises errSubscript before anything is written.
    if (batch.pointCount < 0 || batch.pointCount + 2 > canvasBufferSlots || batch.polylineCount < 0 ||
        batch.polylineCount + 1 > canvasBufferSlots)
        platform::raiseError(platform::errSubscript);
    batch.points[batch.pointCount++] = from;
    batch.points[batch.pointCount++] = to;
    batch.polylineCounts[batch.polylineCount++] = 2;
}

// Rounding each corner separately lets the size of a mark vary with the fraction. At x = 10 it
// runs from 9 to 12, but at x = 10.5 the edges 9.5 and 12.5 round half to even, to 10 and 12.
void addPointMark(float x, float y) {
    // Single arithmetic, then each corner rounded on its own.
    const int32_t xl = vb::CLng(x - 1.0f), xr = vb::CLng(x + 2.0f);
    addBatchLine(pointMarkBatch, {xl, vb::CLng(y - 1.0f)}, {xr, vb::CLng(y + 2.0f)});
    addBatchLine(pointMarkBatch, {xl, vb::CLng(y + 1.0f)}, {xr, vb::CLng(y - 2.0f)});
}

void drawStartMark(int32_t x, int32_t y) {
    const int32_t kept = tekening.penColour;
    tekening.penColour = platform::rgb(255, 255, 255);
    tekening.circle(x, y, 2);
    tekening.penColour = kept;
}

// A mark takes four points and must not be split over two draws. In a batch of marks alone, 122
// marks make 488 points; the next would reach 492, past 490, so the batch is drawn first.
void makeRoomForMark() {
    if (pointMarkBatch.pointCount + 4 > batchFlushLimit) flushPointMarks();
}

void addPointMarksFromPointBuffer() {
    drawStartMark(gdiPointBuffer[0].x, gdiPointBuffer[0].y);
    // One test covers the whole loop, whose highest slot is curCount - 1.
    if (store::curCount - 1 >= canvasBufferSlots) platform::raiseError(platform::errSubscript);
    for (int32_t i = 1; i <= store::curCount - 1; ++i) {
        makeRoomForMark();
        // Widened to 64 bits so that adding 2 near the top of the 32-bit range cannot overflow
        // before checkLong sees the sum.
        const int64_t x = gdiPointBuffer[i].x, y = gdiPointBuffer[i].y;
        addBatchLine(pointMarkBatch, {vb::checkLong(x - 1), vb::checkLong(y - 1)},
                     {vb::checkLong(x + 2), vb::checkLong(y + 2)});
        addBatchLine(pointMarkBatch, {vb::checkLong(x - 1), vb::checkLong(y + 1)},
                     {vb::checkLong(x + 2), vb::checkLong(y - 2)});
    }
}

void flushPointMarks() {
    flushBatch(pointMarkBatch, platform::rgb(255, 255, 255));
}

void flushHandleLines() {
    flushBatch(handleLineBatch, handleColour);
}

bool withinPixelReach(double x, double y) {
    return std::fabs(x) <= platform::canvasPixelReach && std::fabs(y) <= platform::canvasPixelReach;
}

bool takesFarPath(std::span<const FarPoint> points) {
    if (!clipFarPolylines) return false;
    bool far = false;
    // The loop cannot stop at the first far point, because a later point that is not finite still
    // has to turn the answer to false.
    for (const FarPoint& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        far = far || !withinPixelReach(p.x, p.y);
    }
    return far;
}

bool segmentTakesFarPath(int32_t n) {
    if (!clipFarPolylines) return false;
    bool far = false;
    // The slots the buffer has are read unchecked; a count past them raises once they are read.
    const int32_t last = std::min(n, int32_t{store::SegmentBuffer::lastSlot});
    for (int32_t i = 0; i <= last; ++i) {
        const store::Row p = store::segmentBuf[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        far = far || !withinPixelReach(p.x, p.y);
    }
    // Raised only after the existing slots are read, so a non-finite point among them returns
    // false first.
    if (n > last) platform::raiseError(platform::errSubscript);
    return far;
}

bool markLiesFarOff(double x, double y) {
    return clipFarPolylines && std::isfinite(x) && std::isfinite(y) && !withinPixelReach(x, y);
}

namespace {

// The part of a->b within +-canvasPixelReach on both axes, as fractions ta <= tb of the way.
bool clipToPixelReach(double ax, double ay, double bx, double by, double& ta, double& tb) {
    ta = 0.0;
    tb = 1.0;
    const double reach = platform::canvasPixelReach;
    // Each call narrows the range ta..tb by one border. A negative p means the line is entering,
    // which can raise ta; a positive p means it is leaving, which can lower tb. With p = 400 and q
    // = 100 the line leaves a quarter of the way along, so tb becomes at most 0.25.
    const auto edge = [&](double p, double q) { // p * t <= q
        // The line runs parallel to this border: dividing would be by zero, and it is either
        // wholly inside or wholly outside.
        if (p == 0.0) return q >= 0.0;
        const double t = q / p;
        if (p < 0.0) ta = std::max(ta, t);
        else tb = std::min(tb, t);
        return ta <= tb;
    };
    // Evaluation stops at the first border that rules the line out, leaving ta and tb half
    // narrowed, so they mean something only when the result is true.
    return edge(-(bx - ax), ax + reach) && edge(bx - ax, reach - ax) && edge(-(by - ay), ay + reach) &&
           edge(by - ay, reach - ay);
}

} // namespace

void drawClippedPolyline(std::span<const FarPoint> points) {
    std::vector<CanvasPoint> part;
    const auto pixel = [](double x, double y) { return CanvasPoint{platform::canvasPixel(x), platform::canvasPixel(y)}; };
    const auto flush = [&] {
        if (part.size() > 1) tekening.polyline(part);
        part.clear();
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double ax = points[i].x, ay = points[i].y;
        const double bx = points[i + 1].x, by = points[i + 1].y;
        double ta = 0.0, tb = 1.0;
        if (!clipToPixelReach(ax, ay, bx, by, ta, tb)) {
            flush();
            continue;
        }
        // The line comes in from beyond reach, so it cannot join on to the run before it.
        if (ta > 0.0) flush();
        // In a continuing run the start is already there as the end of the previous line. An end
        // that was not cut uses its own coordinates, not interpolated ones.
        if (part.empty()) part.push_back(ta > 0.0 ? pixel(ax + ta * (bx - ax), ay + ta * (by - ay)) : pixel(ax, ay));
        part.push_back(tb < 1.0 ? pixel(ax + tb * (bx - ax), ay + tb * (by - ay)) : pixel(bx, by));
        if (tb < 1.0) flush();
    }
    flush();
}

void FarHandleLines::add(FarPoint from, FarPoint to) {
    if (withinPixelReach(from.x, from.y) && withinPixelReach(to.x, to.y))
        addBatchLine(handleLineBatch, {vb::CLng(from.x), vb::CLng(from.y)}, {vb::CLng(to.x), vb::CLng(to.y)});
    else if (count_ < kept_.size())
        kept_[count_++] = {from, to};
}

void FarHandleLines::drawAfterBatches() {
    // With nothing kept, both batches are left alone to go on filling.
    if (count_ == 0) return;
    // Marks go first, then batched handle lines, then the kept ones, so the far lines land on top
    // as later entries of the handle batch would.
    if (pointMarkBatch.polylineCount > 0) flushPointMarks();
    if (handleLineBatch.polylineCount > 0) flushHandleLines();
    const int32_t kept = tekening.penColour;
    tekening.penColour = handleColour;
    for (size_t i = 0; i < count_; ++i)
        drawClippedPolyline(kept_[i]);
    tekening.penColour = kept;
    count_ = 0;
}

} // namespace render
