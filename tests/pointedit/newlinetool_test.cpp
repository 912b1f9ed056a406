// The new-line tool with scripted mouse and keys: the points a press, moves and clicks give, the
// finishing keys, the point operations, the arcs and the continuation, the joins and snaps onto
// other lines, one undo state per cycle, and the canvas, view mode and pointer left as found.
#include "pointedit/newlinetool.h"

#include "commands/dispatcher.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/windowsettings.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/keytranslation.h"
#include "pointedit/figurechaining.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "support/canvasinput.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using qmtest::dragTo;
using qmtest::nothingHappens;
using qmtest::pressAt;
using qmtest::releaseAt;
using qmtest::Step;
using qmtest::typed;
using store::Row;
using Script = std::vector<Step>;
using Points = std::vector<Row>;

Step keyDown(int key, int shift = 0) {
    return {platform::pressedKey(key, shift)};
}
// A mouse move without a button.
Step moveTo(double x, double y) {
    return dragTo(x, y, 0);
}

std::string text(const Points& pts) {
    std::string s;
    for (const Row& p : pts)
        s += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return s;
}

class NewLineTool : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        asInsideACommand();
        freshDrawing();
        qmtest::layHatchedCanvas();
        render::canvasWidth = 640;
        render::canvasHeight = 480;
        for (int t : {248, 291, 453, 638})
            startup::languageTexts[t] = "text " + std::to_string(t);
        commands::editmenuItem.resize(14);
        commands::editmenuItem[13].caption = "New line L";
        commands::editMode = commands::editNewLine;
    }
    // An empty drawing under the view of canvas pixels: x as it is, y from 480 down.
    static void freshDrawing() {
        store::newDrawing(0);
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480;
        render::viewMode = 0;
    }
    // The tool as the canvas press in its mode runs it: the button is still down at (x, y).
    static void runFromPress(double x, double y, const Script& steps, int button = 1) {
        for (const platform::InputEvent& e : pressAt(x, y, button))
            platform::deliverInput(e);
        run(steps);
    }
    static void run(const Script& steps) {
        platform::inputScript.assign(steps.begin(), steps.end());
        int16_t mode = 1;
        pointedit::newLineTool(mode);
        platform::inputScript.clear();
    }
    // The points of the segment whose marker is at row, in canvas pixels.
    static Points segmentAt(int32_t row) {
        Points pts;
        const auto n = static_cast<int32_t>(store::drawingRows[row].y);
        for (int32_t i = 1; i <= n; ++i) {
            const Row& p = store::drawingRows[row + i];
            pts.push_back({p.x, 480 - p.y});
        }
        return pts;
    }
    static float codeAt(int32_t row) { return store::drawingRows[row].x; }
    static Points lastLine() { return segmentAt(pointedit::lastLineRow); }
    // The marker rows of the drawing's lines in row order (chaining may move a figure's lines
    // down to the first free row).
    static std::vector<int32_t> lineRows() {
        std::vector<int32_t> rows;
        store::recountUsedRows();
        for (int32_t r = 7; r < store::MAXPOINTER;) {
            if (store::drawingRows[r].x < 0) {
                rows.push_back(r);
                r += static_cast<int32_t>(store::drawingRows[r].y) + 1;
            } else {
                ++r;
            }
        }
        return rows;
    }
    // A polyline from (100, 200) to (200, 200), written by the tool itself.
    static void drawFirstLine() {
        runFromPress(100, 200, {releaseAt(100, 200), moveTo(200, 200), pressAt(200, 200), releaseAt(200, 200), moveTo(300, 300), typed(13)});
    }
};

// A to C along the way the user clicks; the line starts on the press at A.
const Row A{100, 200}, B{200, 200}, C{250, 150}, D{300, 220};

// The i-th of a long run of clicks: 5 pixels apart along rows of 120.
Row clickPoint(int i) {
    return {static_cast<float>(20 + 5 * (i % 120)), static_cast<float>(50 + 60 * (i / 120))};
}
// Clicks at points 1 to n of clickPoint after the press at A, then the rest.
Script clicksThrough(int n, const Script& rest) {
    Script s;
    for (int i = 1; i <= n; ++i) {
        const Row p = clickPoint(i);
        s.insert(s.end(), {moveTo(p.x, p.y), pressAt(p.x, p.y), releaseAt(p.x, p.y)});
    }
    s.insert(s.end(), rest.begin(), rest.end());
    return s;
}

