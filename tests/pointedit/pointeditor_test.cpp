/*
 * Runs the point editor on small drawings through scripted presses, moves and keys, and compares
 * the stored rows, the painted canvas, the beeps and the undo ring with what is expected. Most
 * tests lay a drawing, pick a point with a press close to it, let the script act on that point and
 * end with Enter, which stores, or Esc, which drops the change. While a line is being edited its
 * points stand in segmentBuf as canvas pixels, with curPoint and curCount as indexes, and the
 * insert and delete tests work on that buffer directly. The last test follows edits, undo and redo
 * and checks the status line's count after each.
 */
#include "pointedit/pointeditor.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/keytranslation.h"
#include "platform/vbrules.h"
#include "pointedit/pointeditrun.h"
#include "pointedit/shapes.h"
#include "render/statusbar.h"
#include "render/arcgeometry.h"
#include "render/redraw.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "support/canvasinput.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"
#include "pointedit/pointeditorfixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using qmtest::dragTo;
using qmtest::nothingHappens;
using qmtest::pressAt;
using qmtest::releaseAt;
using qmtest::script;
using qmtest::Step;
using qmtest::typed;
using store::Row;
using Rows = std::vector<Row>;

constexpr int16_t keyEnter = 13, keyEsc = 27;

// press and moveTo take drawing units, while pressAt, releaseAt and dragTo take canvas pixels.
// Until a test pans, drawing point (x, y) is at pixel (x, 400 - y).
class PointEditor : public qmtest::PointEditorFixture {};

TEST_F(PointEditor, WithoutAPickTheRunEndsWithTheDrawingAndUndoRingAsBefore) {
    struct Case {
        const char* what;
        Rows drawing;
        std::vector<Step> steps;
        int beeps;
        bool refused = false; // a refused pick keeps the undo state its pass pushed
    };
    const Rows line{{-2, 2}, {100, 100}, {200, 100}};
    // A pick can fail in two ways. With no point at all the run beeps and ends by itself; with the
    // nearest point off the canvas it beeps and goes on, so that case needs an Esc of its own.
    const Case cases[] = {
        {"Esc", line, {typed(keyEsc)}, 0},
        {"a click on a ruler", line, {{platform::clickOutsideCanvas()}}, 0},
        {"the middle button is ignored, then Esc", line,
         {pressAt(150, 300, 4), releaseAt(150, 300, 4), nothingHappens(), typed(keyEsc)}, 0},
        {"an empty drawing", {}, {pressAt(150, 300)}, 1},
        {"the nearest point lies off the canvas: beep, then Esc", {{-2, 2}, {700, 100}, {900, 100}},
         join({press(600, 100), {nothingHappens(), typed(keyEsc)}}), 1, true},
    };
    for (const Case& c : cases) {
        fresh();
        lay(c.drawing);
        const Rows before = rowsFrom7(c.drawing.size());
        const auto canvas = qmtest::paintedPixels();
        std::string earlier = "earlier";
        // A known state is pushed first, so that the run has an entry to return to and a slot or
        // newest number that moved can be seen.
        store::pushUndoState(earlier, 0, 1, 7, 44);
        const int16_t slot = store::undoSlot, newest = store::undoNewest;
        platform::beepCount = 0;
        runSteps(c.steps);
        expectRows(before, c.what);
        EXPECT_EQ(store::undoSlot, slot + (c.refused ? 1 : 0)) << c.what;
        EXPECT_EQ(store::undoNewest, newest + (c.refused ? 1 : 0)) << c.what;
        if (c.refused) {
            // The pass's state: its prompt, the clock in 3-second steps (10:00:00 is 12000), 44.
            EXPECT_EQ(store::undoCaption, "edit points") << c.what;
            EXPECT_EQ(store::undoDetail.substr(0, 7), " 12000 ") << c.what;
            EXPECT_EQ(store::undoDetail.substr(store::undoDetail.size() - 3), " 44") << c.what;
        }
        EXPECT_EQ(platform::beepCount, c.beeps) << c.what;
        // Whatever the run painted for its prompts and cursor must be gone again, down to the
        // pixel.
        EXPECT_TRUE(canvas == qmtest::paintedPixels()) << c.what;
        // An empty script shows that the run didn't end before it had read its last step.
        EXPECT_TRUE(platform::inputScript.empty()) << c.what;
    }
}

