// The screen renderer: dispatch by segment type from the rows and from the buffer, figure box
// records, the wire-frame batches, polylines, text blocks and the text placement preview.
#include "platform/canvas.h"
#include "platform/runtimeerror.h"
#include "render/canvasbatches.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "render/walkerhelpers.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/textfigurecalls.h"
#include "support/testenv.h"
#include "render/textfigures.h"
#include "store/textlines.h"

#include <QImage>

#include <cmath>
#include <vector>

namespace {

using platform::rgb;
using platform::tekening;
using qmtest::loadSegment;
using qmtest::putRows;
using render::segmentDispatchCounts;

constexpr int32_t white = 0xFFFFFF;
constexpr int32_t yellow = rgb(255, 255, 0);
constexpr int32_t red = rgb(255, 0, 0);

class SegmentRenderer : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        render::offY = 400; // canvas (x, 400 - y)
    }
    // A marker of the code with count points (0, 0), (1, 1), ... at row 7.
    static void laySegment(int16_t code, int count) {
        store::rowAt(7) = {static_cast<float>(code), static_cast<float>(count)};
        for (int i = 0; i < count; ++i)
            store::rowAt(8 + i) = {static_cast<float>(i), static_cast<float>(i)};
    }
    // The counts as one list, in the order of SegmentDispatchCounts.
    static std::vector<int32_t> counts() {
        const render::SegmentDispatchCounts& c = segmentDispatchCounts;
        return {c.polylines, c.smoothCurves, c.arcs,        c.beziers,
                c.multiArcs, c.textBlocks,   c.figureBoxes, c.unknown};
    }
};

TEST_F(SegmentRenderer, EachCodeGoesToItsDrawingRoutineFromTheRowsAndFromTheBuffer) {
    enum { polyline, smooth, arc, bezier, multiArc, textBlock, figureBox, unknown };
    struct Case {
        int16_t code;
        int points;
        int routine;
    };
    const Case cases[] = {
        {-2, 3, polyline}, {-1, 4, smooth},  {-3, 3, arc}, {-3, 4, arc},
        {-3, 5, bezier},   {-3, 6, arc}, // on the screen six points are an arc, not a Bezier
        {-4, 5, multiArc}, {-9, 2, unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << ", " << c.points << " points");
        std::vector<int32_t> expected(8, 0);
        expected[static_cast<size_t>(c.routine)] = 1;
        const int32_t after = 7 + c.points + 1 + (c.routine == unknown ? 1 : 0);

        render::resetSegmentRenderer();
        laySegment(c.code, c.points);
        store::curRow = 7;
        int16_t code = 20;
        render::drawRecordAtIndex(code);
        EXPECT_EQ(counts(), expected);
        EXPECT_EQ(store::curRow, after);
        EXPECT_EQ(store::curType, c.code);

        render::resetSegmentRenderer();
        store::curRow = 7;
        store::loadCurrentSegment();
        render::drawBufferedSegment(code);
        EXPECT_EQ(counts(), expected);
        EXPECT_EQ(store::curRow, c.routine == unknown ? 8 : 7);
    }
}

TEST_F(SegmentRenderer, FigureBoxRecordSetsItsRowByHowItWasReached) {
    putRows(7, {{-30, 4}, {10, 20}, {30, 40}, {1, static_cast<float>(red)}, {1, 6}});
    store::curRow = 7;
    int16_t code = 20;
    render::drawRecordAtIndex(code);
    EXPECT_EQ(store::curRow, 12);
    EXPECT_EQ(store::figBoxRow, 7); // five rows before where the cursor ends
    EXPECT_EQ(store::figureFillColour, red);
    EXPECT_EQ(store::figLength, 6);

    store::resetFigureBox();
    store::curRow = 7;
    store::loadCurrentSegment();
    render::drawBufferedSegment(code);
    EXPECT_EQ(store::curRow, 7);
    EXPECT_EQ(store::figBoxRow, 7); // the cursor itself
    EXPECT_EQ(store::figureFillColour, red);
}