TEST_F(NewLineTool, ClicksKeysAndOperationsGiveTheLineWritten) {
    const Step toB = moveTo(B.x, B.y), atB = pressAt(B.x, B.y), upB = releaseAt(B.x, B.y), toC = moveTo(C.x, C.y), atC = pressAt(C.x, C.y), upC = releaseAt(C.x, C.y),
               toD = moveTo(D.x, D.y), enter = typed(13), minus = typed('-');
    // A step back waits for the mouse button to be up, which takes the next step's input.
    const Step idle = nothingHappens();
    struct Case {
        const char* what;
        Script steps;
        float code;
        Points want; // empty: compare only the count and the ends
        size_t count = 0;
        int beeps = 0;
    } cases[] = {
        {"Enter drops the point under the mouse", {toB, atB, upB, toC, enter}, -2, {A, B}},
        {"Enter after a step back keeps every point", {toB, atB, upB, toC, minus, idle, enter}, -2, {A, B, C}},
        {"Esc drops the last point", {toB, atB, upB, toC, atC, upC, toD, typed(27), enter}, -2, {A, B}},
        {"Insert before the current point", {toB, atB, upB, toC, atC, upC, toD, minus, idle, keyDown(platform::vkInsert), enter},
         -2, {A, B, {225, 175}, C, D}},
        {"Delete the current point", {toB, atB, upB, toC, atC, upC, toD, minus, idle, keyDown(platform::vkDelete), enter}, -2,
         {A, B, D}},
        {"Insert at point 0 does nothing",
         {toB, atB, upB, toC, atC, upC, toD, minus, idle, minus, idle, minus, idle, keyDown(platform::vkInsert),
          enter},
         -2, {A, B, C, D}},
        // The second point stays and follows the mouse to B.
        {"Delete on a 2-point line beeps", {keyDown(platform::vkDelete), toB, typed('+'), toD, enter}, -2, {A, B}, 0,
         1},
        // Points 0 to 199 are there; two more clicks beep and only move the last point, which a
        // step back keeps.
        {"a line of 200 points takes no more", clicksThrough(200, {minus, idle, enter}), -2,
         [] {
             Points p{A};
             for (int i = 1; i <= 198; ++i)
                 p.push_back(clickPoint(i));
             p.push_back(clickPoint(200));
             return p;
         }(),
         0, 2},
        // Ctrl on a last point 40 right of and 3 below the previous one makes the step level; "+"
        // fixes it where the cursor went.
        {"Ctrl levels the last step", {moveTo(140, 203), keyDown(platform::vkControl, 2), typed('+'), enter}, -2,
         {A, {140, 200}}},
        // B straight below A, C 30 right of B: B takes C's y.
        {"Ctrl aligns a middle point", {moveTo(100, 300), pressAt(100, 300), releaseAt(100, 300), moveTo(130, 280), minus, idle,
                                         keyDown(platform::vkControl, 2), enter},
         -2, {A, {100, 280}, {130, 280}}},
        {"c on a 4-point arc", {toB, atB, upB, toC, typed('a'), keyDown(platform::vkInsert), typed('c'), enter},
         -1, {}, 4},
        // A third Insert on the Bezier, and a third Delete on the 3-point arc, only beep.
        {"Insert makes the arc a Bezier",
         {toB, typed('a'), keyDown(platform::vkInsert), keyDown(platform::vkInsert), keyDown(platform::vkInsert),
          enter},
         -3, {}, 5, 1},
        {"Delete takes the Bezier back to the arc",
         {toB, typed('a'), keyDown(platform::vkInsert), keyDown(platform::vkInsert), keyDown(platform::vkDelete),
          keyDown(platform::vkDelete), keyDown(platform::vkDelete), enter},
         -3, {}, 3, 1},
    };
    for (const Case& c : cases) {
        freshDrawing();
        commands::mouseButton = 0;
        platform::beepCount = 0;
        const float drawMode = platform::tekening.drawMode;
        const commands::CanvasPointer pointer = commands::tekeningPointer;
        runFromPress(A.x, A.y, [&] {
            Script s{releaseAt(A.x, A.y)};
            s.insert(s.end(), c.steps.begin(), c.steps.end());
            return s;
        }());
        ASSERT_NE(pointedit::lastLineRow, 0) << c.what;
        EXPECT_EQ(codeAt(pointedit::lastLineRow), c.code) << c.what;
        const Points got = lastLine();
        if (!c.want.empty()) {
            EXPECT_EQ(got, c.want) << c.what << ": " << text(got);
        } else {
            EXPECT_EQ(got.size(), c.count) << c.what << ": " << text(got);
            EXPECT_TRUE(!got.empty() && got.front() == A) << c.what << ": " << text(got);
        }
        EXPECT_EQ(platform::beepCount, c.beeps) << c.what;
        EXPECT_EQ(render::viewMode, 0) << c.what;
        EXPECT_EQ(platform::tekening.drawMode, drawMode) << c.what;
        EXPECT_EQ(commands::tekeningPointer, pointer) << c.what;
    }
}