TEST_F(PointEditor, ThePointFollowsTheMouseOnceItMovedThreePixels) {
    struct Case {
        const char* what;
        std::vector<Step> moves;
        float x; // of the picked point afterwards
    };
    // The distance counts from the point (200, 100), not from the press at (199, 103): a move to
    // (201, 100) is 3 pixels from the press and still changes nothing. Being 2 off on both axes,
    // as at (198, 102), isn't enough either. Once the point follows, a move of a single pixel is
    // taken over.
    const Case cases[] = {
        {"1 and 2 pixels leave it", {moveTo(201, 100), moveTo(202, 100), moveTo(198, 102)}, 200},
        {"3 pixels start the following", {moveTo(203, 100)}, 203},
        {"then every pixel counts", {moveTo(203, 100), moveTo(204, 100), moveTo(205, 100)}, 205},
    };
    for (const Case& c : cases) {
        fresh();
        lay({{-2, 3}, {100, 100}, {200, 100}, {300, 100}});
        runSteps(join({press(199, 103), quiet(), c.moves, {typed(keyEnter)}}));
        expectRows({{-2, 3}, {100, 100}, {c.x, 100}, {300, 100}}, c.what);
        expectCanvasAsRedrawn(c.what);
        // The end: the labels emptied, the plate fitted, one blanked row counted for storage.
        EXPECT_EQ(commands::selXlabel.caption, "") << c.what;
        EXPECT_EQ(commands::selYlabel.caption, "") << c.what;
        ASSERT_FALSE(store::workAreaFitCalls.empty());
        EXPECT_EQ(store::workAreaFitCalls.back().fromRow, 0) << c.what;
        EXPECT_EQ(store::workAreaFitCalls.back().redrawFlag, 1) << c.what;
        EXPECT_EQ(store::MINDERPUNT, -1) << c.what;
    }
}

TEST_F(PointEditor, TheCanvasPressOfThePointToolIsThePickAndDropsTheSelection) {
    lay({{-2, 3}, {100, 100}, {200, 100}, {300, 100}});
    const auto plain = qmtest::paintedPixels();
    edit::selektet = 1;
    edit::aantalfiguren = 1;
    // Rows 7 to 10 are the marker and the three points, so the whole line is selected.
    edit::selectionList[0] = {7, 10};
    edit::updateSelectionFrameAndLabels();
    edit::drawSelectionFrame(0);
    // The press is already down when the command starts.
    commands::mouseButton = 1;
    // Pixel (299, 302) is drawing point (299, 98), beside the line's last point (300, 100).
    commands::mouseX = 299;
    commands::mouseY = 302;
    run({releaseAt(299, 302), nothingHappens(), typed(keyEsc)});
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::aantalfiguren, 0);
    // The canvas was saved before the selection frame was drawn, so equality means that the frame
    // has been removed along with the selection.
    EXPECT_TRUE(plain == qmtest::paintedPixels());
}

