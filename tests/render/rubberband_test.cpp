// The rubber bands: dragging a corner of the bitmap overlay's frame or of the work area, and
// dragging a window with the canvas's proportions, with scripted mouse and keys.
#include "render/rubberband.h"
#include "pointedit/shapedrag.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/smallhelpers.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "render/bitmapoverlay.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "support/canvasinput.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using commands::rubberBandRect;
using commands::windowRect;
using commands::WindowRect;
using qmtest::dragTo;
using qmtest::nothingHappens;
using qmtest::pressAt;
using qmtest::releaseAt;
using qmtest::script;
using qmtest::typed;

class RubberBand : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        asInsideACommand();
        qmtest::layHatchedCanvas();
        render::canvasWidth = 640;
        render::canvasHeight = 480;
        // A bitmap overlay picture twice as wide as it is high.
        render::Masterpicture.reset(40, 20);
    }
    // The button that grabbed the corner is held at (x, y).
    static void grabbedAt(int16_t x, int16_t y) {
        platform::deliverInput(qmtest::cursorOnCanvas(x, y));
        commands::mouseX = x;
        commands::mouseY = y;
        commands::mouseButton = 1;
    }
    static bool sameRect(const WindowRect& a, const WindowRect& b) {
        return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
    }
    static std::string rectText(const WindowRect& r) {
        return std::to_string(r.x1) + " " + std::to_string(r.y1) + " " + std::to_string(r.x2) + " " +
               std::to_string(r.y2);
    }
    // The canvas as it stands, its picture and the state the band must give back.
    struct CanvasState {
        QImage picture;
        int16_t style, mode;
    };
    static CanvasState canvasNow() {
        const platform::Canvas& c = platform::tekening;
        return {c.image().copy(), c.drawStyle, c.drawMode};
    }
    static void expectCanvasAsBefore(const CanvasState& before, const std::string& what) {
        const platform::Canvas& c = platform::tekening;
        EXPECT_TRUE(c.image() == before.picture) << what << ": the outline was left on the canvas";
        EXPECT_EQ(c.drawStyle, before.style) << what;
        EXPECT_EQ(c.drawMode, before.mode) << what;
    }
};

// x1 left, y1 bottom, x2 right, y2 top: 80 x 40 pixels, the picture's proportions.
constexpr WindowRect frame{100, 300, 180, 260};

TEST_F(RubberBand, EachCornerModeMovesItsCorner) {
    struct Case {
        int16_t mode;
        int16_t fromX, fromY;
        std::vector<qmtest::Step> moves;
        WindowRect want;
    };
    const Case cases[] = {
        // The work area's top-right corner: wider and higher, and past the left edge x2 stays
        // below x1 (nothing is put in order).
        {902, 180, 260, {dragTo(220, 230)}, {100, 300, 220, 230}},
        {902, 180, 260, {dragTo(220, 230), dragTo(60, 230)}, {100, 300, 60, 230}},
        // Bottom-left: the bitmap's frame moves whole at its size, the work area's resizes.
        {803, 100, 300, {dragTo(110, 290)}, {110, 290, 190, 250}},
        {903, 100, 300, {dragTo(110, 290)}, {110, 290, 180, 260}},
        // The bitmap's corners keep the picture's proportions, the height a step behind.
        {802, 180, 260, {dragTo(200, 250)}, {100, 300, 200, 260}},
        {802, 180, 260, {dragTo(200, 250), dragTo(220, 240)}, {100, 300, 220, 250}},
        {804, 100, 260, {dragTo(90, 250)}, {90, 300, 180, 260}},
        {805, 180, 300, {dragTo(200, 310)}, {100, 300, 200, 260}},
        {904, 100, 260, {dragTo(90, 250)}, {90, 300, 180, 250}},
        {905, 180, 300, {dragTo(200, 310)}, {100, 310, 200, 260}},
        // Modes that name no corner keep the outline until the release.
        {801, 100, 300, {dragTo(110, 290)}, frame},
        {806, 100, 300, {dragTo(110, 290)}, frame},
        {807, 100, 300, {dragTo(110, 290)}, frame},
        {901, 100, 300, {dragTo(110, 290)}, frame},
    };
    for (const Case& c : cases) {
        windowRect = frame;
        grabbedAt(c.fromX, c.fromY);
        platform::inputScript.assign(c.moves.begin(), c.moves.end());
        script({releaseAt(c.moves.back()[1].x, c.moves.back()[1].y)});
        const CanvasState before = canvasNow();
        int16_t mode = c.mode;
        rubberBandRect(mode);
        EXPECT_EQ(mode, c.mode);
        EXPECT_TRUE(sameRect(windowRect, c.want)) << c.mode << ": " << rectText(windowRect);
        expectCanvasAsBefore(before, std::to_string(c.mode));
    }
}