TEST_F(NewLineTool, PointsAppearAndFollowTheMouse) {
    for (const platform::InputEvent& e : pressAt(100, 200))
        platform::deliverInput(e);
    // The line's count, its current point and where that stands, each time it changed.
    std::vector<std::string> seen;
    const auto receiver = platform::inputReceiver;
    platform::inputReceiver = [&](const platform::InputEvent& e) {
        receiver(e);
        const Row p = store::segmentBuf[store::curPoint];
        const std::string s = std::to_string(store::curCount) + "/" + std::to_string(store::curPoint) + " " +
                              std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        if (seen.empty() || seen.back() != s) seen.push_back(s);
    };
    platform::beepCount = 0;
    const QImage before = platform::tekening.image().copy();
    run({releaseAt(100, 200), moveTo(123, 177), moveTo(124, 177), pressAt(124, 177), releaseAt(124, 177), pressAt(124, 177), releaseAt(124, 177),
         moveTo(127, 180), moveTo(128, 180), moveTo(129, 180), typed(27), typed(27), typed(27)});
    platform::inputReceiver = receiver;
    // Point 1 starts 20 right of and above the press; 3 pixels leave it, 4 start it following,
    // then every pixel counts. A click fixes it and the new point stands at the mouse; a second
    // click there only beeps. Esc drops the last point, then the line, then ends the tool.
    EXPECT_EQ(seen, (std::vector<std::string>{"1/1 120,180", "1/1 124,177", "2/2 124,177", "2/2 128,180",
                                              "2/2 129,180", "1/1 124,177", "1/0 100,200"}));
    EXPECT_EQ(platform::beepCount, 1);
    EXPECT_TRUE(lineRows().empty()) << "nothing was written";
    EXPECT_TRUE(platform::tekening.image() == before) << "the line was left on the canvas";
}