TEST_F(PointEditor, CurveFormsKeepTheirShapeRulesWhileDragged) {
    // A 5-point Bezier's midpoint drags both controls by 1.33 times the move, so that the
    // curve's middle (which the renderer keeps in point 2) follows the mouse.
    lay({{-3, 5}, {100, 100}, {130, 150}, {160, 137.5f}, {190, 150}, {220, 100}});
    runSteps(join({press(160, 139), quiet(), {moveTo(170, 137.5f), typed(keyEnter)}}));
    // The mouse goes 10 to the right, so each control moves 13.3, to 143.3 and 203.3. The middle
    // of the curve is then (100 + 3 * 143.3 + 3 * 203.3 + 220) / 8 = 169.975, just short of the
    // mouse's 170.
    expectRows({{-3, 5}, {100, 100}, {143.3f, 150}, {169.975f, 137.5f}, {203.3f, 150}, {220, 100}}, "Bezier");
    expectCanvasAsRedrawn("Bezier");

    // Point 1 of a 4-point arc stays on the midpoint of the arc as drawn.
    fresh();
    lay({{-3, 4}, {100, 100}, {200, 150}, {250, 160}, {300, 100}});
    runSteps(join({press(200, 151), quiet(), {moveTo(230, 190), moveTo(240, 200), typed(keyEnter)}}));
    // The stored line is loaded again, so the comparison is between what was saved and the
    // midpoint of a fresh drawing, both in canvas pixels.
    store::curRow = 7;
    store::loadCurrentSegment();
    int16_t colour = -103;
    render::drawBufferedSegment(colour); // leaves the midpoint in pickX, pickY
    render::drawBufferedSegment(colour);
    EXPECT_NEAR(store::segmentBuf[1].x, render::pickX, 0.01f);
    EXPECT_NEAR(store::segmentBuf[1].y, render::pickY, 0.01f);
    expectCanvasAsRedrawn("arc");
}

TEST_F(PointEditor, AMovedEndDragsTheConnectedLineAndEscPutsBothBack) {
    const Rows drawing{{-2, 3}, {100, 100}, {200, 100}, {200, 200}, {-2, 2}, {200, 200}, {300, 250}};
    lay(drawing);
    const auto canvas = qmtest::paintedPixels();
    runSteps(join({press(201, 201), quiet(), {moveTo(210, 210), moveTo(220, 220), typed(keyEsc)}}));
    expectRows(drawing, "Esc");
    EXPECT_TRUE(canvas == qmtest::paintedPixels()) << "Esc leaves the canvas as it was";

    // Pushes of one caption within three seconds on one row share an entry: the next edit starts
    // on another row, as after any other command.
    store::curRow = 0;
    runSteps(join({press(201, 201), quiet(), {moveTo(210, 210), moveTo(220, 220), typed(keyEnter)}}));
    expectRows({{-2, 3}, {100, 100}, {200, 100}, {220, 220}, {-2, 2}, {220, 220}, {300, 250}}, "Enter");
    expectCanvasAsRedrawn("Enter");
    // One undo gives the drawing back.
    store::undo();
    expectRows(drawing, "undo");
}

