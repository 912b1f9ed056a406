// The plate's corner drag with a scripted rubber band: the plate held around the drawing and
// its margin, the shift back to (0.1, 0.1) when the lower-left corner moves away, Esc, and the
// canvas strips repainted when it stays.
#include "render/workareadrag.h"
#include "shared/plottervalues.h"

#include "shared/inputstate.h"
#include "render/rubberband.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "plot/plottersetup.h"
#include "render/bitmapoverlay.h"
#include "render/redraw.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/canvasinput.h"
#include "support/testenv.h"
#include "support/selectionframepixels.h"

#include <QImage>

#include <string>
#include <vector>

namespace {

using platform::rgb;
using qmtest::dragTo;
using qmtest::putRows;
using qmtest::releaseAt;
using qmtest::script;
using qmtest::typed;
using store::Row;

constexpr int32_t black = rgb(0, 0, 0);
constexpr int32_t white = rgb(255, 255, 255);
constexpr int32_t grey = rgb(220, 220, 220);
constexpr int32_t green = rgb(200, 220, 200);
constexpr int32_t blue = rgb(0, 0, 255); // the new outline in the normal view
constexpr int32_t markGrey = rgb(100, 100, 100);

// The plate's edges go to canvas pixels and back: 0.1 may come back as 0.1000061.
constexpr float tolerance = 1e-4f;

void expectPlate(float left, float bottom, float right, float top, const std::string& what = "") {
    const std::vector<Row> want = {{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(store::drawingRows[2 + i].x, want[i].x, tolerance) << what << " row " << 2 + i;
        EXPECT_NEAR(store::drawingRows[2 + i].y, want[i].y, tolerance) << what << " row " << 2 + i;
    }
    EXPECT_NEAR(store::workAreaLength, right, tolerance) << what;
    EXPECT_NEAR(store::workAreaWidth, top, tolerance) << what;
}

// A 300 x 200 plate at zoom 1, the drawing's origin on the canvas's lower-left corner (canvas
// pixel (x, 480 - y) is drawing point (x, y)); one line from (50, 50) to (150, 120); a margin of
// 2 units (0.2 cm of 0.1 cm units). The canvas is black, so whatever the drag paints shows.
class WorkAreaDrag : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        asInsideACommand();
        startup::languageTexts.assign(881, std::string());
        platform::tekening.reset(640, 480);
        render::canvasWidth = 640;
        render::canvasHeight = 480;
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480;
        store::unitCm = 0.1f;
        store::workAreaMargin = 0.2f;
        qmtest::layOutline(300, 200);
        store::workAreaLength = 300;
        store::workAreaWidth = 200;
        putRows(7, {{-2, 2}, {50, 50}, {150, 120}});
        store::recountUsedRows();
        // A cutting width of 100 pixels (10 cm): below the plate's top.
        plot::plotterResolution = 400;
        plot::panelSizeY = 4000;
        platform::tekening.filledBox(0, 0, 639, 479, black);
        segmentDispatchCountsAtStart();
    }
    static void segmentDispatchCountsAtStart() { render::segmentDispatchCounts = {}; }
    // The corner is grabbed; the mouse drags it to canvas pixel (x, y) and lets go.
    static void drag(int16_t code, int x, int y) {
        commands::mouseX = commands::mouseY = -1;
        commands::mouseButton = 1;
        script({dragTo(x, y), releaseAt(x, y)});
        render::dragWorkAreaCorner(code);
    }
    static int32_t pixel(int x, int y) { return platform::tekening.getPixel(x, y); }
};

TEST_F(WorkAreaDrag, EscLeavesThePlateAndPutsTheSelectionFrameBack) {
    edit::selektet = 1;
    qmtest::placeSelectionFrame(400, 20, 500, 60);
    edit::drawSelectionFrame(0);
    const QImage before = platform::tekening.image().copy();
    commands::mouseButton = 1;
    script({dragTo(400, 150), typed(27)});
    int16_t code = 902;
    render::dragWorkAreaCorner(code);
    EXPECT_EQ(code, 0);
    expectPlate(0.1f, 0.1f, 300, 200);
    EXPECT_TRUE(platform::tekening.image() == before); // the frame among it
    EXPECT_EQ(render::redrawCanvasCalls, 0);
}

