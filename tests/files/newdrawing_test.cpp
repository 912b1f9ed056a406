// A new drawing: the plate from the plotter's usable width, everything else emptied, the view
// in colour view fitted to the plate, and the undo ring kept or emptied on request.
#include "shared/inputstate.h"
#include "shared/plottervalues.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "shared/drawingname.h"
#include "platform/canvas.h"
#include "plot/plottersetup.h"
#include "render/bitmapoverlay.h"
#include "render/fillpaint.h"
#include "render/glyphoffsets.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "support/selectionframepixels.h"
#include "text/fontsubstitution.h"
#include "store/textlines.h"
#include "render/pixelplotstate.h"

#include <vector>

namespace {

using namespace store;
using qmtest::sameRow;

class NewDrawing : public qmtest::QmTest {};

// A unit is a tenth of a centimetre: 24000 steps at 400 steps per centimetre make 60 cm, so the
// plate is 600 wide, and its length is 1.2 times that, 720.
TEST_F(NewDrawing, SixtyCentimetrePlotterGivesTheOutlineAndNoContent) {
    plot::panelSizeY = 24000;
    plot::plotterResolution = 400;
    newDrawing(0);
    // The first row is a header, -2 with the number of points that follow; the fifth point repeats
    // the first and closes the outline. The near corner lies at 0.1, not at 0.
    const Row expected[] = {{-2, 5}, {0.1f, 0.1f}, {720, 0.1f}, {720, 600}, {0.1f, 600}, {0.1f, 0.1f}};
    for (int r = 1; r <= 6; ++r)
        EXPECT_TRUE(sameRow(drawingRows[r], expected[r - 1])) << "row " << r;
    // The outline ends at row 6, and MAXPOINTER stands five rows past it; MAXZOEK lies 150 above
    // MAXPOINTER.
    EXPECT_EQ(MAXPOINTER, 11);
    EXPECT_EQ(MAXZOEK, 161);
    EXPECT_EQ(overlayEnd, 0);
    // The outline's own rows do not count as content.
    EXPECT_FALSE(drawingHasContent());
    EXPECT_EQ(workAreaLength, 720);
    EXPECT_EQ(workAreaWidth, 600);
    EXPECT_EQ(files::drawingFileName, "Untitled.qlo");
}

TEST_F(NewDrawing, PlateFollowsThePlottersWidth) {
    struct Case {
        float steps;
        int16_t resolution;
        float width, length;
    };
    // Width is steps / resolution * 10, length 1.2 times the width and rounded: 51960 / 400 gives
    // 1299, and 1558.8 becomes 1559. That row also shows that a width just under 130 cm is not cut
    // to 1200.
    const Case cases[] = {
        {52000, 400, 1200, 1440},  // 130 cm: capped at 120 cm
        {80000, 400, 1200, 1440},  // 200 cm
        {51960, 400, 1299, 1559},  // 129.9 cm
        {40000, 400, 1000, 1200},  // the set-up's defaults
        {24000, 0, 1000, 1200},    // no resolution: the default plate, no division by zero
        {24000, -400, 1000, 1200}, // negative resolution
        {0, 400, 1000, 1200},      // no width
        {-24000, 400, 1000, 1200}, // negative width
    };
    for (const Case& c : cases) {
        plot::panelSizeY = c.steps;
        plot::plotterResolution = c.resolution;
        newDrawing(0);
        EXPECT_EQ(workAreaWidth, c.width) << c.steps << " / " << c.resolution;
        EXPECT_EQ(workAreaLength, c.length) << c.steps << " / " << c.resolution;
        // Row 4 is the corner opposite the origin, so the outline in the rows must agree with the
        // work area's two sizes.
        EXPECT_TRUE(sameRow(drawingRows[4], {c.length, c.width})) << c.steps << " / " << c.resolution;
        EXPECT_GE(render::zoom, 0.05f);
    }
}

TEST_F(NewDrawing, KeepUndoKeepsTheRingAndZeroEmptiesIt) {
    newDrawing(0);
    std::string caption = "Edit";
    // The ring was emptied just before, so this one state lands in slot 0; -1 stands for an empty
    // ring.
    pushUndoState(caption, 0, 0, 0, 0);
    newDrawing(1);
    EXPECT_EQ(undoSlot, 0);
    EXPECT_EQ(undoOldest, 0);
    newDrawing(0);
    EXPECT_EQ(undoSlot, -1);
    EXPECT_EQ(undoOldest, -1);
    EXPECT_EQ(undoNewest, -1);
}

TEST_F(NewDrawing, EmptiesTheDrawingAndTheStateThatHangsOnIt) {
    newDrawing(0);
    // The figure follows the outline directly, in rows 7 to 9. MAXPOINTER and overlayEnd below are
    // again five past the last row used, 9 + 5 and 3 + 5.
    qmtest::putRows(7, {{-2, 2}, {1, 1}, {2, 2}});
    qmtest::putRows(overlayRows, 1, {{-2, 2}, {1, 1}, {2, 2}});
    MAXPOINTER = 14;
    overlayEnd = 8;
    MINDERPUNT = -40;
    edit::selektet = 1;
    edit::aantalfiguren = 1;
    edit::tekstgeselekteerd = 1;
    edit::selectionList[0] = {7, 9};
    text::textLineCapacity = 20;
    // Lines count from 1, so the list holds one entry more than its capacity: 21 for 20 here, 11
    // for 10 after the reset.
    text::textLines.assign(21, text::TextLineRecord{});
    text::textLines[1].text = "A";
    text::fontSubstitutions.push_back({});
    text::sessionFontSubstitutions.push_back({});
    text::glyphOffsetPoints[500] = {3, 4};
    render::fillQueueUp[5] = {1, 2, 3};
    render::fillQueueDown[256] = {1, 2, 3};
    render::overlayVisible = 1;
    render::bitmapPath = "scan.bmp";
    render::bitmapScale = 4;
    render::viewMode = 1;
    unitCm = 0.5f;
    files::tifFileName = "scan.tif";
    files::drawingFileName = "sign.qlo";
    commands::subPixelX = commands::subPixelY = 0.5f;
    trace::pixelWhite = 200;
    trace::pixelBlack = 20;
    platform::tekening.drawMode = platform::drawModeXorPen;
    // The box covers pixel (20, 20), which has to be white again afterwards.
    platform::tekening.filledBox(0, 0, 50, 50, platform::rgb(255, 0, 0));
    qmtest::placeSelectionFrame(100, 100, 200, 150);
    edit::drawSelectionFrame(0);

    // The argument 1 keeps only the undo ring; all the state checked below is reset even so.
    newDrawing(1);
    EXPECT_EQ(qmtest::frameOnCanvas(), qmtest::FrameOnCanvas::absent); // the shown frame was taken off
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::aantalfiguren, 0);
    EXPECT_EQ(edit::tekstgeselekteerd, 0);
    EXPECT_EQ(edit::selectionList[0].endRow, 0);
    EXPECT_EQ(platform::tekening.getPixel(20, 20), platform::rgb(255, 255, 255));
    EXPECT_EQ(drawingRows.size(), static_cast<size_t>(MAXPUNT) + 1);
    EXPECT_TRUE(sameRow(drawingRows[8], {0, 0}));
    EXPECT_TRUE(sameRow(overlayRows[2], {0, 0}));
    EXPECT_EQ(MAXPOINTER, 11);
    EXPECT_EQ(overlayEnd, 0);
    EXPECT_EQ(MINDERPUNT, 0);
    EXPECT_EQ(text::textLineCapacity, 10);
    // It stops the test here if the size is wrong, since the next check reads entry 1.
    ASSERT_EQ(text::textLines.size(), 11u);
    EXPECT_EQ(text::textLines[1].text, "");
    EXPECT_TRUE(text::fontSubstitutions.empty());
    EXPECT_TRUE(text::sessionFontSubstitutions.empty());
    EXPECT_EQ(text::glyphOffsetPoints[500].x, 0);
    EXPECT_EQ(render::fillQueueUp[5].right, 0);
    EXPECT_EQ(render::fillQueueDown[256].y, 0);
    EXPECT_EQ(render::overlayVisible, 0);
    EXPECT_EQ(render::bitmapPath, "");
    EXPECT_EQ(render::bitmapScale, 1);
    EXPECT_EQ(unitCm, 0.1f);
    EXPECT_EQ(files::tifFileName, "");
    EXPECT_EQ(files::drawingFileName, "Untitled.qlo");
    EXPECT_EQ(commands::subPixelX, 0);
    EXPECT_EQ(commands::subPixelY, 0);
    EXPECT_EQ(trace::pixelWhite, 0);
    EXPECT_EQ(trace::pixelBlack, 0);
    EXPECT_EQ(render::viewMode, 10);
    EXPECT_EQ(platform::tekening.drawMode, platform::drawModeCopyPen);
}