TEST_F(PointEditor, StepsRunAlongTheLineAndAcrossItsJoints) {
    struct Case {
        const char* what;
        Rows drawing;
        Row pick;
        std::vector<Step> steps; // after the pick
        Rows expected;
        int beeps;
    };
    const Rows square{{-2, 5}, {100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}};
    const Rows twoLines{{-2, 3}, {100, 100}, {200, 100}, {200, 200}, {-2, 3}, {200, 200}, {300, 250}, {400, 250}};
    const Case cases[] = {
        {"back from point 0 of a closed line to the point before the last", square, {100, 100},
         {typed('-'), moveTo(90, 210), typed(keyEnter)},
         {{-2, 5}, {100, 100}, {200, 100}, {200, 200}, {90, 210}, {100, 100}}, 0},
        {"forward from its last point to point 1", square, {100, 100},
         {typed('-'), typed('+'), typed('+'), moveTo(210, 90), typed(keyEnter)},
         {{-2, 5}, {100, 100}, {210, 90}, {200, 200}, {100, 200}, {100, 100}}, 0},
        {"past an open end into the next line's point 1", twoLines, {200, 100},
         {typed('+'), typed('+'), moveTo(300, 260), typed(keyEnter)},
         {{-2, 3}, {100, 100}, {200, 100}, {200, 200}, {-2, 3}, {200, 200}, {300, 260}, {400, 250}}, 0},
        {"a left click steps too", twoLines, {100, 100},
         {pressAt(400, 400), releaseAt(400, 400), moveTo(210, 110), typed(keyEnter)},
         {{-2, 3}, {100, 100}, {210, 110}, {200, 200}, {-2, 3}, {200, 200}, {300, 250}, {400, 250}}, 0},
        {"a free end beeps and stays", twoLines, {400, 250},
         {typed('+'), moveTo(410, 240), typed(keyEnter)},
         {{-2, 3}, {100, 100}, {200, 100}, {200, 200}, {-2, 3}, {200, 200}, {300, 250}, {410, 240}}, 1},
        {"a 2-point curve is stored as a polyline", {{-1, 2}, {100, 100}, {200, 100}}, {100, 100},
         {typed(keyEnter)}, {{-2, 2}, {100, 100}, {200, 100}}, 0},
        {"and so when stepped out of", {{-1, 2}, {100, 100}, {200, 100}, {-1, 2}, {200, 100}, {300, 100}},
         {100, 100}, {typed('+'), typed('+'), typed(keyEsc)},
         {{-2, 2}, {100, 100}, {200, 100}, {-1, 2}, {200, 100}, {300, 100}}, 0},
    };
    for (const Case& c : cases) {
        fresh();
        lay(c.drawing);
        platform::beepCount = 0;
        // The press is one unit off on both axes, so the pick has to find the point and not just
        // read the mouse.
        std::vector<Step> steps = join({press(c.pick.x + 1, c.pick.y + 1), quiet()});
        // Stepping into another line waits for the buttons too: each step gets a few pumps.
        for (const Step& s : c.steps) {
            steps.push_back(s);
            for (int i = 0; i < 3; ++i) steps.push_back(nothingHappens());
        }
        runSteps(steps);
        expectRows(c.expected, c.what);
        EXPECT_EQ(platform::beepCount, c.beeps) << c.what;
        expectCanvasAsRedrawn(c.what);
    }
}

TEST_F(PointEditor, ALineWithoutRoomToGrowStaysInTheEditor) {
    // A small table used up to beyond the last row room can be opened below.
    store::MAXPUNT = 260;
    store::createRowTables();
    qmtest::layOutline();
    Rows rows;
    // This lays 84 lines of three rows, filling rows 7 to 258 of a table that ends at row 260. The
    // line at row 100 starts at (100, 20), exactly where the press below comes.
    for (int32_t r = 7; r < 257; r += 3) rows.insert(rows.end(), {{-2, 2}, {float(r), 20}, {float(r + 1), 30}});
    lay(rows);
    const std::vector<Row> before(store::drawingRows.begin(), store::drawingRows.end());
    // Insert grows the line, Enter cannot store it (the capacity warning beeps): the run goes on
    // until Esc.
    platform::beepCount = 0;
    runSteps(join({press(100, 20), quiet(), {{platform::pressedKey(platform::vkInsert)},
                                             {platform::releasedKey(platform::vkInsert)}, nothingHappens(),
                                             typed(keyEnter), nothingHappens(), typed(keyEsc)}}));
    EXPECT_TRUE(platform::inputScript.empty());
    EXPECT_GE(platform::beepCount, 1);
    // The whole table is compared, not just the edited line, since a failed attempt to make room
    // could have shifted rows further down.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), store::drawingRows.begin(), qmtest::sameRow));
    expectCanvasAsRedrawn("no room");
}

