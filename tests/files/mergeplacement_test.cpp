// Placing a drawing that is added to the current one, with scripted mouse and keys: the origin
// point, the size line, the keys that end or restart it, the label, the canvas it leaves, and
// the load that applies the placement.
#include "files/mergeplacement.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "files/drawingfilebuilder.h"
#include "files/opendrawing.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "render/undoring.h"
#include "support/canvasinput.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <QImage>

#include <string>

namespace {

using qmtest::dragTo;
using qmtest::nothingHappens;
using qmtest::pressAt;
using qmtest::releaseAt;
using qmtest::script;
using qmtest::Step;
using qmtest::typed;

struct Point {
    int16_t x, y;
};

class MergePlacement : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        asInsideACommand();
        qmtest::layHatchedCanvas();
        render::canvasWidth = 640;
        render::canvasHeight = 480;
        startup::languageTexts[28] = "place";
        startup::languageTexts[29] = "size";
        render::zoom = 1;
        render::offX = 0;
        render::offY = 479;
        render::viewMode = 10;
        // The mouse rests on (20, 20) when the placement starts.
        platform::deliverInput(qmtest::cursorOnCanvas(20, 20));
        commands::mouseX = commands::mouseY = 20;
        picture = platform::tekening.image().copy();
    }
    static float drawingX(float px) { return (px - render::offX) / render::zoom; }
    static float drawingY(float py) { return (render::offY - py) / render::zoom; }
    // Runs the placement on the steps; every step must be used.
    static void place(std::initializer_list<Step> steps) {
        script(steps);
        files::pickMergePlacement();
        EXPECT_TRUE(platform::inputScript.empty()) << platform::inputScript.size() << " steps left";
    }
    void expectPlacement(float scale, float originX, float originY, const std::string& what) const {
        EXPECT_EQ(files::addToDrawing, 1) << what;
        EXPECT_FLOAT_EQ(files::importScale, scale) << what;
        EXPECT_FLOAT_EQ(files::importOffsetX, -originX) << what;
        EXPECT_FLOAT_EQ(files::importOffsetY, -originY) << what;
    }
    // Every line taken away again, the pen as the view wants it, the label empty.
    void expectCanvasLeftAsItWas(const std::string& what, int16_t view = 10) const {
        const platform::Canvas& c = platform::tekening;
        EXPECT_TRUE(c.image() == picture) << what << ": a line was left on the canvas";
        EXPECT_EQ(c.drawMode, view == 1 ? platform::drawModeXorPen : platform::drawModeCopyPen) << what;
        EXPECT_EQ(c.drawStyle, platform::drawStyleSolid) << what;
        EXPECT_EQ(render::viewMode, view) << what;
        EXPECT_EQ(commands::commandbox.caption, "") << what;
        EXPECT_EQ(commands::tekeningPointer, commands::CanvasPointer::crossHair) << what;
    }
    QImage picture;
};

TEST_F(MergePlacement, EnterOrEscBeforeAPointKeepOwnPlaceAndSize) {
    for (int key : {13, 27}) {
        files::importScale = 5;
        files::importOffsetX = files::importOffsetY = 7;
        files::addToDrawing = 0;
        place({nothingHappens(), typed(key)});
        expectPlacement(0, 0, 0, "key " + std::to_string(key));
        expectCanvasLeftAsItWas("key " + std::to_string(key));
        EXPECT_EQ(commands::lastKeyCode, 0) << "the key is taken";
    }
}

TEST_F(MergePlacement, APointThenEnterPutsTheOriginThereAtTrueSize) {
    render::zoom = 2;
    render::offX = 10;
    render::offY = 400;
    place({pressAt(110, 200), nothingHappens(), releaseAt(110, 200), typed(13)});
    expectPlacement(0, 50, 100, "Enter");
    expectCanvasLeftAsItWas("Enter");
    // The size step asked for its line.
    EXPECT_EQ(commands::commandTexts[0], "place");
    EXPECT_EQ(commands::commandTexts[1], "size");
}