TEST_F(SegmentRenderer, PolylineIsDrawnInThePenOfItsColourCode) {
    loadSegment(-2, {{10.5f, 20}, {30, 20}, {30, 40.5f}});
    int16_t code = -102;
    render::drawBufferedSegment(code);
    EXPECT_EQ(tekening.getPixel(10, 20), red); // 10.5 rounds to 10
    EXPECT_EQ(tekening.getPixel(29, 20), red);
    EXPECT_EQ(tekening.getPixel(30, 39), red);
    EXPECT_EQ(tekening.getPixel(30, 40), white); // the last pixel is left out
    EXPECT_EQ(render::gdiPointCount, 3);
}

// Points too far off the canvas for a pixel (a far-off point of an import) raise nothing: the
// canvas shows the lines as the same lines to points on them within reach show them.
TEST_F(SegmentRenderer, APolylineToPointsFarOffDrawsWhatShowsOfIt) {
    using Points = std::vector<store::Row>;
    const struct {
        const char* what;
        Points far, near;
    } cases[] = {
        {"one end far off", {{10, 10}, {10 + 2e12f, 10 + 1e12f}}, {{10, 10}, {2010, 1010}}},
        {"far off at a slope of 3", {{10, 10}, {10 + 1e12f, 10 + 3e12f}}, {{10, 10}, {1010, 3010}}},
        {"out and back", {{100, 300}, {1e15f, 300}, {600, 300}}, {{100, 300}, {5000, 300}, {600, 300}}},
        {"both ends far off", {{-1e15f, 200}, {1e15f, 200}}, {{-5000, 200}, {5000, 200}}},
        {"wholly far off", {{-1e15f, -1e15f}, {1e15f, -1e15f}}, {{-5000, -5000}, {5000, -5000}}},
    };
    render::clipFarPolylines = true; // as in the redraw's walk
    for (const auto& c : cases) {
        const auto draw = [&](const Points& points) {
            tekening.clear();
            loadSegment(-2, points);
            int16_t code = -102;
            render::drawBufferedSegment(code);
            EXPECT_EQ(render::gdiPointCount, static_cast<int32_t>(points.size())) << c.what;
            return tekening.image().copy();
        };
        const QImage near = draw(c.near);
        EXPECT_EQ(draw(c.far), near) << c.what;
    }
    render::clipFarPolylines = false; // elsewhere (an import drawing as it reads) it raises
    loadSegment(-2, cases[0].far);
    int16_t code = -102;
    EXPECT_THROW(render::drawBufferedSegment(code), platform::RuntimeError);
}