TEST_F(PointEditor, AStepOffTheCanvasAsksToPan) {
    struct Case {
        const char* what;
        Rows drawing;
        int16_t step;   // '+' or '-'
        Step answer;    // in the question
        bool pans;
        Rows expected;  // after a move of 10 pixels right of where the current point stands
    };
    const Rows rightward{{-2, 2}, {100, 100}, {700, 100}}, leftward{{-2, 2}, {700, 100}, {100, 100}};
    // The point at x = 700 is off the canvas, so the step onto it brings the question. Repeating
    // the key of the step agrees to the pan; the opposite key or Esc makes the picked point
    // current again, and the move that follows then changes that one.
    const Case cases[] = {
        {"the same key pans", rightward, '+', typed('+'), true, {{-2, 2}, {100, 100}, {710, 100}}},
        {"so after a step back", leftward, '-', typed('-'), true, {{-2, 2}, {710, 100}, {100, 100}}},
        {"the other key steps back", rightward, '+', typed('-'), false, {{-2, 2}, {110, 100}, {700, 100}}},
        {"Esc steps back", leftward, '-', typed(keyEsc), false, {{-2, 2}, {700, 100}, {110, 100}}},
    };
    for (const Case& c : cases) {
        fresh();
        lay(c.drawing);
        platform::beepCount = 0;
        // After the pan the point stands in the middle of the canvas; after a refusal the
        // picked point is current again.
        runSteps(join({press(101, 101), quiet(), {typed(c.step), c.answer}, quiet(),
                       {c.pans ? dragTo(330, 240, 0) : dragTo(110, 300, 0), nothingHappens(), typed(keyEnter)}}));
        // The pan brings (700, 100) to the middle: 700 - 380 = 320 across and 340 - 100 = 240
        // down. A drag to pixel 330 therefore stores x = 710. Without the pan, pixel (110, 300) is
        // drawing point (110, 100).
        EXPECT_EQ(render::offX, c.pans ? -380 : 0) << c.what;
        EXPECT_EQ(render::offY, c.pans ? 340 : 400) << c.what;
        EXPECT_EQ(startup::userMessageCalls.back().caption, "Panning") << c.what;
        // Refusing the pan costs one beep; agreeing to it is silent.
        EXPECT_EQ(platform::beepCount, c.pans ? 0 : 1) << c.what;
        expectRows(c.expected, c.what);
        expectCanvasAsRedrawn(c.what);
    }
}