TEST_F(NewLineTool, JoinsSnapsAndContinuationsWriteTheirLinesInPlace) {
    const Step enter = typed(13);
    struct Case {
        const char* what;
        bool firstLine;         // the polyline (100, 200) to (200, 200) is there at row 11
        Row press;              // the tool's first press (the right button where right is true)
        bool right;
        Script steps;
        Points before, written; // the line before the last written one, and that one
        int beeps;
    } cases[] = {
        // Joined to the first line's end, "-" cannot make point 0 current.
        {"right start on a line end", true, {201, 201}, true,
         {typed('-'), nothingHappens(), moveTo(250, 250), pressAt(250, 250), releaseAt(250, 250), moveTo(300, 300), enter}, {A, B}, {B, {250, 250}}, 1},
        {"snap onto another line's last point", true, {300, 100}, false,
         {releaseAt(300, 100), moveTo(250, 150), pressAt(250, 150), releaseAt(250, 150), moveTo(203, 198), typed(',')}, {A, B},
         {B, {250, 150}, {300, 100}}, 0},
        {"snap onto another line's first point", true, {300, 100}, false,
         {releaseAt(300, 100), moveTo(250, 150), pressAt(250, 150), releaseAt(250, 150), moveTo(103, 198), typed(',')}, {},
         {{300, 100}, {250, 150}, A}, 0},
        {"snap closes a line of 4 points", false, {100, 100}, false,
         {releaseAt(100, 100), moveTo(200, 100), pressAt(200, 100), releaseAt(200, 100), moveTo(200, 200), pressAt(200, 200), releaseAt(200, 200),
          moveTo(103, 103), typed(',')},
         {}, {{100, 100}, {200, 100}, {200, 200}, {100, 100}}, 0},
        {"snap refused on a line of 3 points", false, {100, 100}, false,
         {releaseAt(100, 100), moveTo(200, 100), pressAt(200, 100), releaseAt(200, 100), moveTo(103, 103), typed(','), nothingHappens(), enter}, {},
         {{100, 100}, {200, 100}}, 1},
        // The refused snap leaves the last point where it was, and "+" fixes it there.
        {"snap refused onto the line's own neighbour", false, {100, 100}, false,
         {releaseAt(100, 100), moveTo(200, 100), pressAt(200, 100), releaseAt(200, 100), moveTo(200, 200),
          pressAt(200, 200), releaseAt(200, 200), moveTo(200, 180), typed(','), nothingHappens(), typed('+'), enter},
         {}, {{100, 100}, {200, 100}, {200, 200}, {200, 180}}, 1},
        // "v" writes A, B and goes on from B with C, where the current point was.
        {"v continues from the end", false, A, false,
         {releaseAt(A.x, A.y), moveTo(B.x, B.y), pressAt(B.x, B.y), releaseAt(B.x, B.y), moveTo(C.x, C.y), typed('v'), nothingHappens(), nothingHappens(), pressAt(C.x, C.y), releaseAt(C.x, C.y),
          moveTo(D.x, D.y), enter},
         {A, B}, {B, C}, 0},
    };
    for (const Case& c : cases) {
        freshDrawing();
        commands::mouseButton = 0;
        if (c.firstLine) drawFirstLine();
        ASSERT_TRUE(!c.firstLine || lastLine() == (Points{A, B})) << c.what;
        platform::beepCount = 0;
        Script steps = c.steps;
        if (c.right) steps.insert(steps.begin(), {releaseAt(c.press.x, c.press.y, 2), nothingHappens()});
        runFromPress(c.press.x, c.press.y, steps, c.right ? 2 : 1);
        const int32_t last = pointedit::lastLineRow;
        ASSERT_GE(last, 7) << c.what;
        if (!c.written.empty()) {
            EXPECT_EQ(lastLine(), c.written) << c.what << ": " << text(lastLine());
        }
        // The line written before lies directly before it: joined, behind or in front.
        const std::vector<int32_t> rows = lineRows();
        if (!c.before.empty()) {
            ASSERT_EQ(rows.size(), 2u) << c.what;
            EXPECT_EQ(rows[1], last) << c.what;
            EXPECT_EQ(segmentAt(rows[0]), c.before) << c.what << ": " << text(segmentAt(rows[0]));
        }
        EXPECT_EQ(platform::beepCount, c.beeps) << c.what;
    }
}

TEST_F(NewLineTool, ArcsWrittenOnTheWayKeepTheirEnds) {
    // The arc of "a" on A, B ends one fifth of the step further on and 1 pixel lower, at L; a
    // click there writes it and goes on with a polyline from L, joined to it.
    const Row L{220, 201};
    runFromPress(A.x, A.y, {releaseAt(A.x, A.y), moveTo(B.x, B.y), typed('a'), pressAt(L.x, L.y), releaseAt(L.x, L.y),
                            moveTo(300, 300), pressAt(300, 300), releaseAt(300, 300), moveTo(D.x, D.y), typed(13)});
    // The figure's lines in the rows, whichever way chaining ordered them.
    std::vector<std::string> lines;
    for (int32_t r : lineRows()) {
        Points p = segmentAt(r);
        if (p.back().x < p.front().x) std::swap(p.front(), p.back());
        lines.push_back(std::to_string(static_cast<int>(codeAt(r))) + " " + std::to_string(p.size()) + " " +
                        text({p.front(), p.back()}));
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"-2 2 " + text({L, {300, 300}}), "-3 3 " + text({A, L})}));

    // "a" on five points: the arc C, D, E after the polyline A, B, C, the cursor on E.
    freshDrawing();
    runFromPress(A.x, A.y, {releaseAt(A.x, A.y), moveTo(B.x, B.y), pressAt(B.x, B.y), releaseAt(B.x, B.y), moveTo(C.x, C.y),
                            pressAt(C.x, C.y), releaseAt(C.x, C.y), moveTo(D.x, D.y), pressAt(D.x, D.y), releaseAt(D.x, D.y), moveTo(350, 260), typed('a'),
                            typed(13)});
    const Points last = lastLine();
    EXPECT_EQ(codeAt(pointedit::lastLineRow), -3);
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last.front(), C);
    EXPECT_EQ(last.back(), (Row{350, 260}));
}

