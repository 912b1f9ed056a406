// The canvas background: the material band of the plotter's cutting width with its marks and
// border lines, light grey outside the border, the plate in white.
#include "platform/canvas.h"
#include "shared/plottervalues.h"
#include "plot/plottersetup.h"
#include "render/materialframe.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"

#include <cmath>

namespace {

using platform::rgb;

constexpr int32_t white = rgb(255, 255, 255), surround = rgb(220, 220, 220), band = rgb(200, 220, 200),
                  frameGrey = rgb(100, 100, 100); // colour code 77 in the normal view

// A 1000 x 800 canvas, 24,000 plotter steps at 400 steps/cm (60 cm), 0.1 cm per unit, zoom 1:
// 40 pixels a 4 cm pitch, 8 pixels a 0.8 cm mark, 600 pixels the band. The plate 786 x 563
// has its bottom-left corner (0.1, 0.1) at canvas (X, Y) = (offX + 0.1, offY - 0.1).
class MaterialFrame : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        platform::tekening.reset(W, H);
        render::canvasWidth = W;
        render::canvasHeight = H;
        plot::panelSizeY = 24000;
        plot::plotterResolution = 400;
        store::unitCm = 0.1f;
        render::zoom = 1;
        place(20, 700);
        qmtest::layOutline(786, 563);
    }
    static constexpr int W = 1000, H = 800;
    static void place(float offX, float offY) {
        render::offX = offX;
        render::offY = offY;
    }
    static int32_t pixel(int x, int y) { return platform::tekening.getPixel(x, y); }
    // Whether column x holds a frame-grey pixel in rows from..to.
    static bool greyInColumn(int x, int from, int to) {
        for (int y = from; y <= to; ++y)
            if (pixel(x, y) == frameGrey) return true;
        return false;
    }
};

TEST_F(MaterialFrame, BandMarksAndBorderFollowTheCuttingWidthAndTheZoom) {
    float left = -1, bottom = -1, top = -1;
    render::computeMaterialFrame(left, bottom, top);
    const double X = 20.1, Y = 699.9; // the plate's bottom-left corner on the canvas
    EXPECT_NEAR(left, X - 8, 1e-3);
    EXPECT_NEAR(bottom, Y + 16, 1e-3); // 8 pixels and one mark below the plate
    EXPECT_NEAR(top, Y - 600 - 16, 1e-3);

    // The band: 600 pixels from the plate's bottom edge up, from the border's left line on.
    EXPECT_EQ(pixel(900, 100), band);
    EXPECT_EQ(pixel(900, 700), band);
    EXPECT_NE(pixel(900, 98), band);
    EXPECT_NE(pixel(900, 702), band);
    EXPECT_EQ(pixel(13, 400), band);
    EXPECT_NE(pixel(11, 400), band);

    // Circle marks every 40 pixels, 8 across: below the band from Y + 4, above it up from
    // Y - 604; nothing between two marks.
    for (int k = 0; k <= 24; ++k) {
        const int mx = 20 + 40 * k;
        SCOPED_TRACE(mx);
        EXPECT_TRUE(greyInColumn(mx, 703, 705));
        EXPECT_TRUE(greyInColumn(mx, 711, 713));
        EXPECT_FALSE(greyInColumn(mx, 707, 709)); // the inside stays as it was
        EXPECT_TRUE(greyInColumn(mx, 87, 89));
        EXPECT_TRUE(greyInColumn(mx, 95, 97));
        EXPECT_FALSE(greyInColumn(mx, 91, 93));
        EXPECT_FALSE(greyInColumn(mx + 20, 700, 715));
        EXPECT_FALSE(greyInColumn(mx + 20, 85, 99));
    }

    // Border lines below and above the marks, and on the left from one to the other, where
    // the band, painted last, leaves it.
    EXPECT_EQ(pixel(500, 716), frameGrey);
    EXPECT_EQ(pixel(500, 84), frameGrey);
    EXPECT_EQ(pixel(12, 90), frameGrey);
    EXPECT_EQ(pixel(12, 710), frameGrey);
}