// Insert and Delete on the line in the buffer (canvas pixels), as the editor holds it.
TEST_F(PointEditor, InsertAndDeleteChangeOnlyTheBuffer) {
    struct Case {
        const char* what;
        int16_t code;
        Rows points;
        int16_t current;
        // Where the editor came from, which decides the side of an insert. With the previous point
        // here the new one goes after the current point; with the current point's own place, as
        // right after a pick, it goes before.
        Row reference;
        // 0 means that the line's end is free. With a row number here another line is joined to
        // the end, so a curve's insert goes inward and the end stays where it is.
        int32_t nextLine;
        int16_t closed;
        int16_t key; // 201 Insert, 202 Delete
        Rows expected;
        int16_t expectedCurrent;
        int beeps;
        int16_t keyLeft = 0; // 'd' when the line itself is to go
    };
    const Rows three{{100, 300}, {200, 300}, {300, 300}};
    const Rows five{{100, 300}, {150, 300}, {200, 300}, {250, 300}, {300, 300}};
    // A polyline gets a copy of the current point, a curve gets a point halfway. At the curve's
    // free end half the last segment is added, 300 + 100 / 2 = 350; at a joint the midpoint 250
    // goes in before the end.
    const Case cases[] = {
        {"polyline middle point after a step forward: a copy after it", -2, three, 1, {100, 300}, 0, 0, 201,
         {{100, 300}, {200, 300}, {200, 300}, {300, 300}}, 2, 0},
        {"polyline middle point just picked: a copy before it", -2, three, 1, {200, 300}, 0, 0, 201,
         {{100, 300}, {200, 300}, {200, 300}, {300, 300}}, 1, 0},
        {"curve's free end: beyond it by half the last segment", -1, three, 2, {200, 300}, 0, 0, 201,
         {{100, 300}, {200, 300}, {300, 300}, {350, 300}}, 3, 0},
        {"curve's end at a joint: a new second-to-last point at the midpoint", -1, three, 2, {200, 300}, 40, 0, 201,
         {{100, 300}, {200, 300}, {250, 300}, {300, 300}}, 2, 0},
        {"point 0 always gets it after", -1, three, 0, {0, 0}, 0, 0, 201,
         {{100, 300}, {150, 300}, {200, 300}, {300, 300}}, 1, 0},
        {"a coincident neighbour beeps", -2, {{100, 300}, {200, 300}, {200, 300}}, 1, {100, 300}, 0, 0, 201,
         {{100, 300}, {200, 300}, {200, 300}}, 1, 1},
        {"Delete on point 0 of 5 removes point 1", -2, five, 0, {0, 0}, 0, 0, 202,
         {{100, 300}, {200, 300}, {250, 300}, {300, 300}}, 0, 0},
        {"Delete on the last point removes the one before", -2, five, 4, {0, 0}, 0, 0, 202,
         {{100, 300}, {150, 300}, {200, 300}, {300, 300}}, 2, 0},
        {"Delete on a 2-point line hands over to d", -2, {{100, 300}, {200, 300}}, 1, {0, 0}, 0, 0, 202,
         {{100, 300}, {200, 300}}, 1, 1, 'd'},
        {"Delete on a closed 4-point polyline hands over to d", -2,
         {{100, 300}, {200, 300}, {150, 200}, {100, 300}}, 1, {0, 0}, 0, 1, 202,
         {{100, 300}, {200, 300}, {150, 200}, {100, 300}}, 1, 1, 'd'},
    };
    for (const Case& c : cases) {
        fresh();
        // The run is never started. The fields set below stand for what picking and stepping would
        // have left in it.
        pointedit::PointEditRun r;
        store::curType = c.code;
        store::curCount = int16_t(c.points.size() - 1);
        for (size_t i = 0; i < c.points.size(); ++i) store::segmentBuf[int(i)] = c.points[i];
        store::curPoint = c.current;
        r.referencePoint = c.reference;
        r.nextLineRow = c.nextLine;
        r.lineClosed = c.closed;
        platform::beepCount = 0;
        commands::lastKeyCode = c.key;
        if (c.key == 201)
            r.insertPoint();
        else
            r.deletePoint();
        // This stops the test on a wrong count, because the loop below reads the buffer by the
        // expected length.
        ASSERT_EQ(store::curCount, int16_t(c.expected.size() - 1)) << c.what;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_FLOAT_EQ(store::segmentBuf[int(i)].x, c.expected[i].x) << c.what << " point " << i;
            EXPECT_FLOAT_EQ(store::segmentBuf[int(i)].y, c.expected[i].y) << c.what << " point " << i;
        }
        EXPECT_EQ(store::curPoint, c.expectedCurrent) << c.what;
        EXPECT_EQ(platform::beepCount, c.beeps) << c.what;
        if (c.key == 202) {
            // keyLeft is 0 in the other deletes: the key has been used up and isn't left for the
            // editor to act on again.
            EXPECT_EQ(commands::lastKeyCode, c.keyLeft) << c.what;
        }
    }
}