// After the release the cursor is put 200 pixels to the right: the first poll sees it there
// and the line turns horizontal; a click at rest takes 200 pixels.
TEST_F(MergePlacement, AClickWithoutMovingTakesTheLineOf200Pixels) {
    render::zoom = 4;
    place({pressAt(100, 300), nothingHappens(), releaseAt(100, 300), nothingHappens(), nothingHappens(),
           pressAt(300, 300)});
    expectPlacement(50, 25, drawingY(300), "200 pixels at zoom 4");
    expectCanvasLeftAsItWas("200 pixels");
    EXPECT_EQ(commands::commandTexts[2], "size   -     5    -  cm.");
}

TEST_F(MergePlacement, TheLinesLengthGivesTheScaleAndItsLeftOrLowerEndTheOrigin) {
    struct Case {
        const char* what;
        float zoom;
        Point start, mouse; // the origin press and where the mouse goes
        Point end;          // the line's end, where the cursor is kept
        float scale, originX, originY;
    };
    const Case cases[] = {
        {"300 to the right at zoom 2", 2, {100, 200}, {400, 205}, {400, 200}, 150, 50, 139.5f},
        {"300 to the left at zoom 2", 2, {400, 200}, {100, 200}, {100, 200}, 150, 50, 139.5f},
        {"100 up at zoom 1", 1, {300, 300}, {300, 200}, {300, 200}, -100, 300, 179},
        {"100 down at zoom 1", 1, {300, 300}, {300, 400}, {300, 400}, -100, 300, 79},
        {"as far along x as along y: vertical", 1, {300, 300}, {400, 400}, {300, 400}, -100, 300, 79},
        {"nearer to x than y: kept on the horizontal", 1, {300, 300}, {450, 210}, {450, 300}, 150, 300, 179},
    };
    for (const Case& c : cases) {
        render::zoom = c.zoom;
        commands::commandTexts.clear();
        // The mouse goes to its place with no button held; the click comes where the cursor
        // was put, without moving it.
        place({pressAt(c.start.x, c.start.y), nothingHappens(), releaseAt(c.start.x, c.start.y),
               dragTo(c.mouse.x, c.mouse.y, 0), nothingHappens(), nothingHappens(),
               {platform::mouseAt(platform::InputEvent::mouseDown, 1, c.end.x, c.end.y)}});
        expectPlacement(c.scale, c.originX, c.originY, c.what);
        expectCanvasLeftAsItWas(c.what);
        const platform::InputEvent kept = qmtest::cursorOnCanvas(c.end.x, c.end.y);
        EXPECT_EQ(platform::scriptedCursorX, kept.x) << c.what;
        EXPECT_EQ(platform::scriptedCursorY, kept.y) << c.what;
    }
}

TEST_F(MergePlacement, OnlyTheLeftButtonAloneAtRestPlacesTheOrigin) {
    // Pressed while moving, dragged, then the right button added: nothing is taken, and Esc
    // ends with no point placed.
    place({pressAt(100, 100), dragTo(120, 110), dragTo(120, 110, 3), nothingHappens(), typed(27)});
    expectPlacement(0, 0, 0, "never at rest with the left button alone");
    expectCanvasLeftAsItWas("no point");
}

TEST_F(MergePlacement, AClickOutsideTheCanvasPlacesTheOriginWithoutWaitingForARelease) {
    // A click on a ruler or a status label, with the mouse at rest on (20, 20): no release will
    // come for it, and the size step follows at once.
    place({{platform::clickOutsideCanvas()}, typed(13)});
    expectPlacement(0, drawingX(20), drawingY(20), "outside click");
    expectCanvasLeftAsItWas("outside click");
    EXPECT_EQ(commands::mouseButton, 0);
}

TEST_F(MergePlacement, EscWhileTheLineIsDrawnAsksForTheOriginAgain) {
    place({pressAt(100, 100), nothingHappens(), releaseAt(100, 100), nothingHappens(), typed(27), nothingHappens(),
           typed(13)});
    expectPlacement(0, 0, 0, "the first point dropped");
    expectCanvasLeftAsItWas("Esc in the size step");
    ASSERT_GE(commands::commandTexts.size(), 4u);
    EXPECT_EQ(commands::commandTexts[commands::commandTexts.size() - 2], "place");
    // A new point after the Esc counts.
    place({pressAt(100, 100), nothingHappens(), releaseAt(100, 100), nothingHappens(), typed(27), pressAt(50, 60),
           nothingHappens(), releaseAt(50, 60), typed(13)});
    expectPlacement(0, 50, drawingY(60), "a second point");
}

