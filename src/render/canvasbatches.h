// The canvas device layer every segment drawing shares: the point buffer drawn with one
// polyline or Bezier call, thin move-to / line-to / pixel wrappers, the point mark, and the
// two wire-frame batches (point marks, handle lines) drawn with one poly-polyline call each.
#pragma once

#include "platform/canvas.h"
#include "platform/canvaspixel.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "store/segmentbuffer.h"

#include <array>
#include <cstdint>
#include <span>

namespace render {

constexpr int32_t canvasBufferSlots = 501; // slots 0 to 500
// A batch is drawn before its point count would pass this.
constexpr int32_t batchFlushLimit = 490;

// Scratch buffer: a routine fills it from slot 0 and draws it before it returns.
extern std::array<platform::CanvasPoint, canvasBufferSlots> gdiPointBuffer;
extern int32_t gdiPointCount;

// Short lines in the form a poly-polyline call takes.
struct PolylineBatch {
    std::array<platform::CanvasPoint, canvasBufferSlots> points;
    int32_t pointCount;
    std::array<int32_t, canvasBufferSlots> polylineCounts;
    int32_t polylineCount;
};
// Point marks of the wire-frame view, drawn in white.
extern PolylineBatch pointMarkBatch;
// Handle lines of arcs and Beziers in wire-frame view, drawn in handleColour.
extern PolylineBatch handleLineBatch;

void resetCanvasBatches();

// One polyline / Bezier call through the first count points of gdiPointBuffer.
void drawPolylineBuffer(int32_t count);
void drawPolyBezierBuffer(int32_t count);

// Wrappers over the canvas's current position; fractional arguments are rounded half to even.
void moveCanvasPen(double x, double y);
void lineCanvasTo(double x, double y);
void lineCanvasToPixel(int32_t x, int32_t y);
void drawCanvasStroke(double x1, double y1, double x2, double y2);
void setCanvasPixel(int32_t x, int32_t y, int32_t colour);
// The point mark of (x, y) drawn at once in the colour; the pen colour is put back.
void drawPointCross(double x, double y, int32_t colour);

// Appends a two-point line to a batch (no capacity test; callers flush first).
void addBatchLine(PolylineBatch& batch, platform::CanvasPoint from, platform::CanvasPoint to);
// Adds the mark of (x, y): two strokes (x-1, y-1)-(x+2, y+2) and (x-1, y+1)-(x+2, y-2), rounded.
void addPointMark(float x, float y);
// Start mark (white circle of radius 2) at once around slot 0, marks of slots 1 to curCount - 1
// into pointMarkBatch; the last point gets none, which shows the segment's direction.
void addPointMarksFromPointBuffer();
void flushPointMarks();
void flushHandleLines();

// While set (the redraw's walk over the drawing, the plate outline of the fit), a segment with
// finite points too far off the canvas for pixels is drawn as far as it shows; otherwise such a
// point raises an overflow, as it does for the importers that draw while they read (they drop
// the element).
extern bool clipFarPolylines;

// A canvas position kept in doubles: a point of a segment that may lie beyond a pixel's reach.
struct FarPoint {
    double x, y;
};
// Whether the position turns into its own canvas pixel (within +-platform::canvasPixelReach).
bool withinPixelReach(double x, double y);
// Whether the segment kinds take their far-off path for these points: clipFarPolylines is set,
// every point is a number and one lies beyond a pixel's reach.
bool takesFarPath(std::span<const FarPoint> points);
// The same for the segment in store::segmentBuf, slots 0 to n.
bool segmentTakesFarPath(int32_t n);
// The polyline through the points drawn as far as it shows: its parts within reach, each as a
// polyline of its own. What lies beyond reach lies far off the canvas, where nothing shows; the
// parts within reach run exactly where the lines run, through the pixels CLng gives.
void drawClippedPolyline(std::span<const FarPoint> points);
// The wire-frame handle lines of a segment with far-off points: a line with both ends in reach
// goes into handleLineBatch, the others are kept and drawn by drawAfterBatches as far as they
// show, after both batches, as the batch would have drawn them. Holds up to 8 lines.
class FarHandleLines {
  public:
    void add(FarPoint from, FarPoint to);
    void drawAfterBatches();

  private:
    std::array<std::array<FarPoint, 2>, 8> kept_{};
    size_t count_ = 0;
};

// The segment buffer's forms: slots 0 to curCount of the given buffer, read as seg[i].x and
// seg[i].y (the program passes store::segmentBuf). pulledIn: positions far off the canvas are
// pulled in to where they still lie off it (platform::canvasPixel) instead of raising an overflow.
template <class SegmentBuffer> void copySegmentToPointBuffer(const SegmentBuffer& seg, bool pulledIn = false);
template <class SegmentBuffer> void addPointMarksFromSegment(const SegmentBuffer& seg);

// ---- implementation of the templates

void drawStartMark(int32_t x, int32_t y);
void makeRoomForMark();

template <class SegmentBuffer> void copySegmentToPointBuffer(const SegmentBuffer& seg, bool pulledIn) {
    if (store::curCount >= canvasBufferSlots) platform::raiseError(platform::errSubscript);
    for (int32_t i = 0; i <= store::curCount; ++i)
        gdiPointBuffer[i] = pulledIn ? platform::CanvasPoint{platform::canvasPixel(seg[i].x), platform::canvasPixel(seg[i].y)}
                                     : platform::CanvasPoint{vb::CLng(seg[i].x), vb::CLng(seg[i].y)};
}

// A finite point beyond a pixel's reach, while far-off points are clipped, gets no mark: it
// could not show.
bool markLiesFarOff(double x, double y);

template <class SegmentBuffer> void addPointMarksFromSegment(const SegmentBuffer& seg) {
    if (!markLiesFarOff(seg[0].x, seg[0].y)) drawStartMark(vb::CLng(seg[0].x), vb::CLng(seg[0].y));
    for (int32_t i = 1; i <= store::curCount - 1; ++i) {
        if (markLiesFarOff(seg[i].x, seg[i].y)) continue;
        makeRoomForMark();
        addPointMark(seg[i].x, seg[i].y);
    }
}

} // namespace render