// The curves likewise, in the normal and the wire-frame view: a straight curve to points far off
// paints what the same curve to points within reach paints (its handles and point marks there lie
// off the canvas too). An arc whose circle lies too far out to be set up is drawn as its chord.
TEST_F(SegmentRenderer, ACurveToPointsFarOffDrawsWhatShowsOfIt) {
    using Points = std::vector<store::Row>;
    const struct {
        const char* what;
        int16_t code;
        Points far, near;
    } cases[] = {
        {"Bezier", -3, {{10, 300}, {3e11f, 300}, {0, 0}, {6e11f, 300}, {1e12f, 300}},
         {{10, 300}, {3000, 300}, {0, 0}, {6000, 300}, {10000, 300}}},
        {"Bezier from far off", -3, {{-1e12f, 300}, {-6e11f, 300}, {0, 0}, {-3e11f, 300}, {300, 300}},
         {{-10000, 300}, {-6000, 300}, {0, 0}, {-3000, 300}, {300, 300}}},
        {"smooth curve", -1, {{10, 300}, {5e11f, 300}, {1e12f, 300}}, {{10, 300}, {5000, 300}, {10000, 300}}},
        {"smooth curve out and back", -1, {{100, 200}, {1e12f, 200}, {600, 200}},
         {{100, 200}, {10000, 200}, {600, 200}}},
    };
    render::clipFarPolylines = true; // as in the redraw's walk
    for (const int16_t view : {0, 1}) {
        render::viewMode = view;
        for (const auto& c : cases) {
            const auto draw = [&](int16_t code, const Points& points) {
                tekening.clear();
                loadSegment(code, points);
                int16_t colour = -102;
                render::drawBufferedSegment(colour);
                return tekening.image().copy();
            };
            const QImage near = draw(c.code, c.near);
            EXPECT_NE(near.pixel(200, c.near[0].y == 200 ? 200 : 300), qRgb(255, 255, 255)) << c.what;
            EXPECT_EQ(draw(c.code, c.far), near) << c.what << " in view " << view;
        }
    }
    // Arcs through a point far off: they raise nothing, and their start shows.
    int16_t colour = -102;
    for (const Points& arc : {Points{{100, 300}, {1e10f, 1e10f}, {300, 300}}, Points{{10, 300}, {5e11f, 300}, {1e12f, 300}},
                              Points{{100, 300}, {1e12f, 200}, {1e12f, 250}, {1e30f, 300}}})
        for (const int16_t view : {0, 1}) {
            render::viewMode = view;
            tekening.clear();
            loadSegment(-3, arc);
            EXPECT_NO_THROW(render::drawBufferedSegment(colour)) << arc[1].x;
            const int32_t start = tekening.getPixel(static_cast<int>(arc[0].x), 300);
            if (view == 0) EXPECT_EQ(start, red) << arc[1].x;
            else EXPECT_NE(start, white) << arc[1].x; // the start tick crosses it
        }
    render::viewMode = 0;
    render::clipFarPolylines = false; // elsewhere (an import drawing as it reads) they raise
    for (const auto& c : cases) {
        loadSegment(c.code, c.far);
        EXPECT_THROW(render::drawBufferedSegment(colour), platform::RuntimeError) << c.what;
    }
}

TEST_F(SegmentRenderer, BufferedSegmentDrawsOnlyTheBatchesThatHoldSomething) {
    struct Case {
        int16_t view;
        int points;
        int64_t calls;
        int64_t totalPoints;
        int32_t lastPoints;
    };
    const Case cases[] = {
        {0, 5, 0, 0, 0},        // normal view: no marks, no poly-polyline call
        {1, 2, 0, 0, 0},        // a two-point line gets only its start circle
        {1, 5, 1, 12, 12},      // three marks of four points
        {1, 301, 3, 1196, 220}, // 299 marks: two calls of 488 while adding, 220 at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << ", " << c.points << " points");
        tekening.reset(640, 480);
        render::viewMode = c.view;
        std::vector<store::Row> points;
        for (int i = 0; i < c.points; ++i)
            points.push_back({static_cast<float>(10 + i % 50 * 10), static_cast<float>(10 + i / 50 * 10)});
        loadSegment(-2, points);
        int16_t code = -102;
        render::drawBufferedSegment(code);
        EXPECT_EQ(tekening.polyPolylineCalls, c.calls);
        EXPECT_EQ(tekening.polyPolylinePoints, c.totalPoints);
        EXPECT_EQ(tekening.lastPolyPolylinePoints, c.lastPoints);
        EXPECT_EQ(render::pointMarkBatch.pointCount, 0);
    }
}

TEST_F(SegmentRenderer, RecordAtIndexLeavesTheWireFrameMarksInTheBatch) {
    render::viewMode = 1;
    laySegment(-2, 4);
    store::curRow = 7;
    int16_t code = -102;
    render::drawRecordAtIndex(code);
    EXPECT_EQ(render::pointMarkBatch.polylineCount, 4); // two inner points, two strokes each
    EXPECT_EQ(tekening.polyPolylineCalls, 0);
}

