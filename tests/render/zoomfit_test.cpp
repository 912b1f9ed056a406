// Fitting the view to the plate, and the snap of the zoom to a loaded bitmap overlay's pixels.
#include "platform/canvas.h"
#include "render/bitmapoverlay.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/testenv.h"

namespace {

using namespace render;

class ZoomToFit : public qmtest::QmTest {};

TEST_F(ZoomToFit, ZoomIsCutToHundredthsAndAnchoredAtTheLowerLeft) {
    struct Case {
        int32_t wc, hc;
        float length, width;
        float zoom;
    };
    const Case cases[] = {
        {1249, 2000, 1000, 1000, 1.23f}, // (1249 - 10) / 1000 = 1.239, cut; the height allows 1.99
        {1000, 300, 100, 100, 2.9f},     // the height decides
        {8, 480, 100, 100, 0.05f},       // a canvas narrower than 10 pixels
        {640, 480, 100000, 100, 0.05f},  // a plate far too long for the canvas
    };
    for (const Case& c : cases) {
        platform::tekening.reset(c.wc, c.hc);
        store::workAreaLength = c.length;
        store::workAreaWidth = c.width;
        offX = offY = 77;
        zoomToFit();
        EXPECT_FLOAT_EQ(zoom, c.zoom) << c.wc << " x " << c.hc;
        EXPECT_EQ(offX, 2);
        EXPECT_EQ(offY, c.hc - 5);
        EXPECT_EQ(lastCanvasHeight, c.hc);
    }
}

TEST_F(ZoomToFit, APlateWithoutSizeRaisesDivisionByZero) {
    store::workAreaLength = 0;
    store::workAreaWidth = 100;
    EXPECT_EQ(qmtest::errorNumberOf([] { zoomToFit(); }), 11);
}

TEST_F(ZoomToFit, BitmapSnapGivesWholeCanvasPixelsPerPicturePixel) {
    struct Case {
        float scale, zoom, snapped;
    };
    const Case cases[] = {
        {1, 2.7f, 2},               // cut to a whole number
        {1, 25, 20},                // 2.5 tens round to 2
        {1, 35, 40},                // 3.5 tens round to 4
        {1, 300, 240},              // at most 240
        {1, 1.5f, 1.5f},            // 1.9 or less: unchanged
        {1, 1.9f, 1.9f}, {2, 7, 6}, // 3.5 picture pixels per canvas pixel cut to 3
        {0.5f, 12, 10},             // 24 canvas pixels per picture pixel: 20
    };
    bitmapPath = "scan.bmp";
    for (const Case& c : cases) {
        bitmapScale = c.scale;
        zoom = c.zoom;
        snapZoomToBitmapScale();
        EXPECT_FLOAT_EQ(zoom, c.snapped) << c.scale << " " << c.zoom;
    }
    bitmapPath.clear();
    zoom = 2.7f;
    snapZoomToBitmapScale();
    EXPECT_FLOAT_EQ(zoom, 2.7f);
}

TEST_F(ZoomToFit, FitSnapsToALoadedBitmap) {
    platform::tekening.reset(260, 2000);
    store::workAreaLength = 10; // (260 - 10) / 10 = 25 -> 20 with a bitmap of one pixel per unit
    store::workAreaWidth = 10;
    bitmapPath = "scan.bmp";
    bitmapScale = 1;
    zoomToFit();
    EXPECT_FLOAT_EQ(zoom, 20);
}

} // namespace
