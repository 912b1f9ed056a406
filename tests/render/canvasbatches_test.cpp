// The canvas device layer: the point buffer, the move/line wrappers, the point mark and the
// wire-frame batches with their poly-polyline calls, checked on the canvas and its counters.
#include "platform/canvas.h"
#include "platform/runtimeerror.h"
#include "render/canvasbatches.h"
#include "render/pens.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <QImage>

#include <set>
#include <utility>
#include <vector>

using platform::rgb;
using platform::tekening;

namespace {

constexpr int32_t white = 0xFFFFFF;
using qmtest::Pixel;
using qmtest::paintedPixels;
using qmtest::roundPixel;

// A segment held the way the segment buffer holds it: slots with x and y in canvas pixels.
struct Slot {
    float x, y;
};
using Segment = std::vector<Slot>;

// The white ring of radius 2 that marks a segment's start.
std::set<Pixel> startRing(int32_t x, int32_t y) {
    return qmtest::ringOfRadius2(x, y);
}

class CanvasBatchesTest : public qmtest::QmTest {
  protected:
    // Wire-frame view: the XOR pen on the white canvas.
    void wireFrame() {
        render::viewMode = 1;
        tekening.drawMode = platform::drawModeXorPen;
    }
};

TEST_F(CanvasBatchesTest, EmptyBatchStillMakesOneCall) {
    render::flushPointMarks();
    EXPECT_EQ(tekening.polyPolylineCalls, 1);
    EXPECT_EQ(tekening.lastPolyPolylinePoints, 0);
    EXPECT_EQ(render::pointMarkBatch.pointCount, 0);
    EXPECT_EQ(render::pointMarkBatch.polylineCount, 0);
    EXPECT_TRUE(paintedPixels().empty());
}

// 299 marks of 4 points: drawn as 488 and 488 points while they are added (the batch may not
// pass 490), and the last 220 when the segment is done.
TEST_F(CanvasBatchesTest, MarksOfA301PointSegmentGoOutInBatchesOf488Points) {
    wireFrame();
    Segment seg;
    for (int i = 0; i <= 300; ++i)
        seg.push_back({10.0f + 10.0f * (i % 60), 10.0f + 10.0f * (i / 60)});
    store::curCount = 300;
    tekening.penColour = rgb(1, 2, 3);
    render::addPointMarksFromSegment(seg);
    EXPECT_EQ(tekening.polyPolylineCalls, 2);
    EXPECT_EQ(tekening.polyPolylinePoints, 976);
    EXPECT_EQ(tekening.lastPolyPolylinePoints, 488);
    EXPECT_EQ(render::pointMarkBatch.pointCount, 220);
    EXPECT_EQ(render::pointMarkBatch.polylineCount, 110);
    EXPECT_EQ(store::curCount, 300);
    render::flushPointMarks();
    EXPECT_EQ(tekening.polyPolylineCalls, 3);
    EXPECT_EQ(tekening.lastPolyPolylinePoints, 220);
    EXPECT_EQ(tekening.polyPolylinePoints, 1196);
    EXPECT_EQ(tekening.penColour, rgb(1, 2, 3));

    // On the canvas: the start ring, the four corners of every mark (its centre is crossed
    // twice by the XOR pen), nothing at the last point.
    std::set<Pixel> expected = startRing(10, 10);
    for (int i = 1; i <= 299; ++i) {
        const int32_t x = 10 + 10 * (i % 60), y = 10 + 10 * (i / 60);
        for (const auto& p :
             std::vector<Pixel>{{x - 1, y - 1}, {x + 1, y + 1}, {x - 1, y + 1}, {x + 1, y - 1}})
            expected.insert(p);
    }
    EXPECT_EQ(paintedPixels(), expected);
}

TEST_F(CanvasBatchesTest, TwoPointSegmentGetsOnlyTheStartRing) {
    wireFrame();
    const Segment seg = {{30, 40}, {80, 40}};
    store::curCount = 1;
    render::addPointMarksFromSegment(seg);
    EXPECT_EQ(render::pointMarkBatch.pointCount, 0);
    EXPECT_EQ(tekening.polyPolylineCalls, 0);
    EXPECT_EQ(paintedPixels(), startRing(30, 40));
}

TEST_F(CanvasBatchesTest, PointMarkIsASmallCrossOfThreePixelsEachWay) {
    const std::set<Pixel> cross = {{19, 19}, {20, 20}, {21, 21}, {19, 21}, {21, 19}};
    // Copy pen on a black canvas: the white cross.
    tekening.backColour = 0;
    tekening.clear();
    render::addPointMark(20.0f, 20.0f);
    EXPECT_EQ(render::pointMarkBatch.pointCount, 4);
    EXPECT_EQ(render::pointMarkBatch.polylineCount, 2);
    render::flushPointMarks();
    EXPECT_EQ(paintedPixels(), cross);

    // drawPointCross at once in its colour, the pen put back.
    tekening.backColour = white;
    tekening.clear();
    tekening.penColour = rgb(0, 0, 255);
    render::drawPointCross(20, 20, rgb(255, 0, 0));
    EXPECT_EQ(paintedPixels(), cross);
    EXPECT_EQ(tekening.getPixel(21, 19), rgb(255, 0, 0));
    EXPECT_EQ(tekening.penColour, rgb(0, 0, 255));
}

TEST_F(CanvasBatchesTest, PointBufferMarksMatchTheSegmentMarks) {
    wireFrame();
    const Segment seg = {{50, 50}, {60, 52}, {70, 58}, {80, 70}, {90, 90}};
    store::curCount = 4;
    render::addPointMarksFromSegment(seg);
    render::flushPointMarks();
    const auto fromSegment = tekening.image().copy();

    tekening.clear();
    render::copySegmentToPointBuffer(seg);
    render::addPointMarksFromPointBuffer();
    render::flushPointMarks();
    EXPECT_TRUE(tekening.image() == fromSegment);
}

TEST_F(CanvasBatchesTest, SegmentPointsAreRoundedHalfToEven) {
    const Segment seg = {{2.5f, 3.5f}, {-18.5f, 0.49f}, {7.51f, -2.5f}};
    store::curCount = 2;
    render::gdiPointBuffer[3] = {99, 99};
    render::copySegmentToPointBuffer(seg);
    EXPECT_EQ(render::gdiPointBuffer[0].x, 2);
    EXPECT_EQ(render::gdiPointBuffer[0].y, 4);
    EXPECT_EQ(render::gdiPointBuffer[1].x, -18);
    EXPECT_EQ(render::gdiPointBuffer[1].y, 0);
    EXPECT_EQ(render::gdiPointBuffer[2].x, 8);
    EXPECT_EQ(render::gdiPointBuffer[2].y, -2);
    EXPECT_EQ(render::gdiPointBuffer[3].x, 99); // the fill count is the caller's
}

TEST_F(CanvasBatchesTest, WrappersRoundAndShareTheCurrentPosition) {
    render::moveCanvasPen(2.5, 10.0); // (2, 10)
    render::lineCanvasTo(5.5, 10.0);  // to (6, 10): pixels 2..5
    render::lineCanvasToPixel(6, 12); // (6, 10), (6, 11)
    render::drawCanvasStroke(20.4, 1.0, 20.4, 3.0);
    render::setCanvasPixel(30, 30, rgb(0, 255, 0));
    const std::set<Pixel> expected = {{2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10},
                                      {6, 11}, {20, 1}, {20, 2}, {30, 30}};
    EXPECT_EQ(paintedPixels(), expected);
    EXPECT_EQ(tekening.getPixel(30, 30), rgb(0, 255, 0));
}

TEST_F(CanvasBatchesTest, PointBufferDrawsOneCallThroughItsFirstPoints) {
    render::gdiPointBuffer[0] = {0, 0};
    render::gdiPointBuffer[1] = {4, 0};
    render::gdiPointBuffer[2] = {4, 3};
    render::gdiPointBuffer[3] = {40, 40};
    render::drawPolylineBuffer(3);
    EXPECT_EQ(paintedPixels(), (std::set<Pixel>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}}));

    tekening.clear();
    render::gdiPointBuffer = {};
    render::gdiPointBuffer[0] = {0, 5};
    render::gdiPointBuffer[1] = {3, 5};
    render::gdiPointBuffer[2] = {6, 5};
    render::gdiPointBuffer[3] = {9, 5};
    render::drawPolyBezierBuffer(4);
    EXPECT_EQ(paintedPixels().size(), 9u);

    try {
        render::drawPolylineBuffer(502);
        FAIL() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(CanvasBatchesTest, HandleLinesAreDrawnInTheHandleColour) {
    render::handleColour = rgb(60, 60, 160);
    tekening.penColour = rgb(5, 5, 5);
    render::addBatchLine(render::handleLineBatch, {10, 10}, {14, 10});
    render::addBatchLine(render::handleLineBatch, {10, 12}, {10, 14});
    render::flushHandleLines();
    EXPECT_EQ(tekening.getPixel(13, 10), rgb(60, 60, 160));
    EXPECT_EQ(tekening.getPixel(10, 13), rgb(60, 60, 160));
    EXPECT_EQ(paintedPixels().size(), 6u);
    EXPECT_EQ(render::handleLineBatch.pointCount, 0);
    EXPECT_EQ(render::handleLineBatch.polylineCount, 0);
    EXPECT_EQ(tekening.penColour, rgb(5, 5, 5));
    EXPECT_EQ(tekening.polyPolylineCalls, 1);
}

} // namespace