TEST_F(PointEditor, ArcFormsGrowToABezierAndBackAndLinesStopAt200Points) {
    // One run object goes through the whole sequence, so each step depends on the one before, and
    // beepCount adds up: 1 after the refused insert, 2 after the refused delete.
    pointedit::PointEditRun r;
    const Row p0{100, 300}, p1{150, 250}, p2{200, 300};
    store::curType = -3;
    store::curCount = 2;
    store::segmentBuf[0] = p0, store::segmentBuf[1] = p1, store::segmentBuf[2] = p2;
    store::curPoint = 1;
    const auto points = [] {
        Rows out;
        for (int i = 0; i <= store::curCount; ++i) out.push_back(store::segmentBuf[i]);
        return out;
    };
    const auto same = [](const Rows& a, const Rows& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), qmtest::sameRow);
    };
    // The arc's three points become four with p1 doubled, and the next insert makes the five of a
    // Bezier. curPoint moves along to the new point, from 1 to 2 to 3.
    r.insertPoint();
    EXPECT_TRUE(same(points(), {p0, p1, p1, p2}));
    EXPECT_EQ(store::curPoint, 2);
    // The Bezier's point 2 is the curve's middle, which the renderer works out.
    const auto bezierAround = [&] {
        const Rows p = points();
        return p.size() == 5 && same({p[0], p[1], p[3], p[4]}, {p0, p1, p1, p2});
    };
    r.insertPoint();
    EXPECT_TRUE(bezierAround());
    EXPECT_EQ(store::curPoint, 3);
    // Five points are the most this form takes, so the insert beeps and leaves the points as they
    // were.
    r.insertPoint();
    EXPECT_EQ(platform::beepCount, 1);
    EXPECT_TRUE(bezierAround());
    r.deletePoint(); // drops the fourth point
    EXPECT_EQ(store::curCount, 3);
    EXPECT_TRUE(qmtest::sameRow(store::segmentBuf[1], p1) && qmtest::sameRow(store::segmentBuf[3], p2));
    EXPECT_EQ(store::curPoint, 2);
    r.deletePoint(); // and the third
    EXPECT_TRUE(same(points(), {p0, p1, p2}));
    EXPECT_EQ(store::curPoint, 1);
    // Three points are the least an arc can have, so this delete hands over to 'd' as it does for
    // a 2-point line.
    r.deletePoint();
    EXPECT_EQ(platform::beepCount, 2);
    EXPECT_EQ(commands::lastKeyCode, 'd');
    EXPECT_EQ(store::curCount, 2);

    // A polyline of 200 points takes no more; one of more (rows hold up to 301) is not cut down.
    for (int16_t count : {199, 260}) {
        store::curType = -2;
        store::curCount = count;
        for (int i = 0; i <= count; ++i) store::segmentBuf[i] = Row{float(i), 300};
        store::curPoint = 5;
        r.referencePoint = store::segmentBuf[4];
        platform::beepCount = 0;
        r.insertPoint();
        EXPECT_EQ(platform::beepCount, 1) << count;
        EXPECT_EQ(store::curCount, count);
        // Each point was given its own index as x, so the last one still holding count shows that
        // nothing at the tail was shifted or lost.
        EXPECT_EQ(store::segmentBuf[count].x, float(count));
    }
}

TEST_F(PointEditor, SnappingAFreeEndOntoAnotherJoinsTheFigureAndEndsTheRun) {
    const Rows drawing{{-2, 2}, {100, 100}, {200, 100}, {-2, 2}, {205, 103}, {300, 150}};
    lay(drawing);
    // The script has neither Enter nor Esc: joining the two free ends must finish the run and
    // store the line. The end (200, 100) goes to (205, 103), the nearest point of the other line,
    // which itself doesn't move.
    runSteps(join({press(199, 99), quiet(3), {typed(',')}}));
    EXPECT_TRUE(platform::inputScript.empty());
    expectRows({{-2, 2}, {100, 100}, {205, 103}, {-2, 2}, {205, 103}, {300, 150}}, "joined");
    EXPECT_NE(std::find(commands::commandTexts.begin(), commands::commandTexts.end(), "Click near a point      7"),
              commands::commandTexts.end());
    // No row of the table, used or free, may still hold an x of 31700 when the run is over.
    for (int32_t r = 0; r <= store::MAXPUNT; ++r) ASSERT_NE(store::drawingRows[size_t(r)].x, 31700.0f) << r;
    expectCanvasAsRedrawn("joined");
    EXPECT_EQ(store::undoCaption, "snap"); // not stepped back
}

TEST_F(PointEditor, AnInnerPointSnapsWithoutJoiningAndEscKeepsOnlyTheSnapCommit) {
    lay({{-2, 3}, {100, 100}, {200, 100}, {300, 100}, {-2, 2}, {215, 130}, {250, 200}});
    // The point is an inner one, so the snap to (215, 130) leaves the run going and Esc still has
    // something to drop.
    runSteps(join({press(199, 99), quiet(), {moveTo(210, 100), nothingHappens(), typed(','), nothingHappens(),
                                               typed(keyEsc)}}));
    // The move before the snap was stored by its commit; the snap's own move was dropped.
    expectRows({{-2, 3}, {100, 100}, {210, 100}, {300, 100}, {-2, 2}, {215, 130}, {250, 200}}, "Esc");
    expectCanvasAsRedrawn("Esc");

    runSteps(join({press(209, 99), quiet(), {typed(','), nothingHappens(), typed(keyEnter)}}));
    expectRows({{-2, 3}, {100, 100}, {215, 130}, {300, 100}, {-2, 2}, {215, 130}, {250, 200}}, "Enter");
}

} // namespace

