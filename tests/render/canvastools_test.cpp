// The canvas tools: the magnifier run as command 20001 with a scripted drag, the previews of a
// shape being dragged, the two-colour box and erasing rectangles to white.
#include "render/canvastools.h"
#include "pointedit/shapedrag.h"

#include "commands/commandrunner.h"
#include "render/rubberband.h"
#include "shared/smallhelpers.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "render/pens.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "support/canvasinput.h"
#include "support/testenv.h"

#include <QImage>

#include <string>
#include <vector>

namespace {

using namespace render;
using platform::rgb;
using qmtest::dragTo;
using qmtest::nothingHappens;
using qmtest::pressAt;
using qmtest::releaseAt;
using qmtest::script;
using qmtest::typed;

int32_t patternColour(int32_t x, int32_t y) {
    return rgb(x % 256, y % 256, (7 * x + 13 * y) % 256);
}

class CanvasTools : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        useCanvas(640, 480);
        startup::languageTexts[61] = "drag a window";
    }
    static void useCanvas(int16_t w, int16_t h) {
        platform::tekening.reset(w, h);
        canvasWidth = w;
        canvasHeight = h;
    }
    // Every pixel its own colour, so a copied pixel tells where it came from.
    static void paintPattern() {
        platform::Canvas& c = platform::tekening;
        for (int32_t y = 0; y < c.height(); ++y)
            for (int32_t x = 0; x < c.width(); ++x)
                c.setPixel(x, y, patternColour(x, y));
    }
    // A press-drag-release of the window from (x1, y1) to (x2, y2), by way of a point further
    // out, as a hand overshoots.
    static std::vector<qmtest::Step> dragWindow(int x1, int y1, int x2, int y2) {
        return {pressAt(x1, y1), dragTo(x1 + 3, y1 + 3), dragTo(x1 + 30, y1 + 30), dragTo(x2, y2), releaseAt(x2, y2)};
    }
    static void runMagnifier(const std::vector<qmtest::Step>& drag) {
        platform::inputScript.assign(drag.begin(), drag.end());
        commands::runCommand(20001);
    }
    // The colour of the enlarged block of source column c, row r (counted from the lower right);
    // -2 when its 25 pixels differ.
    static int32_t blockColour(int32_t c, int32_t r) {
        const platform::Canvas& t = platform::tekening;
        const int32_t x = t.width() - 1 - 5 * c, y = t.height() - 1 - 5 * r;
        const int32_t colour = t.getPixel(x, y);
        for (int32_t j = 0; j < 5; ++j)
            for (int32_t k = 0; k < 5; ++k)
                if (t.getPixel(x - j, y - k) != colour) return -2;
        return colour;
    }
    // Pixels outside the block of cols x rows enlarged pixels at the lower right are as before.
    static int32_t changedOutsideBlock(const platform::Canvas& before, int32_t cols, int32_t rows) {
        const platform::Canvas& t = platform::tekening;
        int32_t changed = 0;
        for (int32_t y = 0; y < t.height(); ++y)
            for (int32_t x = 0; x < t.width(); ++x) {
                const bool inBlock = x >= t.width() - 5 * cols && y >= t.height() - 5 * rows;
                if (!inBlock && t.getPixel(x, y) != before.getPixel(x, y)) ++changed;
            }
        return changed;
    }
};

// ---- Magnifier

TEST_F(CanvasTools, TheMagnifierEnlargesTheDraggedPixelsIntoTheLowerRightCorner) {
    // The drag's own refreshes, from the same script without the magnifier.
    paintPattern();
    platform::inputScript.assign({});
    const auto drag = dragWindow(100, 100, 120, 115);
    platform::inputScript.assign(drag.begin(), drag.end());
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const int64_t atStart = platform::tekening.refreshCount;
    asInsideACommand(); // the press is the drag's, not one that starts the select tool
    commands::getDragRect(10, x1, y1, x2, y2);
    commands::commandRunning = 0;
    const int64_t dragRefreshes = platform::tekening.refreshCount - atStart;

    paintPattern();
    const platform::Canvas before = platform::tekening;
    const int16_t slot = store::undoSlot;
    const int64_t refreshes = platform::tekening.refreshCount;
    runMagnifier(drag);

    ASSERT_EQ(commands::windowRect.x2 - commands::windowRect.x1, 20);
    ASSERT_EQ(commands::windowRect.y2 - commands::windowRect.y1, 15);
    // 21 x 16 source pixels into 105 x 80 pixels, read from (120, 115) leftward and upward.
    for (int32_t c = 0; c <= 20; ++c)
        for (int32_t r = 0; r <= 15; ++r)
            ASSERT_EQ(blockColour(c, r), before.getPixel(120 - c, 115 - r)) << c << " " << r;
    EXPECT_EQ(changedOutsideBlock(before, 21, 16), 0);
    // After columns 0, 10 and 20, and at the end.
    EXPECT_EQ(platform::tekening.refreshCount - refreshes, dragRefreshes + 4);
    EXPECT_EQ(store::undoSlot, slot);
}

