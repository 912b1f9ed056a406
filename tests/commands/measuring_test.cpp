// The measuring line on the middle button and the rulers' zero point, driven by scripted mouse
// and keys through the main window's own handlers, as a user gives them.
#include "commands/commandrunner.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "commands/windowinput.h"
#include "shared/windowsettings.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "render/rulers.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "support/canvasinput.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <QImage>

namespace {

using qmtest::dragTo;
using qmtest::pressAt;
using qmtest::releaseAt;
using qmtest::script;
using qmtest::typed;

constexpr int32_t white = platform::rgb(255, 255, 255);
constexpr int32_t yellow = platform::rgb(255, 255, 0);
constexpr int32_t blue = platform::rgb(0, 0, 255);
constexpr int middle = 4;

qmtest::Step ctrlDown() {
    platform::InputEvent e;
    e.kind = platform::InputEvent::keyDown;
    e.key = 17; // the Ctrl key
    e.shift = 2;
    return {e};
}

class MeasuringLine : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        platform::tekening.reset(640, 480);
        render::canvasWidth = 640;
        render::canvasHeight = 480;
    }
    static void useView(int16_t view) {
        render::viewMode = view;
        commands::applyViewMode();
    }
    // The middle button goes down on (x, y) while no command runs; the steps follow.
    static void measureFrom(int x, int y, std::initializer_list<qmtest::Step> steps) {
        script(steps);
        platform::deliverInput(qmtest::cursorOnCanvas(x, y));
        commands::tekening_MouseDown(middle, x, y);
        EXPECT_TRUE(platform::inputScript.empty());
        EXPECT_EQ(commands::commandRunning, 0);
    }
    // The pixels a line from (x1, y1) to (x2, y2) paints on a white canvas.
    static std::set<qmtest::Pixel> lineOnWhite(int x1, int y1, int x2, int y2) {
        platform::Canvas c(640, 480);
        c.line(x1, y1, x2, y2, 0);
        return qmtest::paintedPixels(c);
    }
};

TEST_F(MeasuringLine, APressWithoutMovingLeavesADot) {
    useView(10);
    measureFrom(100, 100, {releaseAt(100, 100, middle)});
    EXPECT_EQ(qmtest::paintedPixels(), (std::set<qmtest::Pixel>{{100, 100}}));
    EXPECT_EQ(platform::tekening.getPixel(100, 100), blue);
    EXPECT_EQ(store::undoSlot, -1);
}

TEST_F(MeasuringLine, CtrlSnapsALongLineHorizontalOrVerticalAndAShortOneNot) {
    useView(0);
    struct Case {
        int x, y;     // where the pointer is dragged, twice (the snap looks at the line drawn last)
        int endX, endY; // where the line ends
    };
    const Case cases[] = {
        {130, 104, 131, 100}, // mostly sideways: horizontal
        {104, 130, 100, 130}, // mostly down: vertical
        {105, 103, 106, 103}, // within 7 pixels: as dragged
    };
    for (const Case& c : cases) {
        platform::tekening.reset(640, 480);
        useView(0);
        measureFrom(100, 100,
                    {ctrlDown(), dragTo(c.x, c.y, middle), dragTo(c.x + 1, c.y, middle), releaseAt(c.x + 1, c.y, middle)});
        EXPECT_EQ(qmtest::paintedPixels(), lineOnWhite(100, 100, c.endX, c.endY)) << c.x << "," << c.y;
    }
}

TEST_F(MeasuringLine, InWireFrameTheLineIsYellowXorAndTakenAwayLeavesTheCanvasAsItWas) {
    qmtest::layHatchedCanvas();
    useView(1);
    const QImage before = platform::tekening.image().copy();
    measureFrom(200, 200, {dragTo(250, 240, middle), dragTo(300, 210, middle), releaseAt(300, 210, middle)});
    platform::Canvas& c = platform::tekening;
    EXPECT_EQ(c.drawMode, platform::drawModeXorPen);
    // The line's pixels are the canvas's XOR yellow; drawing it once more takes it away.
    c.line(200, 200, 300, 210, yellow);
    EXPECT_TRUE(c.image() == before);
}

TEST_F(MeasuringLine, InTheOtherViewsTheLineIsBlueAndTakenAwayInWhite) {
    qmtest::layHatchedCanvas();
    useView(10);
    measureFrom(200, 200, {dragTo(250, 300, middle), dragTo(300, 210, middle), releaseAt(300, 210, middle)});
    const platform::Canvas& c = platform::tekening;
    EXPECT_EQ(c.getPixel(250, 205), blue);
    EXPECT_EQ(c.getPixel(250, 300), white); // the end of the line taken away, in white
    EXPECT_EQ(c.getPixel(225, 250), white);
}