namespace {

// Every row of the drawing that is not free, counted independently of the counters.
int32_t rowsHeld() {
    return static_cast<int32_t>(std::count_if(store::drawingRows.begin() + 7, store::drawingRows.end(),
                                              [](const Row& r) { return r.x != 0; }));
}

// Free rows are left out, so two drawings compare equal even when the gaps between their figures
// differ.
std::vector<Row> usedRows() {
    std::vector<Row> rows;
    for (size_t r = 7; r < store::drawingRows.size(); ++r)
        if (store::drawingRows[r].x != 0) rows.push_back(store::drawingRows[r]);
    return rows;
}

// The comparison is exact, without tolerance: undo and redo must bring back the very same floats.
bool sameRows(const std::vector<Row>& a, const std::vector<Row>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Row& p, const Row& q) {
               return p.x == q.x && p.y == q.y;
           });
}

} // namespace

// Point edits, a cancelled edit, a box appended, undo and redo: no row is lost, and the status
// line's point count is the count of the rows the drawing holds after every step.
TEST_F(PointEditor, EditsAndUndosLoseNoRowAndThePointCountFollowsTheRows) {
    lay({{-2, 3}, {100, 100}, {200, 100}, {300, 100}, {-2, 5}, {50, 200}, {90, 200}, {90, 240}, {50, 240}, {50, 200}});
    const auto expectCountTrue = [](const std::string& what) {
        // The caption is only brought up to date by this call, so it comes before each comparison.
        // For the first drawing it must show 4 + 6 = 10, both markers included.
        commands::updateStatusBar();
        EXPECT_EQ(commands::totpointslabel.caption, vb::strDouble(rowsHeld()) + " " + startup::languageText(48))
            << what;
    };
    expectCountTrue("as laid");
    const std::vector<Row> laid = usedRows();

    runSteps(join({press(199, 103), quiet(), {moveTo(210, 120), typed(keyEnter)}}));
    // Row 9 is point 1 of the line at row 7. The test stops here if the move wasn't stored, as the
    // later lists build on it.
    ASSERT_EQ(store::drawingRows[9].x, 210);
    expectCountTrue("a point moved");
    const std::vector<Row> moved = usedRows();
    EXPECT_EQ(moved.size(), laid.size());

    runSteps(join({press(90, 240), quiet(), {typed(keyEsc)}}));
    EXPECT_TRUE(sameRows(usedRows(), moved)) << "Esc keeps every row";
    expectCountTrue("an edit left with Esc");

    ASSERT_TRUE(pointedit::createShape(1, 400, 300, 450, 350));
    expectCountTrue("a box appended");
    const std::vector<Row> boxed = usedRows();
    EXPECT_EQ(boxed.size(), moved.size() + 6) << "the box: its marker and five corners";

    // The first undo takes away the box and the second the moved point. The edit left with Esc
    // lies between them in time, so it must not have an entry of its own, or the second undo would
    // stop short.
    store::undo();
    EXPECT_TRUE(sameRows(usedRows(), moved)) << "undo of the box";
    expectCountTrue("undo of the box");
    store::undo();
    EXPECT_TRUE(sameRows(usedRows(), laid)) << "undo of the moved point";
    expectCountTrue("undo of the moved point");
    // Two redos bring back the move and then the box, and the rows must match the list taken
    // before the first undo.
    store::redo();
    store::redo();
    EXPECT_TRUE(sameRows(usedRows(), boxed)) << "redo of both";
    expectCountTrue("redo of both");
}