TEST_F(CanvasTools, NearTheCornerTheMagnifierReadsWhatItHasAlreadyEnlarged) {
    paintPattern();
    const platform::Canvas before = platform::tekening;
    runMagnifier(dragWindow(600, 450, 620, 465));
    ASSERT_EQ(commands::windowRect.x2, 620);
    ASSERT_EQ(commands::windowRect.y2, 465);
    // Source column 0 was read before the copy reached it.
    EXPECT_EQ(blockColour(0, 0), before.getPixel(620, 465));
    // Source pixel (615, 465) lies in the block of column 4, row 2, which was painted with
    // (616, 463) before column 5 read it.
    EXPECT_EQ(blockColour(5, 0), before.getPixel(616, 463));
    EXPECT_NE(blockColour(5, 0), before.getPixel(615, 465));
}

TEST_F(CanvasTools, TheMagnifierSamplesAtMost51PixelsASideAndStaysOnTheCanvas) {
    struct Case {
        const char* what;
        int16_t w, h;
        int x1, y1, x2, y2;
        int32_t cols, rows; // source pixels sampled
    };
    const Case cases[] = {
        // 80 x 60 dragged: 51 x 51 sampled, all within the dragged rectangle.
        {"wide drag", 640, 480, 100, 100, 180, 160, 51, 51},
        // A canvas 40 high holds 8 enlarged rows, one 40 wide 8 enlarged columns.
        {"low canvas", 400, 40, 5, 5, 85, 13, 51, 8},
        {"narrow canvas", 40, 400, 5, 5, 13, 85, 8, 51},
    };
    for (const Case& k : cases) {
        useCanvas(k.w, k.h);
        paintPattern();
        const platform::Canvas before = platform::tekening;
        runMagnifier(dragWindow(k.x1, k.y1, k.x2, k.y2));
        ASSERT_EQ(commands::windowRect.x2, k.x2) << k.what;
        ASSERT_EQ(commands::windowRect.y2, k.y2) << k.what;
        for (int32_t c = 0; c < k.cols; ++c)
            for (int32_t r = 0; r < k.rows; ++r)
                ASSERT_EQ(blockColour(c, r), before.getPixel(k.x2 - c, k.y2 - r)) << k.what << " " << c << " " << r;
        EXPECT_EQ(changedOutsideBlock(before, k.cols, k.rows), 0) << k.what;
    }
}

TEST_F(CanvasTools, ACancelledMagnifierLeavesTheCanvasUntouched) {
    for (const auto& cancel : {std::vector<qmtest::Step>{nothingHappens(), typed(27)},
                               // Esc while dragging goes back to waiting for the first corner (the held button starts
                               // the drag again there); a second Esc while waiting ends it.
                               std::vector<qmtest::Step>{pressAt(100, 100), dragTo(103, 103), dragTo(130, 130), typed(27),
                                                         releaseAt(130, 130), typed(27), typed(27)}}) {
        paintPattern();
        const QImage before = platform::tekening.image().copy();
        runMagnifier(cancel);
        EXPECT_TRUE(platform::tekening.image() == before);
    }
}

// ---- Shape previews

struct PreviewCase {
    const char* what;
    int16_t mode;
    float x1, y1, x2, y2;
    std::vector<std::vector<store::Row>> curves; // -3 segments drawn after the box, in order
};

