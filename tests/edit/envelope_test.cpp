// The envelope deform driven as a user drives it (scripted mouse and keys on the canvas): the
// mapping it writes, what each handle does to the envelope, the canvas it leaves, texts and
// figure box records.
#include "commands/commandrunner.h"
#include "render/selectiontotals.h"
#include "commands/dispatcher.h"
#include "shared/inputstate.h"
#include "shared/windowsettings.h"
#include "edit/envelope.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "support/canvasinput.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using qmtest::putRows;
using qmtest::Step;
using store::Row;

// The square (10, 10)..(30, 30) walked round with points at the middles of its sides, and a
// short line inside it; under the view below its box is the canvas square (30, 340)..(70, 380).
const std::vector<Row> square = {{-2, 9}, {10, 10}, {20, 10}, {30, 10}, {30, 20}, {30, 30},
                                 {20, 30}, {10, 30}, {10, 20}, {10, 10}};
const std::vector<Row> inner = {{-2, 2}, {15, 15}, {25, 22}};

class Envelope : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        prepare();
    }
    // A fresh start for each case of a table, as the fixture gives one.
    static void restart() {
        startState();
        prepare();
    }
    static void prepare() {
        qmtest::layOutline(400, 300);
        store::workAreaLength = 400;
        store::workAreaWidth = 300;
        platform::tekening.reset(640, 480);
        render::zoom = 2;
        render::offX = 10;
        render::offY = 400;
        render::viewMode = 0;
    }
    static void put(int32_t row, const std::vector<Row>& rows) {
        std::copy(rows.begin(), rows.end(), store::drawingRows.begin() + row);
    }
    // The square at row 7 and the inner line after it, both selected, the frame on the canvas.
    static void selectSquareAndLine() {
        put(7, square);
        put(17, inner);
        select({{7, 16}, {17, 19}});
    }
    static void select(std::initializer_list<edit::SelectionEntry> entries) {
        int16_t j = 0;
        for (const edit::SelectionEntry& e : entries) edit::selectionList[static_cast<size_t>(j++)] = e;
        edit::aantalfiguren = j;
        edit::selektet = 1;
        store::recountUsedRows();
        edit::recomputeSelectionTotals();
        edit::updateSelectionFrameAndLabels();
        edit::drawSelectionFrame(0);
    }
    // Moves onto (x0, y0), presses, drags to (x1, y1) and lets go there.
    static std::vector<Step> grab(double x0, double y0, double x1, double y1) {
        return {qmtest::dragTo(x0, y0, 0), qmtest::pressAt(x0, y0), qmtest::dragTo(x1, y1), qmtest::releaseAt(x1, y1)};
    }
    // Runs the envelope with the steps and then the key (13 Enter, 27 Esc, 0 none).
    static void run(std::vector<std::vector<Step>> grabs, int key) {
        asInsideACommand();
        for (const auto& g : grabs)
            for (const Step& s : g) platform::inputScript.push_back(s);
        if (key != 0) platform::inputScript.push_back(qmtest::typed(key));
        edit::envelopeDeformCommand();
    }
    static std::vector<Row> rows(int32_t from, int32_t to) {
        return {store::drawingRows.begin() + from, store::drawingRows.begin() + to + 1};
    }
    static Row world(double px, double py) {
        return {static_cast<float>((px - 10) / 2), static_cast<float>((400 - py) / 2)};
    }
    static std::vector<int32_t> canvasPixels() {
        std::vector<int32_t> out;
        for (int32_t y = 0; y < platform::tekening.height(); ++y)
            for (int32_t x = 0; x < platform::tekening.width(); ++x) out.push_back(platform::tekening.getPixel(x, y));
        return out;
    }
};

void expectNear(const std::vector<Row>& got, const std::vector<Row>& want, float tolerance, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tolerance) << what << " row " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tolerance) << what << " row " << i;
    }
}

TEST_F(Envelope, EnterWithoutMovingWritesEveryPointBackAndTheRunStartsStraight) {
    selectSquareAndLine();
    // Curves and controls left from an earlier run count for nothing.
    edit::envelopeFrame.bottomCurve = 1;
    edit::envelopeFrame.topCurve = 1;
    edit::envelopeFrame.bottomHandleX = {100, 120, 140};
    edit::envelopeFrame.topHandleY = {10, 20, 30};
    const std::vector<Row> before = rows(7, 19);
    run({}, 13);
    expectNear(rows(7, 19), before, 1e-5f, "unmoved");
    EXPECT_EQ(edit::selektet, 1);
    EXPECT_EQ(edit::activeHandle, 0);
    EXPECT_EQ(commands::lastKeyCode, 0);
}

