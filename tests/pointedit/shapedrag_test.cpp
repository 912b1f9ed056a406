// The rubber-band drag with scripted mouse and keys: click-click and press-drag-release, the
// rectangle that is too thin to end it, the square under Ctrl, moving the rectangle with "+" or
// the right button, the cursor keys, Esc, the window modes' results, the size labels, the canvas
// left as it was, and the shape tools reached through their commands.
#include "pointedit/shapedrag.h"

#include "commands/commandrunner.h"
#include "commands/dispatcher.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "render/rubberband.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/keytranslation.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"
#include "support/canvasinput.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <QImage>

#include <string>
#include <vector>

namespace {

using commands::windowRect;
using commands::WindowRect;
using qmtest::dragTo;
using qmtest::nothingHappens;
using qmtest::pressAt;
using qmtest::releaseAt;
using qmtest::script;
using qmtest::Step;
using qmtest::typed;
using Script = std::vector<Step>;

Step keyDown(int key, int shift = 0) {
    return {platform::pressedKey(key, shift)};
}
Step keyUp() {
    return {platform::releasedKey()};
}
// A left press that does not move the screen cursor.
Step pressHere(double x, double y) {
    return {platform::mouseAt(platform::InputEvent::mouseDown, 1, x, y)};
}

class ShapeDrag : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        asInsideACommand();
        store::newDrawing(0);
        qmtest::layHatchedCanvas();
        render::canvasWidth = 640;
        render::canvasHeight = 480;
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480;
        render::viewMode = 0;
        for (int t : {61, 452, 454, 455, 458, 494, 843})
            startup::languageTexts[t] = "text " + std::to_string(t);
        commands::editmenuItem.resize(14);
    }
    // The button that ran the window select is still down at (x, y).
    static void pressedAlready(double x, double y) {
        for (const platform::InputEvent& e : pressAt(x, y))
            platform::deliverInput(e);
    }
    static void run(int16_t mode, const Script& steps) {
        platform::inputScript.assign(steps.begin(), steps.end());
        pointedit::dragShape(mode);
    }
    static std::string rectText(const WindowRect& r) {
        return std::to_string(r.x1) + " " + std::to_string(r.y1) + " " + std::to_string(r.x2) + " " +
               std::to_string(r.y2);
    }
    static bool sameRect(const WindowRect& a, const WindowRect& b) {
        return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
    }
    // The points of the segment whose marker is at row, in canvas pixels (identity view but y).
    static std::vector<store::Row> segmentAt(int32_t row) {
        std::vector<store::Row> pts;
        const int32_t n = static_cast<int32_t>(store::drawingRows[row].y);
        for (int32_t i = 1; i <= n; ++i) {
            const store::Row& p = store::drawingRows[row + i];
            pts.push_back({p.x, 480 - p.y});
        }
        return pts;
    }
};