class RulerOrigin : public MeasuringLine {
  protected:
    void SetUp() override {
        MeasuringLine::SetUp();
        render::zoom = 2;
        render::offX = 10;
        render::offY = 400;
        qmtest::putRows(7, {{-2, 2}, {10, 10}, {30, 20}});
        store::recountUsedRows();
        commands::editMode = commands::editBox;
        commands::refreshEditModeButtons();
        toolPointer = commands::tekeningPointer;
        // Every event the user gives is seen with the pointer the canvas shows then.
        platform::inputReceiver = [receiver = platform::inputReceiver](const platform::InputEvent& e) {
            pointersSeen.insert({static_cast<int>(commands::tekeningPointer), commands::tekeningPointerPicture});
            receiver(e);
        };
        pointersSeen.clear();
    }
    static void placeOrigin(std::initializer_list<qmtest::Step> steps) {
        script(steps);
        commands::lineaalmovebox_MouseDown();
        EXPECT_TRUE(platform::inputScript.empty());
    }
    static std::set<std::pair<int, int>> pointersSeen;
    commands::CanvasPointer toolPointer{};
};

std::set<std::pair<int, int>> RulerOrigin::pointersSeen;

TEST_F(RulerOrigin, APressSetsTheZeroPointWhereTheCrossHairIs) {
    struct Case {
        qmtest::Step press;
        bool emptyDrawing;
        float x, y; // drawing units
        int beeps;
        bool picked;
    };
    const Case cases[] = {
        {pressAt(200, 200, 1), false, 95, 100, 0, false},
        {pressAt(200, 200, 2), false, 30, 20, 0, true}, // the nearest point: row 9, (30, 20)
        {pressAt(200, 200, 2), true, 95, 100, 1, false}, // none found: the pixel itself
        {pressAt(-5, 50, 1), false, 0, 0, 0, false},      // left of the canvas
        {pressAt(50, -5, 1), false, 0, 0, 0, false},      // above it
    };
    for (const Case& c : cases) {
        render::rulerOriginX = render::rulerOriginY = 7;
        platform::beepCount = 0;
        if (c.emptyDrawing) store::clearRows(7, 9);
        if (c.picked) // the pick waits for the right button's release
            placeOrigin({dragTo(150, 150, 0), c.press, releaseAt(200, 200, 2)});
        else
            placeOrigin({dragTo(150, 150, 0), c.press});
        EXPECT_FLOAT_EQ(render::rulerOriginX, c.x);
        EXPECT_FLOAT_EQ(render::rulerOriginY, c.y);
        EXPECT_EQ(platform::beepCount, c.beeps);
    }
}

TEST_F(RulerOrigin, EscSetsZeroAndLeavesTheCanvasToolAndPointerAsTheyWere) {
    qmtest::layHatchedCanvas();
    const QImage before = platform::tekening.image().copy();
    render::rulerOriginX = render::rulerOriginY = 7;
    placeOrigin({dragTo(150, 150, 0), dragTo(160, 170, 0), typed(27)});
    EXPECT_EQ(render::rulerOriginX, 0);
    EXPECT_EQ(render::rulerOriginY, 0);
    EXPECT_TRUE(platform::tekening.image() == before) << "the cross-hair was left on the canvas";
    EXPECT_EQ(platform::tekening.drawMode, platform::drawModeCopyPen);
    EXPECT_EQ(pointersSeen, (std::set<std::pair<int, int>>{{static_cast<int>(commands::CanvasPointer::custom), 1}}));
    EXPECT_EQ(commands::tekeningPointer, toolPointer);
    EXPECT_EQ(commands::editMode, commands::editBox);
    EXPECT_EQ(commands::commandRunning, 0);
}

TEST_F(RulerOrigin, TheRulersCountFromTheNewZero) {
    placeOrigin({dragTo(150, 150, 0), pressAt(200, 200, 1)});
    const auto labelsNow = render::xlineaallabel;
    render::drawRulers();
    for (size_t i = 0; i < labelsNow.size(); ++i)
        EXPECT_EQ(labelsNow[i].caption, render::xlineaallabel[i].caption) << i;
    render::rulerOriginX = 0;
    render::drawRulers();
    EXPECT_NE(labelsNow[1].caption, render::xlineaallabel[1].caption);
}

} // namespace