TEST_F(NewDrawing, ViewIsFittedToThePlateWithSixUnitsToSpare) {
    // 60 cm: plate 720 x 600, fitted as 726 x 606 on the 640 x 480 canvas:
    // zoom = min(Fix(630 / 726 * 100), Fix(470 / 606 * 100)) / 100 = min(0.86, 0.77).
    plot::panelSizeY = 24000;
    // Only the panel size is set here: the 60 cm rest on the set-up's default resolution of 400.
    newDrawing(0);
    // The percentage is cut, not rounded: 77.56 gives 0.77, while at 0.78 the 606 units would take
    // 473 pixels, more than the 470 available.
    EXPECT_FLOAT_EQ(render::zoom, 0.77f);
    // The plate's origin falls on pixel (8, 469) and y grows upwards from there, so the top edge
    // comes at 469 - 600 * 0.77 = 7.
    EXPECT_EQ(render::offX, 2 + 6);
    EXPECT_EQ(render::offY, 480 - 5 - 6);
    EXPECT_EQ(render::lastCanvasHeight, 480);
    // Sizes left at 726 x 606 would make the work area larger than the outline in the rows.
    EXPECT_EQ(workAreaLength, 720); // the allowance is taken off again
    EXPECT_EQ(workAreaWidth, 600);
}

} // namespace