TEST_F(ShapeDrag, TheWindowComesFromClicksDragsAndTheKeys) {
    // The window cut's corners (x1 <= x2 and y1 >= y2 in every case here).
    struct Case {
        const char* what;
        Script steps;
        WindowRect want;
    } cases[] = {
        // The second corner starts 20 pixels right of and above the first; a release there
        // waits for a second click, which ends the drag where the corner stands.
        {"click, click", {pressAt(100, 200), releaseAt(100, 200), nothingHappens(), pressHere(300, 300)},
         {100, 200, 120, 180}},
        {"press, drag, release",
         {pressAt(100, 200), dragTo(103, 203), dragTo(150, 150), nothingHappens(), releaseAt(150, 150)},
         {100, 200, 150, 150}},
        // Released 1 pixel wide: the drag goes on until the rectangle is wide enough.
        {"too thin to end",
         {pressAt(100, 200), dragTo(103, 203), dragTo(101, 150), nothingHappens(), releaseAt(101, 150), dragTo(130, 150, 0),
          nothingHappens()},
         {100, 200, 130, 150}},
        // "+" once: the rectangle moves with its first corner at the mouse.
        {"+ once",
         {pressAt(100, 200), dragTo(103, 203), dragTo(150, 150), nothingHappens(), typed('+'), nothingHappens(), dragTo(110, 210),
          nothingHappens(), releaseAt(110, 210)},
         {110, 210, 160, 160}},
        // Twice: with its centre at the mouse (the cursor was put on the centre, 125, 175).
        {"+ twice",
         {pressAt(100, 200), dragTo(103, 203), dragTo(150, 150), nothingHappens(), typed('+'), nothingHappens(), typed('+'),
          nothingHappens(), dragTo(135, 185), nothingHappens(), releaseAt(135, 185)},
         {110, 210, 160, 160}},
        // Three times: the second corner follows the mouse again.
        {"+ three times",
         {pressAt(100, 200), dragTo(103, 203), dragTo(150, 150), nothingHappens(), typed('+'), nothingHappens(), typed('+'),
          nothingHappens(), typed('+'), nothingHappens(), dragTo(170, 120), nothingHappens(), releaseAt(170, 120)},
         {100, 200, 170, 120}},
        // The right button steps like "+" (clicked corner to corner).
        {"right button",
         {pressAt(100, 200), releaseAt(100, 200), pressAt(120, 180, 2), releaseAt(120, 180, 2), dragTo(50, 50, 0),
          nothingHappens(), pressAt(50, 50)},
         {50, 50, 70, 30}},
        // The cursor keys move 1 pixel, with Shift 10.
        {"cursor keys",
         {pressAt(100, 200), releaseAt(100, 200), keyDown(platform::vkRight), keyUp(),
          keyDown(platform::vkDown, 1), keyUp(), nothingHappens(), pressHere(0, 0)},
         {100, 200, 121, 190}},
        // Enter ends the drag as it stands.
        {"Enter", {pressAt(100, 200), releaseAt(100, 200), typed(13)}, {100, 200, 120, 180}},
    };
    for (const Case& c : cases) {
        commands::mouseButton = 0;
        commands::lastKeyCode = 0;
        const QImage before = platform::tekening.image().copy();
        run(97, c.steps);
        EXPECT_TRUE(sameRect(windowRect, c.want)) << c.what << ": " << rectText(windowRect);
        EXPECT_TRUE(platform::tekening.image() == before) << c.what << ": the preview was left on the canvas";
        EXPECT_EQ(platform::tekening.drawStyle, platform::drawStyleSolid) << c.what;
        EXPECT_EQ(render::viewMode, 0) << c.what;
        EXPECT_EQ(commands::lastKeyCode, 0) << c.what;
        platform::inputScript.clear();
    }
}

TEST_F(ShapeDrag, AClickPutsTheCursorOnTheSecondCorner) {
    run(97, {pressAt(100, 200), releaseAt(100, 200), nothingHappens(), pressHere(100, 200)});
    const platform::InputEvent corner = qmtest::cursorOnCanvas(120, 180);
    EXPECT_EQ(platform::scriptedCursorX, corner.x);
    EXPECT_EQ(platform::scriptedCursorY, corner.y);
}

TEST_F(ShapeDrag, TheWindowZoomBoxTakesTheCanvasProportions) {
    struct Case {
        Step from, to;
        WindowRect want;
    } cases[] = {
        // 200 x 40 becomes 200 x 150 on a 640 x 480 canvas.
        {pressAt(100, 100), dragTo(300, 140), {100, 100, 300, 250}},
        // 150 more pixels down would leave the canvas's band: the height stays and the width
        // becomes 40 x 640 / 480.
        {pressAt(100, 400), dragTo(300, 440), {100, 400, 100 + 40 * 640.0f / 480, 440}},
    };
    for (const Case& c : cases) {
        commands::mouseButton = 0;
        run(10, {c.from, dragTo(c.from[1].x + 30, c.from[1].y + 15), c.to, nothingHappens(),
                 releaseAt(c.to[1].x, c.to[1].y)});
        EXPECT_EQ(windowRect.x1, c.want.x1);
        EXPECT_EQ(windowRect.y1, c.want.y1);
        EXPECT_NEAR(windowRect.x2, c.want.x2, 1e-3);
        EXPECT_NEAR(windowRect.y2, c.want.y2, 1e-3);
    }
}

TEST_F(ShapeDrag, EscGoesBackToWaitingAndASecondEscEndsTheCut) {
    const QImage before = platform::tekening.image().copy();
    commands::commandTexts.clear();
    run(97, {pressAt(100, 200), releaseAt(100, 200), typed(27), typed(27)});
    EXPECT_EQ(windowRect.x1, windowRect.x2);
    EXPECT_TRUE(platform::tekening.image() == before);
    // Waiting, dragging, waiting again.
    ASSERT_GE(commands::commandTexts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(commands::commandTexts.begin(), commands::commandTexts.begin() + 3),
              (std::vector<std::string>{"text 494", "text 494text 458", "text 494"}));
}

