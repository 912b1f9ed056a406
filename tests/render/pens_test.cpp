// The pens by view mode and colour code, the colours by line kind, the kind-coloured point and
// line calls, the red marker and the shown-colour probe, checked on the canvas.
#include "shared/smallhelpers.h"
#include "platform/canvas.h"
#include "render/pens.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"

#include <QImage>

#include <vector>

using platform::rgb;
using platform::tekening;

namespace {

class PensTest : public qmtest::QmTest {};

// A negative value cannot equal a colour built by rgb(), so it can stand in the handle column
// without hiding a real expectation.
constexpr int32_t keep = -2; // handleColour left as it was
// No row below expects this value as a handle colour, so an unwanted write to handleColour shows
// up as a mismatch.
constexpr int32_t untouchedHandle = 0x123456;

// One call of selectDrawColour: view and code go in, pen and handle are the colours expected
// afterwards.
struct PenCase {
    int16_t view;
    int16_t code;
    int32_t pen;
    int32_t handle;
};

TEST_F(PensTest, PenColourFollowsViewModeAndColourCode) {
    // Window text and black are both 0 here, so a row with wt and a row with black check the same
    // number; the two names only record which colour is meant.
    const int32_t wt = 0; // window text
    const int32_t white = rgb(255, 255, 255), black = rgb(0, 0, 0), fill = rgb(1, 2, 3),
                  border = rgb(4, 5, 6);
    const int32_t grey220 = rgb(220, 220, 220), grey100 = rgb(100, 100, 100), grey200 = rgb(200, 200, 200);
    const int32_t blue = rgb(0, 0, 255), dark = rgb(0, 0, 180), h40 = rgb(40, 40, 40);
    // Six view modes, each with the same sixteen codes in the same order, so a new code needs a
    // row in every block. The handle colour changes only for codes -103 and -104, and only in
    // views 1, 2 and 3.
    const std::vector<PenCase> cases = {
        // normal view
        {0, -101, rgb(0, 255, 0), keep},
        {0, -102, rgb(255, 0, 0), keep},
        {0, -103, rgb(0, 100, 255), keep},
        {0, -104, rgb(0, 212, 255), keep},
        {0, -110, wt, keep},
        {0, -120, black, keep},
        {0, 1, blue, keep},
        {0, 10, dark, keep},
        {0, 66, grey220, keep},
        {0, 77, grey100, keep},
        {0, -1, white, keep},
        {0, -7, white, keep},
        {0, -900, wt, keep},
        {0, -999, wt, keep},
        {0, 20, wt, keep},
        {0, -50, wt, keep},
        // wire-frame view
        {1, -101, rgb(255, 0, 255), keep},
        {1, -102, rgb(0, 255, 255), keep},
        {1, -103, rgb(255, 155, 0), h40},
        {1, -104, rgb(255, 65, 0), rgb(60, 60, 160)},
        {1, -110, rgb(55, 0, 255), keep},
        {1, -120, white, keep},
        {1, 1, rgb(255, 255, 0), keep},
        {1, 10, rgb(255, 255, 60), keep},
        {1, 66, grey220, keep},
        {1, 77, wt, keep},
        {1, -1, white, keep},
        {1, -7, white, keep},
        {1, -900, wt, keep},
        {1, -999, wt, keep},
        {1, 20, wt, keep},
        {1, -50, wt, keep},
        // plot job, traced path
        {2, -101, black, keep},
        {2, -102, black, keep},
        {2, -103, black, h40},
        {2, -104, black, h40},
        {2, -110, wt, keep},
        {2, -120, black, keep},
        {2, 1, blue, keep},
        {2, 10, dark, keep},
        {2, 66, grey220, keep},
        {2, 77, wt, keep},
        {2, -1, white, keep},
        {2, -7, wt, keep},
        {2, -900, wt, keep},
        {2, -999, wt, keep},
        {2, 20, wt, keep},
        {2, -50, wt, keep},
        // plot job, figure before tracing
        {3, -101, grey100, keep},
        {3, -102, grey100, keep},
        {3, -103, grey100, h40},
        {3, -104, grey100, h40},
        {3, -110, wt, keep},
        {3, -120, grey100, keep},
        {3, 1, grey200, keep},
        {3, 10, dark, keep},
        {3, 66, grey220, keep},
        {3, 77, wt, keep},
        {3, -1, white, keep},
        {3, -7, wt, keep},
        {3, -900, wt, keep},
        {3, -999, wt, keep},
        {3, 20, wt, keep},
        {3, -50, wt, keep},
        // a view mode without a table
        {4, -101, black, keep},
        {4, -102, black, keep},
        {4, -103, black, keep},
        {4, -104, black, keep},
        {4, -110, black, keep},
        {4, -120, black, keep},
        {4, 1, black, keep},
        {4, 10, black, keep},
        {4, 66, black, keep},
        {4, 77, black, keep},
        {4, -1, black, keep},
        {4, -7, black, keep},
        {4, -900, black, keep},
        {4, -999, black, keep},
        {4, 20, black, keep},
        {4, -50, black, keep},
        // colour view
        {10, -101, black, keep},
        {10, -102, black, keep},
        {10, -103, black, keep},
        {10, -104, black, keep},
        {10, -110, black, keep},
        {10, -120, white, keep},
        {10, 1, blue, keep},
        {10, 10, dark, keep},
        {10, 66, grey220, keep},
        {10, 77, black, keep},
        {10, -1, white, keep},
        {10, -7, white, keep},
        {10, -900, fill, keep},
        {10, -999, border, keep},
        {10, 20, black, keep},
        {10, -50, black, keep},
    };
    // These two colours are expected only in view 10, for codes -900 and -999. Both are real
    // colours; the value -1 takes another path, which the next test covers.
    render::fillColour = fill;
    render::borderColour = border;
    // The segment type matters to the result: with type -1, code -110 in view 1 gives rgb(0, 255,
    // 255) and not the rgb(55, 0, 255) of the table.
    store::curType = -2;
    for (const auto& k : cases) {
        render::viewMode = k.view;
        // Handle and pen are set again for each case to colours that no row expects. Without this,
        // a call that sets nothing could pass on the colour left by the case before it.
        render::handleColour = untouchedHandle;
        tekening.penColour = 0x0ABCDE;
        // A mode other than the copy pen, so that the check at the end of the loop would notice a
        // colour choice that also resets the draw mode.
        tekening.drawMode = platform::drawModeXorPen;
        render::selectDrawColour(k.code);
        EXPECT_EQ(tekening.penColour, k.pen) << "view " << k.view << " code " << k.code;
        EXPECT_EQ(render::handleColour, k.handle == keep ? untouchedHandle : k.handle)
            << "view " << k.view << " code " << k.code;
        EXPECT_EQ(tekening.drawMode, platform::drawModeXorPen);
    }
}

TEST_F(PensTest, EditedSmoothCurveTakesThePolylinePenAndNoFillDrawsBlack) {
    render::viewMode = 1;
    store::curType = -1;
    render::selectDrawColour(-110);
    EXPECT_EQ(tekening.penColour, rgb(0, 255, 255));

    render::viewMode = 10;
    // -1 stands for no colour. The pen must then become 0, and it is set to rgb(9, 9, 9) before
    // each call so that a pen merely left alone fails.
    render::fillColour = -1;
    render::borderColour = -1;
    tekening.penColour = rgb(9, 9, 9);
    render::selectDrawColour(-900);
    EXPECT_EQ(tekening.penColour, 0);
    tekening.penColour = rgb(9, 9, 9);
    render::selectDrawColour(-999);
    EXPECT_EQ(tekening.penColour, 0);
}

TEST_F(PensTest, KindColoursFollowTheirTable) {
    // A background that no other row expects, which proves that kinds -15 and -1 read this
    // variable and not a fixed colour.
    commands::canvasBackColour = rgb(9, 8, 7);
    const std::vector<std::pair<int16_t, int32_t>> cases = {
        {1, rgb(0, 0, 255)},
        {2, rgb(125, 125, 125)},
        {7, 0},
        {-7, rgb(255, 255, 255)},
        {10, rgb(0, 0, 180)},
        {15, rgb(255, 255, 255)},
        {20, rgb(100, 100, 100)},
        {25, rgb(0, 255, 0)},
        {31, 0},
        {33, rgb(255, 0, 0)},
        {-15, rgb(9, 8, 7)},
        {-1, rgb(9, 8, 7)},
        {0, 0},
        {5, 0},
        {77, 0},
    };
    for (const auto& [kind, colour] : cases) {
        // Seeded with a colour outside the table, so kinds that expect 0, such as 5 or 77, must
        // really write 0.
        render::kindColour = 0x55AA55;
        render::penColourForKind(kind);
        EXPECT_EQ(render::kindColour, colour) << "kind " << kind;
    }
}

TEST_F(PensTest, KindCallsDrawFromTheCurrentPositionAndKeepThePen) {
    tekening.penColour = rgb(1, 1, 1);
    // The point sets both the current position and the kind colour. The next line runs from (3, 4)
    // to (6, 4) in blue and leaves out its end pixel, so the following line in kind 33 starts on
    // (6, 4) in red and stops before (6, 7).
    render::drawCanvasPoint(3, 4, 1);
    render::drawCanvasLineTo(6, 4);
    render::drawCanvasLineToInKind(6, 7, 33);
    render::drawCanvasLine(20, 20, 23, 20, 25);
    // Takes no kind of its own: it goes on from (23, 20) in the green of the call before it, which
    // is why (23, 21) is green.
    render::drawCanvasLineTo(23, 22);
    for (int32_t x = 3; x <= 5; ++x)
        EXPECT_EQ(tekening.getPixel(x, 4), rgb(0, 0, 255));
    EXPECT_EQ(tekening.getPixel(6, 4), rgb(255, 0, 0));
    EXPECT_EQ(tekening.getPixel(6, 6), rgb(255, 0, 0));
    EXPECT_EQ(tekening.getPixel(6, 7), rgb(255, 255, 255));
    EXPECT_EQ(tekening.getPixel(22, 20), rgb(0, 255, 0));
    EXPECT_EQ(tekening.getPixel(23, 21), rgb(0, 255, 0));
    EXPECT_EQ(tekening.penColour, rgb(1, 1, 1));
}

// In XOR, a line drawn in kind 15 and again in kind -15 on the white canvas is gone.
TEST_F(PensTest, WhiteKindAndBackgroundKindEraseEachOtherInXor) {
    // A deep copy, so the drawing that follows cannot change the picture it is compared with.
    const auto blank = tekening.image().copy();
    tekening.drawMode = platform::drawModeXorPen;
    render::drawCanvasLine(5, 5, 50, 30, 15);
    // White XOR white is 0, which shows that the first line was really drawn before the second one
    // removes it.
    EXPECT_EQ(tekening.getPixel(5, 5), 0);
    render::drawCanvasLine(5, 5, 50, 30, -15);
    EXPECT_TRUE(tekening.image() == blank);
}

TEST_F(PensTest, MarkerIsARedDiscOfRadiusThreeOnThePointsCanvasPosition) {
    // Canvas x is 10 + 5 * 2 = 20 and canvas y is 100 - 20 * 2 = 60, as y runs upwards in the
    // drawing.
    render::zoom = 2;
    render::offX = 10;
    render::offY = 100;
    tekening.fillColour = rgb(7, 7, 7);
    tekening.fillStyle = platform::fillStyleTransparent;
    render::drawMarker(5.0f, 20.0f); // canvas (20, 60)
    int red = 0;
    for (int32_t y = 50; y <= 70; ++y)
        for (int32_t x = 10; x <= 30; ++x) {
            const int32_t dx = x - 20, dy = y - 60;
            // The limit 12 gives the pixel shape of the disc: (3, 1) with 10 is inside, (3, 2)
            // with 13 is outside.
            const int32_t expected = dx * dx + dy * dy <= 12 ? rgb(255, 0, 0) : rgb(255, 255, 255);
            EXPECT_EQ(tekening.getPixel(x, y), expected) << x << "," << y;
            red += expected != rgb(255, 255, 255);
        }
    // Rows of the disc from the middle outwards are 7, 7, 5 and 3 pixels wide: 7 + 2 * (7 + 5 + 3)
    // = 37.
    EXPECT_EQ(red, 37);
    EXPECT_EQ(tekening.fillColour, rgb(7, 7, 7));
    EXPECT_EQ(tekening.fillStyle, platform::fillStyleTransparent);
    // Fill colour and style come back after the marker, but the kind colour stays red for later
    // calls that take no kind.
    EXPECT_EQ(render::kindColour, rgb(255, 0, 0));
}

TEST_F(PensTest, ShownColourProbeLeavesItsPixelAsItFoundIt) {
    // A colour unlike the one probed, so a probe that did not put the pixel back would be seen.
    tekening.setPixel(10, 10, rgb(12, 34, 56));
    int32_t colour = rgb(200, 100, 0);
    render::nearestCanvasColour(colour);
    EXPECT_EQ(colour, rgb(200, 100, 0));
    EXPECT_EQ(tekening.getPixel(10, 10), rgb(12, 34, 56));
    tekening.resize(8, 8); // no probe pixel: the colour stays
    render::nearestCanvasColour(colour);
    EXPECT_EQ(colour, rgb(200, 100, 0));
}

TEST_F(PensTest, DrawingColoursGiveTheCanvasItsBackground) {
    tekening.backColour = rgb(1, 2, 3);
    commands::setDrawingColours();
    // The diagonal passes through (5, 5), so the pixel is white at the end only if clear() wipes
    // it with the new background and not with rgb(1, 2, 3).
    tekening.line(0, 0, 30, 30);
    tekening.clear();
    EXPECT_EQ(tekening.getPixel(5, 5), rgb(255, 255, 255));
}

} // namespace