TEST_F(NewLineTool, CMakesTheFourPointArcASmoothCurveThroughItsPoints) {
    // The 4-point arc of "a" and Insert on A, B, its third point dragged to D.
    const Script arc{releaseAt(A.x, A.y), moveTo(B.x, B.y), typed('a'), keyDown(platform::vkInsert),
                     moveTo(D.x, D.y)};
    Script steps = arc;
    steps.push_back(typed(13));
    runFromPress(A.x, A.y, steps);
    ASSERT_EQ(codeAt(pointedit::lastLineRow), -3);
    const Points arcPoints = lastLine();
    ASSERT_EQ(arcPoints.size(), 4u);
    EXPECT_EQ(arcPoints[2], D);

    freshDrawing();
    steps = arc;
    steps.insert(steps.end(), {typed('c'), typed(13)});
    runFromPress(A.x, A.y, steps);
    EXPECT_EQ(codeAt(pointedit::lastLineRow), -1);
    EXPECT_EQ(lastLine(), arcPoints) << text(lastLine());
}

TEST_F(NewLineTool, OneUndoTakesTheCyclesLineAway) {
    runFromPress(A.x, A.y, {releaseAt(A.x, A.y), moveTo(B.x, B.y), pressAt(B.x, B.y), releaseAt(B.x, B.y), moveTo(C.x, C.y),
                            typed('a'), pressAt(C.x, C.y), releaseAt(C.x, C.y), moveTo(D.x, D.y),
                            pressAt(D.x, D.y), releaseAt(D.x, D.y), moveTo(400, 400), typed(13)});
    ASSERT_EQ(lineRows().size(), 2u);
    EXPECT_EQ(store::undoCaption, "New line");
    store::undo();
    EXPECT_TRUE(lineRows().empty());
}

TEST_F(NewLineTool, StartsThatCannotBeTakenWaitForANewPress) {
    // A press beside the canvas: the release, then the press at A starts the line.
    runFromPress(-5, 100, {releaseAt(-5, 100), nothingHappens(), pressAt(A.x, A.y), releaseAt(A.x, A.y),
                           moveTo(B.x, B.y), pressAt(B.x, B.y), releaseAt(B.x, B.y), moveTo(C.x, C.y), typed(13)});
    EXPECT_EQ(lastLine(), (Points{A, B}));

    // "v" on the start point and the point under the mouse writes nothing and waits again.
    freshDrawing();
    pointedit::lastLineRow = 0;
    platform::beepCount = 0;
    runFromPress(A.x, A.y, {releaseAt(A.x, A.y), typed('v'), nothingHappens(), typed(27)});
    EXPECT_TRUE(lineRows().empty());
    EXPECT_EQ(pointedit::lastLineRow, 0);
}

TEST_F(NewLineTool, ASnapOntoAMiddlePointShowsANoteAndEditingGoesOn) {
    runFromPress(A.x, A.y, {releaseAt(A.x, A.y), moveTo(B.x, B.y), pressAt(B.x, B.y), releaseAt(B.x, B.y), moveTo(200, 300),
                            pressAt(200, 300), releaseAt(200, 300), moveTo(300, 300), typed(13)});
    platform::beepCount = 0;
    startup::userMessageCalls.clear();
    runFromPress(300, 100, {releaseAt(300, 100), moveTo(203, 203), typed(','), nothingHappens(), moveTo(250, 150), typed('+'),
                            moveTo(260, 100), typed(13)});
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "text 291");
    EXPECT_EQ(startup::userMessageCalls[0].mode, 0);
    EXPECT_EQ(startup::userMessageCalls[0].caption, "text 248");
    EXPECT_EQ(platform::beepCount, 1);
    // The current point stayed on the middle point, then followed the mouse again.
    EXPECT_EQ(lastLine(), (Points{{300, 100}, {250, 150}}));
}

TEST_F(NewLineTool, ASnapWithoutRoomLeavesTheLineAndTheRows) {
    drawFirstLine();
    store::recountUsedRows();
    const int32_t used = store::MAXPOINTER;
    store::MAXPUNT = used + 401;
    platform::beepCount = 0;
    runFromPress(300, 100, {releaseAt(300, 100), moveTo(250, 150), pressAt(250, 150), releaseAt(250, 150), moveTo(203, 198),
                            typed(','), typed(27), typed(27), typed(27)});
    EXPECT_GE(platform::beepCount, 1);
    store::recountUsedRows();
    EXPECT_EQ(store::MAXPOINTER, used);
    ASSERT_EQ(lineRows().size(), 1u);
    EXPECT_EQ(segmentAt(lineRows()[0]), (Points{A, B}));
}

} // namespace