TEST_F(ShapeDrag, TheCutWindowIsOrderedAndShiftStaysForTheWindowSelect) {
    run(97, {pressAt(150, 100), dragTo(147, 103), dragTo(100, 200), nothingHappens(), releaseAt(100, 200)});
    EXPECT_TRUE(sameRect(windowRect, {100, 200, 150, 100})) << rectText(windowRect);

    // The window select without a button down ends at once, with no window.
    commands::mouseButton = 0;
    run(20, {});
    EXPECT_TRUE(sameRect(windowRect, {}));
    // It starts with the button that ran it still down.
    pressedAlready(100, 200);
    run(20, {dragTo(103, 203), dragTo(150, 150), nothingHappens(), keyDown(platform::vkShift, 1),
             releaseAt(150, 150)});
    EXPECT_TRUE(sameRect(windowRect, {100, 200, 150, 150})) << rectText(windowRect);
    EXPECT_EQ(commands::lastKeyCode, 205);
}

TEST_F(ShapeDrag, CtrlMakesTheCircleToolDrawACircle) {
    commands::editMode = commands::editArcCircle;
    // Without Ctrl, 60 x 30 is an ellipse of two arcs; with it the side is (60 + 30) / 2.
    for (bool ctrl : {false, true}) {
        store::newDrawing(0);
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480;
        Script steps{pressAt(100, 200), dragTo(120, 180), nothingHappens()};
        if (ctrl) steps.push_back(keyDown(platform::vkControl, 2));
        steps.insert(steps.end(), {dragTo(160, 170), nothingHappens(), releaseAt(160, 170)});
        run(2, steps);
        const auto last = static_cast<int32_t>(edit::selectionList[0].startRow);
        if (ctrl) {
            EXPECT_EQ(store::drawingRows[last].y, 3);
            EXPECT_EQ(segmentAt(last), (std::vector<store::Row>{{122.5f, 200}, {122.5f, 155}, {122.5f, 200}}));
        } else {
            EXPECT_EQ(store::drawingRows[last].y, 4);
            EXPECT_EQ(store::drawingRows[last - 5].y, 4);
        }
    }
}

TEST_F(ShapeDrag, TheSizeLabelsShowTheDisplayUnitWhileDraggingAndAreEmptyAfter) {
    commands::editMode = commands::editBox;
    std::vector<std::string> seen;
    const auto receiver = platform::inputReceiver;
    platform::inputReceiver = [&](const platform::InputEvent& e) {
        seen.push_back(commands::selXlabel.caption + "/" + commands::selYlabel.caption);
        receiver(e);
    };
    // One unit a millimetre, shown in inches: 50 pixels are 5 cm, 1.97 inches.
    startup::displayUnitFactor = 2.54f;
    run(1, {pressAt(100, 200), dragTo(103, 203), dragTo(150, 130), nothingHappens(), releaseAt(150, 130)});
    platform::inputReceiver = receiver;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "1.97  /2.76  ");
    EXPECT_EQ(commands::selXlabel.caption, "");
    EXPECT_EQ(commands::selYlabel.caption, "");
}

TEST_F(ShapeDrag, TheShapeCommandsDrawTheirShapesInTheirToolAndGiveTheToolBack) {
    struct Case {
        int16_t command;
        float code, points; // the last segment's marker
        int16_t parts;
    } cases[] = {{66, -2, 5, 1}, {90, -3, 4, 2}, {20, -3, 5, 4}};
    for (const Case& c : cases) {
        store::newDrawing(0);
        commands::editMode = commands::editSelect;
        script({pressAt(100, 200), dragTo(103, 203), dragTo(200, 140), nothingHappens(), releaseAt(200, 140)});
        int16_t result = 0;
        commands::dispatchCommand(c.command, result);
        const auto last = static_cast<int32_t>(edit::selectionList[0].startRow);
        EXPECT_EQ(store::drawingRows[last].x, c.code) << c.command;
        EXPECT_EQ(store::drawingRows[last].y, c.points) << c.command;
        EXPECT_EQ(last, 11 + (c.parts - 1) * static_cast<int32_t>(c.points + 1)) << c.command;
        EXPECT_EQ(commands::editMode, commands::editSelect) << c.command;
        // Undo takes the shape away.
        store::undo();
        EXPECT_EQ(store::drawingRows[11].x, 0) << c.command;
    }
}

TEST_F(ShapeDrag, AnErrorInTheDragReachesTheDispatchersRecovery) {
    // The first corner's companion would lie past the largest pixel position.
    render::canvasWidth = 32767;
    commands::editMode = commands::editBox;
    commands::commandRunning = 0;
    script({pressAt(32760, 200), releaseAt(32760, 200)});
    commands::runCommand(66);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text.find("Fatal error 6 "), 0u) << platform::shownMessages[0].text;
    EXPECT_EQ(platform::tekening.drawMode, platform::drawModeCopyPen);
    EXPECT_EQ(render::viewMode, 0);
}

} // namespace