TEST_F(Envelope, StraightEdgesMapTheBoxBilinearlyOntoTheDraggedCorners) {
    struct Case {
        const char* what;
        std::vector<std::vector<Step>> grabs;
        Row c0, c1, c2, c3; // canvas pixels after the drags
    };
    const Case cases[] = {
        {"corner 3 to the right", {grab(70, 340, 90, 340)}, {30, 380}, {70, 380}, {30, 340}, {90, 340}},
        {"corners 3 and 0", {grab(70, 340, 84, 330), grab(30, 380, 24, 386)}, {24, 386}, {70, 380}, {30, 340}, {84, 330}},
    };
    for (const Case& c : cases) {
        restart();
        selectSquareAndLine();
        const std::vector<Row> before = rows(7, 19);
        run(c.grabs, 13);
        const Row C0 = world(c.c0.x, c.c0.y), C1 = world(c.c1.x, c.c1.y), C2 = world(c.c2.x, c.c2.y),
                  C3 = world(c.c3.x, c.c3.y);
        std::vector<Row> want = before;
        for (Row& p : want) {
            if (p.x < 0) continue;
            const float u = (p.x - 10) / 20, v = (p.y - 10) / 20;
            p = {C0.x * (1 - u) * (1 - v) + C1.x * u * (1 - v) + C2.x * (1 - u) * v + C3.x * u * v,
                 C0.y * (1 - u) * (1 - v) + C1.y * u * (1 - v) + C2.y * (1 - u) * v + C3.y * u * v};
        }
        expectNear(rows(7, 19), want, 1e-3f, c.what);
    }
    // Only corner 3 moved: the bottom edge's points (v = 0) stay where they were.
    restart();
    selectSquareAndLine();
    run({grab(70, 340, 90, 330)}, 13);
    for (int32_t r : {8, 9, 10, 16}) EXPECT_EQ(store::rowAt(r), square[static_cast<size_t>(r - 7)]) << "row " << r;
}

TEST_F(Envelope, TheMidpointCurvesAnEdgeAndAControlBackAtItsCornerStraightensIt) {
    selectSquareAndLine();
    const edit::EnvelopeFrame& e = edit::envelopeFrame;
    // Grabbed and let go where it rests: no drag step, the edge stays straight.
    run({{qmtest::dragTo(50, 380, 0), qmtest::pressAt(50, 380), qmtest::releaseAt(50, 380)}}, 27);
    EXPECT_EQ(e.bottomCurve, 0);

    // Moved 6 pixels down: curved, both controls a fifteenth of the edge either side of the
    // middle and shifted by the same offset.
    run({grab(50, 380, 50, 386)}, 27);
    EXPECT_EQ(e.bottomCurve, 1);
    EXPECT_EQ(e.topCurve, 0);
    EXPECT_FLOAT_EQ(e.bottomHandleX[0], 50 - 40.0f / 15);
    EXPECT_FLOAT_EQ(e.bottomHandleX[2], 50 + 40.0f / 15);
    EXPECT_FLOAT_EQ(e.bottomHandleY[0], 386);
    EXPECT_FLOAT_EQ(e.bottomHandleY[2], 386);

    // Curved again, then control 0 dragged to within 2 pixels of corner 0.
    run({grab(50, 380, 50, 390), grab(47, 390, 31, 381)}, 27);
    EXPECT_EQ(e.bottomCurve, 0);
    EXPECT_FLOAT_EQ(e.bottomHandleX[1], 50);
    EXPECT_FLOAT_EQ(e.bottomHandleY[1], 380);
}

TEST_F(Envelope, TheCentreMakesASkewedEnvelopeSymmetricKeepingEachEdgesWidth) {
    selectSquareAndLine();
    // Corner 3 out to 90 and 10 pixels up; then the centre, the mean of the corners, nudged.
    run({grab(70, 340, 90, 330), grab(55, 357, 56, 357)}, 27);
    const auto& c = edit::envelopeFrame.corners;
    const float cx = 50; // the middle of the selection frame
    EXPECT_FLOAT_EQ(c[0][0] + c[1][0], 2 * cx);
    EXPECT_FLOAT_EQ(c[2][0] + c[3][0], 2 * cx);
    EXPECT_FLOAT_EQ(c[1][0] - c[0][0], 40);
    EXPECT_FLOAT_EQ(c[3][0] - c[2][0], 60);
    EXPECT_FLOAT_EQ(c[0][1], 380);
    EXPECT_FLOAT_EQ(c[1][1], 380);
    EXPECT_FLOAT_EQ(c[2][1], 335);
    EXPECT_FLOAT_EQ(c[3][1], 335);
}