TEST_F(RubberBand, TheLabelsShowWidthAndHeightInTheDisplayUnit) {
    // 0.1 cm a unit at zoom 2: 40 pixels are 2 cm.
    render::zoom = 2;
    windowRect = frame;
    grabbedAt(180, 260);
    script({dragTo(220, 230), releaseAt(220, 230)});
    int16_t mode = 902;
    rubberBandRect(mode);
    // The labels show the rectangle drawn last: 120 x 70 pixels.
    EXPECT_EQ(commands::selXlabel.caption, commands::formatNumber(6, "##0.0#"));
    EXPECT_EQ(commands::selYlabel.caption, commands::formatNumber(3.5f, "##0.0#"));
    EXPECT_EQ(commands::selXlabel.caption, "6     ");
}

TEST_F(RubberBand, EscEndsTheDragWithModeZeroUnlessTheButtonCameUpInTheSamePoll) {
    struct Case {
        const char* what;
        std::vector<qmtest::Step> input;
        int16_t mode;
        WindowRect want;
    };
    const Case cases[] = {
        {"Esc", {dragTo(220, 230), typed(27)}, 0, {100, 300, 220, 230}},
        {"Esc with the release", {dragTo(220, 230), {platform::typedKey(27), releaseAt(220, 230)[1]}}, 902,
         {100, 300, 220, 230}},
    };
    for (const Case& c : cases) {
        windowRect = frame;
        grabbedAt(180, 260);
        platform::inputScript.assign(c.input.begin(), c.input.end());
        const CanvasState before = canvasNow();
        int16_t mode = 902;
        rubberBandRect(mode);
        EXPECT_EQ(mode, c.mode) << c.what;
        EXPECT_TRUE(sameRect(windowRect, c.want)) << c.what << ": " << rectText(windowRect);
        expectCanvasAsBefore(before, c.what);
    }
}

TEST_F(RubberBand, AMouseAtRestDrawsNothing) {
    windowRect = frame;
    grabbedAt(180, 260);
    script({nothingHappens(), nothingHappens(), dragTo(180, 260), nothingHappens(), releaseAt(180, 260)});
    const int64_t refreshes = platform::tekening.refreshCount;
    int16_t mode = 902;
    rubberBandRect(mode);
    // Drawn once when it starts and taken away once at the end.
    EXPECT_EQ(platform::tekening.refreshCount - refreshes, 2);
    EXPECT_TRUE(sameRect(windowRect, frame));
}

// ---- Window drag

TEST_F(RubberBand, ADraggedWindowComesBackInOrder) {
    startup::languageTexts[61] = "drag a window";
    commands::tekeningPointer = commands::CanvasPointer::crossHair;
    script({pressAt(300, 250), dragTo(290, 245), dragTo(200, 180), dragTo(100, 100), releaseAt(100, 100)});
    const CanvasState before = canvasNow();
    float x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    commands::getDragRect(10, x1, y1, x2, y2);
    EXPECT_EQ(x1, 100);
    EXPECT_EQ(y1, 100);
    EXPECT_EQ(x2, 300);
    EXPECT_EQ(y2, 250);
    EXPECT_TRUE(sameRect(windowRect, {100, 100, 300, 250})) << rectText(windowRect);
    // The preview is gone; the canvas's draw mode is back and its style solid.
    EXPECT_TRUE(platform::tekening.image() == before.picture);
    EXPECT_EQ(platform::tekening.drawMode, before.mode);
    EXPECT_EQ(platform::tekening.drawStyle, platform::drawStyleSolid);
    EXPECT_EQ(render::viewMode, 0);
    EXPECT_NE(std::find(commands::commandTexts.begin(), commands::commandTexts.end(), "drag a window"),
              commands::commandTexts.end());
}

TEST_F(RubberBand, ACancelledWindowIsAllZero) {
    for (const qmtest::Step& cancel : {typed(27), qmtest::Step{platform::clickOutsideCanvas()}}) {
        windowRect = frame;
        commands::mouseButton = 0;
        script({nothingHappens(), cancel});
        float x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        commands::getDragRect(10, x1, y1, x2, y2);
        EXPECT_TRUE(x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0);
        EXPECT_TRUE(sameRect(windowRect, {}));
        EXPECT_EQ(commands::lastKeyCode, 0);
    }
}

// A click, then a click at the second corner, drags the window too.
TEST_F(RubberBand, AWindowCanBeClickedCornerToCorner) {
    script({pressAt(100, 100), releaseAt(100, 100), dragTo(200, 150, 0), dragTo(300, 250, 0),
            pressAt(300, 250)});
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    commands::getDragRect(10, x1, y1, x2, y2);
    EXPECT_TRUE(sameRect(windowRect, {100, 100, 300, 250})) << rectText(windowRect);
}

} // namespace