void drawReference(const PreviewCase& p) {
    penColourForKind(1);
    platform::tekening.box(static_cast<int32_t>(p.x1), static_cast<int32_t>(p.y1), static_cast<int32_t>(p.x2),
                           static_cast<int32_t>(p.y2), kindColour);
    for (const auto& curve : p.curves) {
        for (size_t i = 0; i < curve.size(); ++i)
            if (!(p.mode == 4 && i == 2 && &curve != &p.curves.front())) store::segmentBuf[static_cast<int>(i)] = curve[i];
        store::curType = -3;
        store::curCount = static_cast<int16_t>(curve.size() - 1);
        int16_t code = -7;
        drawBufferedSegment(code);
    }
}

TEST_F(CanvasTools, ShapePreviewsDrawTheBoxAndTheirCurvesAndVanishWhenDrawnTwice) {
    const PreviewCase cases[] = {
        {"box", 1, 100, 100, 200, 160, {}},
        {"square: one circle through the top and bottom middle points", 2, 100, 100, 160, 160,
         {{{130, 100}, {130, 160}, {130, 100}}}},
        // d = -40: the arcs' middle points 20 pixels inside the left and right edges.
        {"wide ellipse of arcs", 2, 100, 100, 200, 160,
         {{{150, 160}, {180, 130}, {200, 130}, {150, 100}}, {{150, 100}, {120, 130}, {100, 130}, {150, 160}}}},
        {"tall ellipse of arcs, corners reversed", 2, 160, 200, 100, 100,
         {{{100, 150}, {130, 180}, {130, 200}, {160, 150}}, {{160, 150}, {130, 120}, {130, 100}, {100, 150}}}},
        // hx = 28, hy = 16.8; the middle point is set once, before the first quarter.
        {"Bezier ellipse", 4, 100, 100, 200, 160,
         {{{150, 160}, {122, 160}, {100, 130}, {100, 146.8f}, {100, 130}},
          {{100, 130}, {100, 113.2f}, {0, 0}, {122, 100}, {150, 100}},
          {{150, 100}, {178, 100}, {0, 0}, {200, 113.2f}, {200, 130}},
          {{200, 130}, {200, 146.8f}, {0, 0}, {178, 160}, {150, 160}}}},
    };
    viewMode = 1;
    platform::tekening.drawMode = platform::drawModeXorPen;
    for (const PreviewCase& p : cases) {
        platform::tekening.clear();
        const QImage white = platform::tekening.image().copy();
        segmentDispatchCounts = {};
        drawShapeDragPreview(p.mode, p.x1, p.y1, p.x2, p.y2, 1);
        const QImage preview = platform::tekening.image().copy();
        const store::SegmentBuffer left = store::segmentBuf;
        const int16_t leftCount = store::curCount;
        EXPECT_EQ(segmentDispatchCounts.arcs + segmentDispatchCounts.beziers, static_cast<int32_t>(p.curves.size()))
            << p.what;

        platform::tekening.clear();
        drawReference(p);
        EXPECT_TRUE(platform::tekening.image() == preview) << p.what;
        if (!p.curves.empty()) {
            // The last curve stays in the buffer.
            EXPECT_EQ(store::curType, -3) << p.what;
            ASSERT_EQ(leftCount, store::curCount) << p.what;
            for (int i = 0; i <= leftCount; ++i) {
                EXPECT_FLOAT_EQ(left[i].x, store::segmentBuf[i].x) << p.what << " " << i;
                EXPECT_FLOAT_EQ(left[i].y, store::segmentBuf[i].y) << p.what << " " << i;
            }
        }

        // Drawn twice with the erase kind under the XOR pen, the preview is gone.
        platform::tekening.clear();
        drawShapeDragPreview(p.mode, p.x1, p.y1, p.x2, p.y2, -7);
        EXPECT_FALSE(platform::tekening.image() == white) << p.what;
        drawShapeDragPreview(p.mode, p.x1, p.y1, p.x2, p.y2, -7);
        EXPECT_TRUE(platform::tekening.image() == white) << p.what;
    }
}

TEST_F(CanvasTools, AnotherPreviewModeDrawsNothing) {
    viewMode = 1;
    platform::tekening.drawMode = platform::drawModeXorPen;
    const QImage white = platform::tekening.image().copy();
    for (int16_t mode : {0, 3, 10})
        drawShapeDragPreview(mode, 100, 100, 200, 160, -7);
    EXPECT_TRUE(platform::tekening.image() == white);
}

// ---- Two-colour boxes