TEST_F(WorkAreaDrag, TheUpperRightCornerDraggedInwardStopsAtTheDrawingAndItsMargin) {
    edit::selektet = 1;
    qmtest::placeSelectionFrame(400, 20, 500, 60);
    edit::drawSelectionFrame(0);
    const QRect frameArea(390, 10, 120, 60);
    const QImage framed = platform::tekening.image().copy(frameArea);
    drag(902, 100, 400); // drawing point (100, 80), inside the line's extents
    expectPlate(0.1f, 0.1f, 152, 122);
    EXPECT_TRUE(qmtest::sameRow(store::drawingRows[8], {50, 50})); // no shift
    EXPECT_EQ(render::redrawCanvasCalls, 0);
    EXPECT_TRUE(platform::tekening.image().copy(frameArea) == framed); // the frame stands as it stood
    EXPECT_EQ(edit::selektet, 1);

    // Old plate: top 280, right 300; new: top 358, right 152; the band from 380 to 480, its top
    // border 365. What the shrunk plate gave up is grey, above the band and right of the plate.
    EXPECT_EQ(pixel(100, 300), grey);   // strip 3
    EXPECT_EQ(pixel(200, 300), grey);   // strips 3 and 4
    EXPECT_EQ(pixel(200, 370), white);  // strip 8: over the band
    EXPECT_EQ(pixel(200, 450), green);  // strip 7: the band right of the plate
    EXPECT_EQ(pixel(152, 420), blue);   // the new outline
    EXPECT_EQ(pixel(100, 420), black);  // the plate itself is not redrawn
    // The plate reaches above the band: strips 5 and 6 draw nothing, and no marks.
    EXPECT_EQ(pixel(100, 370), black);
    EXPECT_EQ(render::segmentDispatchCounts.arcs, 0);
}

TEST_F(WorkAreaDrag, GrowingThePlateUpAndRightWhitensWhatItNowCovers) {
    drag(902, 400, 150); // drawing point (400, 330)
    expectPlate(0.1f, 0.1f, 400, 330);
    EXPECT_EQ(render::redrawCanvasCalls, 0);
    EXPECT_EQ(pixel(100, 200), white); // strip 1
    EXPECT_EQ(pixel(350, 200), white); // strips 1 and 2
    EXPECT_EQ(pixel(350, 450), white); // strip 2 over the old band
    EXPECT_EQ(pixel(400, 300), blue);
    EXPECT_EQ(pixel(100, 400), black);
    EXPECT_EQ(pixel(450, 300), black);
    EXPECT_EQ(render::segmentDispatchCounts.arcs, 0);
}

TEST_F(WorkAreaDrag, ABandHigherThanThePlateIsRedoneWithItsMarks) {
    // A cutting width of 300 pixels: band from 180 to 480, its marks' lowest points at y 176,
    // every 40 pixels from x 0.1, up to e = 305.
    plot::panelSizeY = 12000;
    drag(902, 100, 400);
    expectPlate(0.1f, 0.1f, 152, 122);
    EXPECT_EQ(pixel(100, 200), green);  // strip 6
    EXPECT_EQ(pixel(200, 200), green);  // strip 7 beyond the new right edge
    EXPECT_EQ(pixel(100, 170), white);  // strip 5 between the marks
    EXPECT_EQ(pixel(200, 170), white);  // strip 8
    EXPECT_EQ(render::segmentDispatchCounts.arcs, 8);
    bool markShown = false;
    for (int y = 166; y <= 178; ++y)
        for (int x = 116; x <= 124; ++x)
            markShown = markShown || pixel(x, y) == markGrey;
    EXPECT_TRUE(markShown);
}