TEST_F(MergePlacement, TheLabelShowsTheLineInTheDisplayUnit) {
    struct Case {
        const char* unit;
        float factor;
        const char* label;
    };
    render::zoom = 2;
    store::unitCm = 0.1f;
    for (const Case c : {Case{"cm.", 1, "size   -    10    -  cm."}, Case{"mm.", 0.1f, "size   -   100    -  mm."},
                         Case{"inch", 2.54f, "size   -     3.94 -  inch"}}) {
        startup::unitName = c.unit;
        startup::displayUnitFactor = c.factor;
        commands::commandTexts.clear();
        place({pressAt(100, 100), nothingHappens(), releaseAt(100, 100), dragTo(300, 100, 0), typed(13)});
        ASSERT_EQ(commands::commandTexts.size(), 4u) << c.unit;
        EXPECT_EQ(commands::commandTexts[2], c.label);
    }
}

TEST_F(MergePlacement, InWireFrameTheCanvasKeepsDrawingInXor) {
    render::viewMode = 1;
    place({pressAt(100, 100), nothingHappens(), releaseAt(100, 100), dragTo(100, 30, 0), typed(13)});
    expectCanvasLeftAsItWas("wire frame", 1);
}

// ---- The load that applies the placement

class MergePlacementLoad : public MergePlacement {
  protected:
    // A file of plate 1000 x 500 in units of 0.05 cm with a line from (100, 50) to (600, 300).
    std::string addedFile() {
        qmtest::DrawingFileParts s;
        s.width = 1000;
        s.height = 500;
        s.unitRatio = 0.05f;
        s.foreground = qmtest::outlineRows(1000, 500);
        qmtest::append(s.foreground, {{-2, 2}, {100, 50}, {600, 300}});
        return writeFile("logo.qlo", qmtest::buildDrawingFile(s));
    }
};

TEST_F(MergePlacementLoad, TheAddedFileLandsWhereAndAsLargeAsShown) {
    struct Case {
        const char* what;
        std::vector<Step> size; // after the origin press at (100, 400)
        float factor;
    };
    const Step enter = typed(13);
    const Case cases[] = {
        {"a horizontal line of 400 for the length 1000", {dragTo(500, 400, 0), nothingHappens(), pressAt(500, 400)}, 0.4f},
        {"a vertical line of 200 for the width 500", {dragTo(100, 200, 0), nothingHappens(), pressAt(100, 200)}, 0.4f},
        {"Enter: true size", {enter}, 0.5f},
    };
    const std::string path = addedFile();
    for (const Case& c : cases) {
        store::newDrawing(0);
        store::unitCm = 0.1f;
        render::zoom = 1;
        render::offX = 0;
        render::offY = 479;
        render::viewMode = 0;
        store::recountUsedRows();
        const int32_t first = store::MAXPOINTER;
        script({pressAt(100, 400), nothingHappens(), releaseAt(100, 400)});
        for (const Step& s : c.size)
            platform::inputScript.push_back(s);
        files::pickMergePlacement();
        // The mouse button of the size click is let go before the dialog's OK.
        commands::mouseButton = 0;
        files::loadMode = 2;
        files::selectedFilePath = path;
        int16_t result = 1;
        files::openDrawingCommand(result);
        EXPECT_EQ(result, 1) << c.what;
        EXPECT_FLOAT_EQ(files::importScale, c.factor) << c.what;
        const store::Row a = store::drawingRows[static_cast<size_t>(first + 8)];
        const store::Row b = store::drawingRows[static_cast<size_t>(first + 9)];
        EXPECT_FLOAT_EQ(a.x, 100 + 100 * c.factor) << c.what;
        EXPECT_FLOAT_EQ(a.y, 79 + 50 * c.factor) << c.what;
        EXPECT_FLOAT_EQ(b.x - a.x, 500 * c.factor) << c.what;
        EXPECT_FLOAT_EQ(b.y - a.y, 250 * c.factor) << c.what;
        EXPECT_EQ(render::viewMode, 10) << c.what;
        EXPECT_EQ(files::addToDrawing, 0) << c.what;
    }
}

} // namespace