TEST_F(SegmentRenderer, TextBlockGoesToTheTextRendererWithEraseTurnedIntoZero) {
    qmtest::recordTextFigureCalls();
    text::textLines[1].text = "Sign";
    putRows(7, {{-20, 5}, {10, 100}, {200, 100}, {200, 150}, {10, 150}, {1, 1}});
    store::figureScreenBox = {5, 6, 7, 8};
    store::curRow = 7;
    int16_t code = -1;
    render::drawRecordAtIndex(code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(qmtest::textFigureCalls, std::vector<int16_t>{0});
    EXPECT_EQ(store::curRow, 13);
    EXPECT_EQ(store::curType, -20);
    EXPECT_EQ(store::curCount, 4);
    // Afterwards the glyph fills may use the whole canvas again.
    const store::FigureScreenBox& box = store::figureScreenBox;
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.xmax, 635);
    EXPECT_EQ(box.ymin, 0);
    EXPECT_EQ(box.ymax, 475);

    code = -120;
    store::curRow = 7;
    render::drawRecordAtIndex(code);
    EXPECT_EQ(code, -120);
    EXPECT_EQ(qmtest::textFigureCalls, (std::vector<int16_t>{0, -120}));
    EXPECT_EQ(segmentDispatchCounts.textBlocks, 2);
}

// The placement preview: the box, a yellow square at each line's start and the baseline; a
// solid guide line reaches a third of the baseline behind the start when the angle is a
// multiple of 45 degrees.
TEST_F(SegmentRenderer, TextPreviewShowsOneBaselinePerLineUnlessTheTextIsSteep) {
    qmtest::recordTextFigureCalls();
    text::textLines[1].text = "one\ntwo\nthree";
    struct Case {
        double degrees;
        float alignment;
        std::vector<std::pair<int, int>> starts; // where yellow squares must be
        bool guide;
    };
    const Case cases[] = {
        {0, 1000, {{100, 100}, {100, 120}, {100, 140}}, true},
        {0, 1003, {{100, 100}, {100, 80}, {100, 60}}, true},
        {0, 1500, {{100, 100}}, true}, // no advance: every line at the start
        {30, 1000, {{100, 100}}, false},
        {45, 1000, {{100, 100}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, code " << c.alignment);
        tekening.reset(640, 480);
        const float angle = static_cast<float>(c.degrees * 0.017453292);
        const float dx = 60.0f * std::cos(angle), dy = 60.0f * std::sin(angle);
        loadSegment(-20, {{90, 160},
                          {300, 160},
                          {300, 90},
                          {90, 90},
                          {1, c.alignment},
                          {100, 100},
                          {angle, 20},
                          {dx, dy}});
        store::curCount = 4;
        int16_t code = 1;
        render::drawBufferedSegment(code);
        EXPECT_TRUE(qmtest::textFigureCalls.empty());
        // The squares are drawn in the dash-dot pattern too, which leaves their right edges
        // whole: count the vertical yellow runs.
        int squares = 0;
        for (int y = 3; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (tekening.getPixel(x, y) == yellow && tekening.getPixel(x, y - 1) == yellow &&
                    tekening.getPixel(x, y - 2) == yellow && tekening.getPixel(x, y + 1) != yellow)
                    ++squares;
        EXPECT_EQ(squares, static_cast<int>(c.starts.size()));
        for (auto [x, y] : c.starts)
            EXPECT_EQ(tekening.getPixel(x + 4, y + 4), yellow) << x << ", " << y;
        // Ten pixels behind the start along the baseline only the guide line can reach.
        const int gx = static_cast<int>(std::lround(100 - 10 * std::cos(angle)));
        const int gy = static_cast<int>(std::lround(100 + 10 * std::sin(angle)));
        EXPECT_EQ(tekening.getPixel(gx, gy) != white, c.guide);
        // The box around the text.
        EXPECT_NE(tekening.getPixel(200, 160), white);
        EXPECT_EQ(tekening.drawStyle, platform::drawStyleSolid);
    }
}

} // namespace