TEST_F(WorkAreaDrag, WithoutAPlotterResolutionTheBandIsLeftOutAndTheRestDrawn) {
    plot::panelSizeY = 12000;
    for (int16_t resolution : {0, -5}) {
        plot::plotterResolution = resolution;
        qmtest::layOutline(300, 200);
        platform::tekening.filledBox(0, 0, 639, 479, black);
        segmentDispatchCountsAtStart();
        drag(902, 100, 400);
        expectPlate(0.1f, 0.1f, 152, 122);
        EXPECT_EQ(pixel(200, 300), grey) << resolution;
        EXPECT_EQ(pixel(152, 420), blue) << resolution;
        EXPECT_EQ(pixel(100, 300), grey) << resolution;  // strip 3
        EXPECT_EQ(pixel(200, 450), grey) << resolution;  // strip 4, no band over it
        EXPECT_EQ(pixel(100, 200), black) << resolution; // no strips 5 to 8
        EXPECT_EQ(pixel(200, 170), black) << resolution;
        EXPECT_EQ(render::segmentDispatchCounts.arcs, 0) << resolution;
    }
}

TEST_F(WorkAreaDrag, TheLowerLeftCornerAwayFromTheOriginShiftsTheWholeDrawingBack) {
    edit::selektet = 1;
    edit::aantalfiguren = 1;
    edit::tekstgeselekteerd = 1;
    render::bitmapOriginX = 5;
    qmtest::placeSelectionFrame(400, 20, 500, 60);
    edit::drawSelectionFrame(0);
    drag(903, -10, 490); // drawing point (-10, -10)
    expectPlate(0.1f, 0.1f, 310.1f, 210.1f);
    EXPECT_FLOAT_EQ(store::drawingRows[8].x, 60.1f);
    EXPECT_FLOAT_EQ(store::drawingRows[8].y, 60.1f);
    EXPECT_FLOAT_EQ(render::bitmapOriginX, 15.1f);
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::aantalfiguren, 0);
    EXPECT_EQ(edit::tekstgeselekteerd, 0);
    EXPECT_EQ(render::redrawCanvasCalls, 1);
    EXPECT_EQ(qmtest::frameOnCanvas(qmtest::redrawnWithoutFrame()), qmtest::FrameOnCanvas::absent);
}

TEST_F(WorkAreaDrag, ALowerLeftCornerNearTheOriginIsStoredAsDragged) {
    // At zoom 4, canvas pixel (1, 479) is drawing point (0.25, 0.25).
    render::zoom = 4;
    drag(903, 1, 479);
    expectPlate(0.25f, 0.25f, 300, 200);
    EXPECT_TRUE(qmtest::sameRow(store::drawingRows[8], {50, 50}));
    EXPECT_EQ(render::redrawCanvasCalls, 0);
}

TEST_F(WorkAreaDrag, AnEmptyDrawingKeepsAPlateOfAHundredUnitsAndTheMargin) {
    store::drawingRows[7] = store::drawingRows[8] = store::drawingRows[9] = Row{};
    store::recountUsedRows();
    // A margin of 0.1: right and top at least 100.1, left and bottom at most 0.2 - 0.1.
    store::workAreaMargin = 0.01f;
    drag(902, 10, 470);
    expectPlate(0.1f, 0.1f, 100.1f, 100.1f, "upper right");
    drag(903, 50, 430);
    expectPlate(0.1f, 0.1f, 100.1f, 100.1f, "lower left");
    EXPECT_EQ(render::redrawCanvasCalls, 0);
    // A margin of 2: the lower-left corner goes to -1.8, so the plate (-1.8 .. 102) moves by 1.9.
    store::workAreaMargin = 0.2f;
    drag(902, 10, 470);
    expectPlate(0.1f, 0.1f, 103.9f, 103.9f, "margin 2");
    EXPECT_EQ(render::redrawCanvasCalls, 1);
}

TEST_F(WorkAreaDrag, AMarginPastTheLeftEdgeMovesTheDrawingRight) {
    // The leftmost point at x 3, a margin of 10: the plate's left edge would be -6.9.
    store::workAreaMargin = 1.0f;
    store::drawingRows[8] = {3, 50};
    drag(902, 400, 150);
    expectPlate(0.1f, 0.1f, 407, 330);
    EXPECT_FLOAT_EQ(store::drawingRows[8].x, 10);
    EXPECT_FLOAT_EQ(store::drawingRows[8].y, 50);
    EXPECT_EQ(render::redrawCanvasCalls, 1);
}

} // namespace
