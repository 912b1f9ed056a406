// The bitmap overlay: placing it by the handles of its frame, and a drawing whose overlay is a
// real picture file shown on the canvas.
#include "render/bitmapoverlay.h"

#include "shared/inputstate.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "files/drawingfilebuilder.h"
#include "files/opendrawing.h"
#include "shared/mainwindowstate.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/files.h"
#include "render/fittedview.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "support/canvasinput.h"
#include "support/picturefiles.h"
#include "support/testenv.h"
#include "support/selectionframepixels.h"

#include <QImage>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace render;
using qmtest::dragTo;
using qmtest::releaseAt;
using qmtest::script;
using qmtest::typed;

// A 100 x 50 picture at one pixel per unit with its lower-left corner at (700, 500), on the
// fitted 786 x 563 plate at zoom 1: its frame on the canvas runs from (700, 100) to (800, 50).
class BitmapPlacement : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        asInsideACommand();
        store::newDrawing(0);
        qmtest::useFittedView();
        startup::languageTexts[146] = "Bitmap placement";
        bitmapPath = "scan.png";
        Masterpicture.reset(100, 50);
        bitmapScale = 1;
        bitmapOriginX = 700;
        bitmapOriginY = 500;
        qmtest::putRows(7, {{-2, 2}, {100, 100}, {300, 100}});
        store::recountUsedRows();
        redrawCanvas();
        redrawCanvasCalls = 0;
    }
    // The top-right handle grabbed and dragged to (x, y), then the input that ends the drag.
    static int16_t dragTopRight(float x, float y, const qmtest::Step& end) {
        platform::deliverInput(qmtest::cursorOnCanvas(800, 50));
        commands::mouseX = 800;
        commands::mouseY = 50;
        commands::mouseButton = 1;
        script({dragTo(x, y), end});
        int16_t handle = 802;
        placeBitmapOverlay(handle);
        return handle;
    }
};

TEST_F(BitmapPlacement, AFrameTwiceAsWideHalvesTheScaleAndThePlateGrowsOverThePicture) {
    edit::selektet = 1;
    edit::aantalfiguren = 1;
    qmtest::placeSelectionFrame(100, 300, 200, 350);
    edit::drawSelectionFrame(0);
    const int32_t maxpointer = store::MAXPOINTER;
    const int16_t slot = store::undoSlot;
    EXPECT_EQ(dragTopRight(900, 50, releaseAt(900, 50)), 802);
    EXPECT_EQ(bitmapScale, 0.5f);
    EXPECT_EQ(bitmapOriginX, 700);
    EXPECT_EQ(bitmapOriginY, 500);
    EXPECT_EQ(store::undoCaption, "Bitmap placement");
    EXPECT_NE(store::undoSlot, slot);
    EXPECT_EQ(qmtest::frameOnCanvas(), qmtest::FrameOnCanvas::absent);
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::aantalfiguren, 0);
    // The picture now reaches 900 x 600 units: the plate takes it in; the frame segment that
    // measured it is gone.
    EXPECT_GE(store::workAreaLength, 900);
    EXPECT_GE(store::workAreaWidth, 600);
    EXPECT_EQ(store::MAXPOINTER, maxpointer);
    for (int32_t r = 10; r < maxpointer + 20; ++r)
        EXPECT_TRUE(qmtest::sameRow(store::drawingRows[static_cast<size_t>(r)], store::Row{})) << r;
    EXPECT_EQ(redrawCanvasCalls, 1);
}

TEST_F(BitmapPlacement, EscOrAFrameWithoutWidthLeavesTheBitmapAndTakesTheUndoStateBack) {
    struct Case {
        const char* what;
        float toX;
        qmtest::Step end;
        int16_t handle;
    };
    const Case cases[] = {
        {"Esc", 900, typed(27), 0},
        {"no width", 700, releaseAt(700, 50), 802},
    };
    for (const Case& c : cases) {
        const QImage picture = platform::tekening.image().copy();
        const int16_t slot = store::undoSlot;
        const std::string caption = store::undoCaption;
        EXPECT_EQ(dragTopRight(c.toX, 50, c.end), c.handle) << c.what;
        EXPECT_EQ(bitmapScale, 1) << c.what;
        EXPECT_EQ(bitmapOriginX, 700) << c.what;
        EXPECT_EQ(store::undoSlot, slot) << c.what;
        EXPECT_EQ(store::undoCaption, caption) << c.what;
        EXPECT_EQ(redrawCanvasCalls, 0) << c.what;
        // The frame and the rubber band are both gone again.
        EXPECT_TRUE(platform::tekening.image() == picture) << c.what;
    }
}

// ---- A picture file as the overlay of an opened drawing

class BitmapOverlayFile : public qmtest::QmTest {
  protected:
    void open(const std::string& bitmap) {
        qmtest::DrawingFileParts layout;
        layout.foreground = qmtest::outlineRows(786, 563);
        layout.bitmapPath = bitmap;
        layout.bitmapScale = 0.4f; // zoom 0.8 / 0.4: two canvas pixels a picture pixel
        layout.bitmapOriginX = 100;
        layout.bitmapOriginY = 100;
        writeFile("drawing.qlo", qmtest::buildDrawingFile(layout));
        files::selectedFilePath = "drawing.qlo";
        files::loadMode = 1;
        int16_t result = 1;
        files::openDrawingCommand(result);
        ASSERT_EQ(result, 1);
    }
};

TEST_F(BitmapOverlayFile, APngOverlayShowsItsPixelsOnTheCanvas) {
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/overlay.png", 20, 10, "PNG"));
    open("overlay.png");
    ASSERT_EQ(bitmapPath, "overlay.png");
    ASSERT_EQ(Masterpicture.width(), 20);
    ASSERT_FLOAT_EQ(zoom / bitmapScale, 2);
    // Picture pixel (px, py) covers canvas pixels from its corner at m = 2 a pixel.
    const double left = bitmapOriginX * zoom + offX, top = offY - bitmapOriginY * zoom - 2 * 10;
    int wrong = 0;
    for (int py = 0; py < 10; ++py)
        for (int px = 0; px < 20; ++px) {
            const auto x = static_cast<int32_t>(std::floor(left + 2 * px + 1));
            const auto y = static_cast<int32_t>(std::floor(top + 2 * py + 1));
            if (platform::tekening.getPixel(x, y) != qmtest::canvasColourOf(qmtest::testPictureColour(px, py))) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(BitmapOverlayFile, AFileThatIsNoPictureIsRefusedAsAMissingOne) {
    startup::languageTexts[144] = "Bitmap file not found: ";
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/good.png", 4, 4, "PNG"));
    writeFile("words.png", "no pixels here");
    writeFile("cut.png", platform::readWholeFile("good.png").substr(0, 40));
    for (const std::string name : {"words.png", "cut.png"}) {
        startup::userMessageCalls.clear();
        Masterpicture.reset(3, 3);
        open(name);
        ASSERT_EQ(startup::userMessageCalls.size(), 1u) << name;
        EXPECT_EQ(startup::userMessageCalls[0].text, "Bitmap file not found: " + name);
        EXPECT_EQ(bitmapPath, "") << name;
        EXPECT_EQ(Masterpicture.width(), 0) << name;
    }
}

} // namespace