TEST_F(CanvasTools, TwoColourBoxesTakeTheirOutlineAndFillFromTheColourTable) {
    struct Case {
        int16_t code;
        int32_t outline, fill;
    };
    commands::canvasBackColour = rgb(250, 240, 230);
    const Case cases[] = {
        {1, rgb(0, 0, 255), rgb(0, 0, 255)},
        {7, rgb(0, 0, 0), rgb(0, 0, 0)},
        {10, rgb(0, 0, 180), rgb(0, 0, 180)},
        {15, rgb(255, 255, 255), rgb(255, 255, 255)},
        {18, rgb(225, 225, 255), rgb(225, 225, 255)},
        {77, rgb(124, 124, 124), windowTextColour},
        {-3, rgb(250, 240, 230), rgb(250, 240, 230)},
        {5, windowTextColour, windowTextColour},
    };
    for (const Case& k : cases) {
        platform::tekening.penColour = rgb(9, 9, 9);
        platform::tekening.filledBox(0, 0, 60, 40);
        drawTwoColourRectangle(10, 10, 30, 20, k.code, k.code);
        EXPECT_EQ(platform::tekening.getPixel(10, 10), k.outline) << k.code;
        EXPECT_EQ(platform::tekening.getPixel(30, 15), k.outline) << k.code;
        EXPECT_EQ(platform::tekening.getPixel(11, 11), k.fill) << k.code;
        EXPECT_EQ(platform::tekening.getPixel(29, 19), k.fill) << k.code;
        EXPECT_EQ(platform::tekening.getPixel(31, 15), rgb(9, 9, 9)) << k.code;
    }
}

// ---- Erasing

TEST_F(CanvasTools, EraseScreenRectPaintsColumnsX1ToX2WhiteWithinTheCanvasMargins) {
    platform::Canvas& c = platform::tekening;
    c.penColour = rgb(0, 0, 0);
    c.filledBox(0, 0, 639, 479);
    c.penColour = rgb(1, 2, 3);
    c.drawMode = platform::drawModeXorPen;
    const int64_t refreshes = c.refreshCount;

    eraseScreenRect(-10, 20, 5, 8);     // starts at column 0
    eraseScreenRect(100, 700, 470, 480); // stops at column 635 and row 475
    EXPECT_EQ(c.penColour, rgb(1, 2, 3));
    EXPECT_EQ(c.drawMode, platform::drawModeXorPen);
    EXPECT_EQ(c.refreshCount - refreshes, 2);

    const int32_t white = rgb(255, 255, 255), black = rgb(0, 0, 0);
    struct Probe {
        int x, y;
        int32_t colour;
    };
    for (const Probe& p : {Probe{0, 5, white}, Probe{20, 8, white}, Probe{21, 5, black}, Probe{0, 4, black},
                           Probe{0, 9, black}, Probe{100, 470, white}, Probe{635, 475, white}, Probe{99, 470, black},
                           Probe{636, 470, black}, Probe{100, 476, black}})
        EXPECT_EQ(c.getPixel(p.x, p.y), p.colour) << p.x << " " << p.y;
}

TEST_F(CanvasTools, EraseRectangleBetweenConvertsDrawingUnitsAndKeepsTheCallersValues) {
    platform::Canvas& c = platform::tekening;
    c.penColour = rgb(0, 0, 0);
    c.filledBox(0, 0, 639, 479);
    zoom = 2;
    offX = 10;
    offY = 400;
    float x1 = 10, x2 = 20, y1 = 30, y2 = 50;
    eraseRectangleBetween(x1, x2, y1, y2);
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(x2, 20);
    EXPECT_EQ(y1, 30);
    EXPECT_EQ(y2, 50);
    // Canvas x 30..50, rows 300 (drawing y 50) to 340 (drawing y 30).
    const int32_t white = rgb(255, 255, 255), black = rgb(0, 0, 0);
    EXPECT_EQ(c.getPixel(30, 300), white);
    EXPECT_EQ(c.getPixel(50, 340), white);
    EXPECT_EQ(c.getPixel(29, 320), black);
    EXPECT_EQ(c.getPixel(51, 320), black);
    EXPECT_EQ(c.getPixel(40, 299), black);
    EXPECT_EQ(c.getPixel(40, 341), black);
}

} // namespace