TEST_F(Envelope, TheFrameAndThePreviewDrawnTwiceLeaveTheCanvasAsItWas) {
    selectSquareAndLine();
    edit::selektet = 9;
    edit::updateSelectionFrameAndLabels();
    edit::EnvelopeFrame& e = edit::envelopeFrame;
    e.corners = {{{24, 386}, {70, 380}, {30, 340}, {84, 330}}};
    e.bottomCurve = e.topCurve = 1;
    e.bottomHandleX = {40, 47, 60};
    e.bottomHandleY = {395, 390, 395};
    e.topHandleX = {70, 57, 40};
    e.topHandleY = {320, 325, 318};
    platform::tekening.drawMode = platform::drawModeXorPen;
    const std::vector<int32_t> before = canvasPixels();
    int16_t scratch = 0, textSkipped = 0;
    edit::drawEnvelopeFrame(scratch);
    edit::applyEnvelope(15, textSkipped);
    EXPECT_NE(canvasPixels(), before);
    EXPECT_EQ(scratch, 2);
    edit::drawEnvelopeFrame(scratch);
    edit::applyEnvelope(15, textSkipped);
    EXPECT_EQ(canvasPixels(), before);
    EXPECT_EQ(textSkipped, 0);
}

TEST_F(Envelope, EscLeavesRowsAndCanvasAndTheCommandsUndoPointStays) {
    for (int16_t view : {0, 1}) { // wire-frame view draws the frame's start marks larger
        restart();
        render::viewMode = view;
        selectSquareAndLine();
        const std::vector<Row> before = rows(0, 30);
        const std::vector<int32_t> canvas = canvasPixels();
        commands::commandRunning = -1;
        for (const auto& g : {grab(70, 340, 90, 330), grab(50, 380, 50, 390), grab(60, 335, 60, 325)})
            for (const Step& s : g) platform::inputScript.push_back(s);
        platform::inputScript.push_back(qmtest::typed(27));
        int16_t result = 0;
        commands::dispatchCommand(68, result);
        EXPECT_EQ(rows(0, 30) == before, true) << "view " << view;
        EXPECT_EQ(canvasPixels() == canvas, true) << "view " << view;
        EXPECT_EQ(edit::selektet, 1) << "view " << view;
        EXPECT_EQ(render::viewMode, view);
        EXPECT_NE(store::undoSlot, -1) << "view " << view;
        EXPECT_EQ(platform::tekening.drawMode, platform::drawModeCopyPen) << "view " << view;
    }
}

TEST_F(Envelope, ATextIsLeftWithOneWarningAndABoxRecordIsMeasuredAgain) {
    // A box record before the square, a text block inside its box after the line.
    put(7, {{-30, 4}, {10, 10}, {30, 30}, {1, -1}, {1, 9}});
    put(12, square);
    put(22, inner);
    text::TextLineRecord& line = text::textLines[1];
    line.text = "Ab";
    line.fontKind = 1; // a system font: no stroke font file to miss
    line.height = 4;
    line.origin = {14, 14};
    put(25, {{-20, 5}, {14, 14}, {18, 14}, {18, 18}, {14, 18}, {1, 1}});
    select({{12, 21}, {22, 24}, {25, 30}});
    const std::vector<Row> text = rows(25, 30);
    // The warning waits for the scripted keys to run out, so the drag follows its answer.
    startup::ScriptedUserAnswer ok = startup::userClicks(1);
    ok.meanwhile = [] {
        for (const Step& s : grab(70, 340, 90, 340)) platform::inputScript.push_back(s);
        platform::inputScript.push_back(qmtest::typed(13));
    };
    startup::scriptedUserAnswers.push_back(ok);
    run({}, 0);

    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, startup::languageText(488) + "\r\n" + startup::languageText(490));
    EXPECT_EQ(startup::userMessageCalls[0].caption, startup::languageText(248));
    EXPECT_EQ(startup::userMessageCalls[0].mode, 1);
    EXPECT_EQ(rows(25, 30) == text, true);
    EXPECT_EQ(line.origin.x, 14);
    EXPECT_EQ(store::rowAt(17), (Row{40, 30})); // the square's top-right corner followed corner 3
    // The record holds the deformed square's extents.
    EXPECT_EQ(store::rowAt(8), (Row{10, 10}));
    EXPECT_EQ(store::rowAt(9), (Row{40, 30}));
}

TEST_F(Envelope, InColourViewOnlyTheFiguresAroundTheEnvelopeAreDrawnAgain) {
    render::viewMode = 10;
    commands::autoRedraw = -1;
    put(7, square);
    put(17, {{-2, 2}, {12, 20}, {28, 20}});   // not selected, inside the box
    put(20, {{-2, 2}, {200, 150}, {220, 150}}); // not selected, far away
    select({{7, 16}});
    run({grab(70, 340, 90, 340)}, 13);
    EXPECT_EQ(render::redrawCanvasCalls, 0);
    // The line inside is drawn again (pixel (50, 360) lies on it alone); the far one not.
    EXPECT_NE(platform::tekening.getPixel(50, 360), platform::tekening.backColour);
    for (int32_t x = 410; x < 450; ++x) EXPECT_EQ(platform::tekening.getPixel(x, 100), platform::tekening.backColour) << x;
}

} // namespace