TEST_F(MaterialFrame, BoundsAtTheCanvasEdges) {
    struct Case {
        const char* what;
        float offX, offY, panelSteps;
        double left, bottom, top;
        bool lowerMarks, upperMarks;
        int firstMarkX; // the first column with marks
    };
    const Case cases[] = {
        {"plate bottom below the canvas", 20, 900, 24000, 12.1, H, 899.9 - 616, false, true, 20},
        {"plate bottom just past the canvas's bottom edge", 20, 801, 24000, 12.1, H, 800.9 - 616, false, true,
         20},
        {"cutting width taller than the canvas", 20, 700, 40000, 12.1, 715.9, 0, true, false, 20},
        {"plate left of the canvas", -35, 700, 24000, 0, 715.9, 83.9, true, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::tekening.reset(W, H);
        place(c.offX, c.offY);
        plot::panelSizeY = c.panelSteps;
        float left = -1, bottom = -1, top = -1;
        render::computeMaterialFrame(left, bottom, top);
        EXPECT_NEAR(left, c.left, 1e-3);
        EXPECT_NEAR(bottom, c.bottom, 1e-3);
        EXPECT_NEAR(top, c.top, 1e-3);
        const int Y = static_cast<int>(c.offY);
        if (c.lowerMarks) {
            EXPECT_TRUE(greyInColumn(c.firstMarkX, Y + 3, Y + 5));
        }
        if (c.upperMarks) {
            EXPECT_TRUE(greyInColumn(c.firstMarkX, Y - 613, Y - 611));
        } else {
            EXPECT_FALSE(greyInColumn(c.firstMarkX, 0, Y - 1));
        }
    }
}

TEST_F(MaterialFrame, GreyOutsideTheBorderThePlateWhiteAndTheCanvasSettingsBack) {
    render::viewMode = 1;
    platform::tekening.drawMode = platform::drawModeXorPen;
    platform::tekening.fillStyle = platform::fillStyleSolid;
    platform::tekening.clear();
    render::drawMaterialFrame();

    EXPECT_EQ(pixel(500, 40), surround); // above the upper border line (84)
    EXPECT_EQ(pixel(500, 83), surround);
    EXPECT_EQ(pixel(500, 84), frameGrey); // the border line stays visible
    EXPECT_EQ(pixel(500, 717), surround);
    EXPECT_EQ(pixel(500, 716), frameGrey);
    EXPECT_EQ(pixel(5, 400), surround); // left of the left line (12)
    EXPECT_EQ(pixel(11, 90), surround);
    EXPECT_EQ(pixel(12, 90), frameGrey);

    // The plate (canvas 20..806 across, 137..700 down) white within its outline moved three
    // pixels outward (17..809, 134..703); the band beside it.
    EXPECT_EQ(pixel(400, 400), white);
    EXPECT_EQ(pixel(18, 135), white);
    EXPECT_EQ(pixel(808, 702), white);
    EXPECT_EQ(pixel(400, 703), surround); // the outline in colour 66
    EXPECT_EQ(pixel(809, 400), surround);
    EXPECT_EQ(pixel(900, 400), band);

    EXPECT_EQ(render::viewMode, 1);
    EXPECT_EQ(platform::tekening.drawMode, platform::drawModeXorPen);
    EXPECT_EQ(platform::tekening.fillStyle, platform::fillStyleSolid);
    EXPECT_EQ(platform::tekening.penColour, white);
}

TEST_F(MaterialFrame, APlateZoomedInBeyondSixteenBitsIsStillPaintedWhite) {
    // Zoom 50: the plate spans 39,300 x 28,150 pixels from its bottom-left corner at canvas
    // (105, 695), so its right and top edges lie beyond 32,767 pixels, its left and bottom
    // edges on the canvas: the outline at x 102 and y 698, the plate white within them.
    render::zoom = 50;
    place(100, 700);
    platform::tekening.clear();
    render::drawMaterialFrame();

    EXPECT_EQ(pixel(400, 400), white);
    EXPECT_EQ(pixel(103, 0), white);
    EXPECT_EQ(pixel(999, 697), white);
    EXPECT_EQ(pixel(102, 400), surround); // the outline in colour 66
    EXPECT_EQ(pixel(400, 698), surround);
    EXPECT_EQ(pixel(50, 400), band); // the band left of the plate
}

TEST_F(MaterialFrame, AMarkWiderThanSixteenBitsIsDrawnAndTheBandAfterIt) {
    // Zoom 5000: a mark is 40,000 pixels across, the pitch 200,000. The plate's bottom-left
    // corner at canvas (20, 500): the first mark hangs from (20, 504), the band fills the canvas
    // above the plate's bottom edge, the border lies beyond the canvas. (The mark used to stop
    // the frame before its band and bounds.)
    render::zoom = 5000;
    place(-480, 1000);
    float left = -1, bottom = -1, top = -1;
    render::computeMaterialFrame(left, bottom, top);
    EXPECT_TRUE(greyInColumn(20, 503, 505));
    EXPECT_EQ(pixel(900, 300), band);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(bottom, H);
    EXPECT_EQ(top, 0);
}

TEST_F(MaterialFrame, AViewFarBeyondSixteenBitsDrawsWithoutAnError) {
    // The plate's corners lie far beyond what a 16-bit point can hold: the plate, which covers
    // the whole canvas here, is drawn without an error and the drawing state is put back.
    render::zoom = 3200;
    place(-1e6f, 1e6f);
    render::viewMode = 10;
    EXPECT_NO_THROW(render::drawMaterialFrame());
    EXPECT_EQ(render::viewMode, 10);
    EXPECT_EQ(platform::tekening.drawMode, platform::drawModeCopyPen);
}

} // namespace
