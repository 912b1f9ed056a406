// Turning the selection: every point and text record turned about the centre, text rotations
// kept on whole steps, the drag on the rotate frame as a user gives it (Ctrl in 45 degree steps,
// Esc, a click, the move and the copy inside), and its XOR preview on the canvas's pixels.
#include "shared/mainwindowstate.h"
#include "shared/smallhelpers.h"
#include "edit/dragpreview.h"
#include "edit/selectiondrag.h"
#include "edit/selectionrotate.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "render/undoring.h"
#include "support/canvaspixels.h"
#include "store/textlines.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using store::Row;
using qmtest::dragTo;
using qmtest::releaseAt;
using qmtest::typed;

// (x, y) turned by angle radians clockwise as the canvas shows it (y upward here) about (cx, cy).
Row turned(Row p, double cx, double cy, double angle) {
    // With y upward a clockwise quarter turn takes a point right of the centre to one below it:
    // (cx + 1, cy) at pi / 2 gives (cx, cy - 1). Hence the plus before dy * sin in x and the minus
    // before dx * sin in y.
    const double dx = p.x - cx, dy = p.y - cy;
    return {static_cast<float>(cx + dx * std::cos(angle) + dy * std::sin(angle)),
            static_cast<float>(cy - dx * std::sin(angle) + dy * std::cos(angle))};
}

// Works on the rotate frame unless a test asks otherwise; the expected places come from turned(),
// computed apart from the code under test.
class SelectionRotate : public qmtest::SelectionDragTest {
  protected:
    // 40 x 20 about the centre (270, 60), which is (270, 420) on the canvas; the turns below are
    // checked against that centre.
    static void layRectangle() { SelectionDragTest::layRectangle(250, 50, 290, 70); }
    // State 2 is the rotate frame the drags need; the tests that call rotateSelection directly
    // pass 1.
    static void select(std::initializer_list<edit::SelectionEntry> entries, int16_t state = 2) {
        selectFigures(entries, state);
    }
    // The canvas pixel of the right-bottom corner turned by degrees (clockwise) about the frame.
    static qmtest::Step cornerTurnedBy(double degrees, bool release = false) {
        // Points 0 and 2 are opposite corners, so their midpoint is the centre. The frame is read
        // when the step is built, before the drag starts, so all steps of one drag refer to the
        // frame at rest.
        const edit::FramePoint c = edit::selectionFrame[2], lt = edit::selectionFrame[0];
        const double cx = (lt.x + c.x) / 2.0, cy = (lt.y + c.y) / 2.0, a = degrees * M_PI / 180;
        // Canvas y runs downward, so these signs turn clockwise on screen, the reverse of those in
        // turned(). With the corner (25, 15) from the centre, 90 degrees gives (-15, 25). Rounding
        // to whole pixels makes the angle approximate, which suits only drags that snap with Ctrl.
        const double vx = c.x - cx, vy = c.y - cy;
        const double x = std::round(cx + vx * std::cos(a) - vy * std::sin(a));
        const double y = std::round(cy + vx * std::sin(a) + vy * std::cos(a));
        return release ? releaseAt(x, y) : dragTo(x, y);
    }
    // Gives back the handle as the drag leaves it, which is how a test tells a plain click from an
    // Esc.
    static int16_t drag(int16_t handle, std::initializer_list<qmtest::Step> steps, int16_t key = 0) {
        return dragWith(edit::dragRotateSelection, handle, steps, key);
    }
};

TEST_F(SelectionRotate, EveryPointAndTheBoxRecordTurnAboutTheCentre) {
    layRectangle();
    select({{12, 17}}, 1);
    // The points alone: row 12, the polyline's header, holds no coordinates to turn.
    const std::vector<Row> before = rows(13, 17);
    edit::rotateSelection(270, 60, 0.5f);
    // Inverted bounds, so that the first turned point replaces both corners.
    Row lo{1e9, 1e9}, hi{-1e9, -1e9};
    for (size_t k = 0; k < before.size(); ++k) {
        const Row want = turned(before[k], 270, 60, 0.5);
        EXPECT_NEAR(store::rowAt(13 + static_cast<int32_t>(k)).x, want.x, 1e-3) << k;
        EXPECT_NEAR(store::rowAt(13 + static_cast<int32_t>(k)).y, want.y, 1e-3) << k;
        lo = {std::min(lo.x, want.x), std::min(lo.y, want.y)};
        hi = {std::max(hi.x, want.x), std::max(hi.y, want.y)};
    }
    // Rows 8 and 9 must hold the upright bounds of the turned points; turning the old box's two
    // corners would give a different rectangle.
    EXPECT_NEAR(store::rowAt(8).x, lo.x, 1e-3);
    EXPECT_NEAR(store::rowAt(8).y, lo.y, 1e-3);
    EXPECT_NEAR(store::rowAt(9).x, hi.x, 1e-3);
    EXPECT_NEAR(store::rowAt(9).y, hi.y, 1e-3);
    EXPECT_EQ(store::rowAt(10), (Row{1, 255})); // the fill colour stays
}

// A text's rotation counts degrees counterclockwise while the angle is clockwise radians, so the
// result is rotation minus angle. 270 + 30 = 300 comes back as -60, and -260 - 30 = -290 as 70.
// The last case, about -1.46, is near no whole step and must stay unrounded.
TEST_F(SelectionRotate, TextRotationsLandOnWholeStepsAndStayWithin270) {
    struct Case {
        float rotation, angle, result;
    };
    const float eighth = 0.7853981635f;
    for (const Case& c : {Case{0, -eighth, 45}, Case{45, -eighth, 90}, Case{0, -1.570796327f, 90},
                          Case{270, -0.5235987756f, -60}, Case{-260, 0.5235987756f, 70},
                          Case{10, 0.2f, 10 - 0.2f / 0.017453292f}}) {
        // Laid anew for each case, so every turn starts from the baseline at (250, 50).
        layText(7, "AB", 100, c.rotation);
        select({{7, 12}}, 1);
        edit::rotateSelection(300, 60, c.angle);
        const text::TextLineRecord& t = text::textLineAt(1);
        EXPECT_FLOAT_EQ(t.rotation, c.result) << c.rotation << " " << c.angle;
        const Row start = turned({250, 50}, 300, 60, c.angle);
        EXPECT_NEAR(t.baseStart.x, start.x, 1e-3);
        EXPECT_NEAR(t.baseStart.y, start.y, 1e-3);
    }
}

TEST_F(SelectionRotate, ACornerDraggedClockwiseTurnsTheFiguresClockwise) {
    // Filled in so that the undo caption checked below has a known text.
    startup::languageTexts[160] = "Rotate";
    layRectangle();
    select({{12, 17}});
    const std::vector<Row> before = rows(13, 17);
    // The right-bottom corner (295, 435) about the frame's centre (270, 420), moved to (280, 445).
    // The label shows the angle while the drag runs (Esc leaves it); the release turns.
    const double angle = std::atan2(25.0 * 25 - 15.0 * 10, 25.0 * 10 + 15.0 * 25);
    drag(105, {dragTo(290, 440), dragTo(280, 445), typed(27)});
    // From (25, 15) to (10, 25) about the centre the cross product is 475 and the dot product 625,
    // about 37.2 degrees.
    EXPECT_EQ(commands::selXlabel.caption, " rot. " + commands::formatNumber(static_cast<float>(angle * 57.29577951), " ##0.0#") + " deg.");
    drag(105, {dragTo(290, 440), dragTo(280, 445), releaseAt(280, 445)});
    for (size_t k = 0; k < before.size(); ++k) {
        const Row want = turned(before[k], 270, 60, angle);
        EXPECT_NEAR(store::rowAt(13 + static_cast<int32_t>(k)).x, want.x, 1e-3) << k;
        EXPECT_NEAR(store::rowAt(13 + static_cast<int32_t>(k)).y, want.y, 1e-3) << k;
    }
    EXPECT_EQ(store::undoCaption, "Rotate");
    // The last word is 77 after a release that changes the figures, and 79 after a copy with C.
    EXPECT_EQ(words(store::undoDetail), (std::vector<std::string>{"1", "12", "77"}));
    EXPECT_EQ(edit::activeHandle, 0);
    EXPECT_EQ(edit::selektet, 2);
    // The frame is the rectangle around the turned figure again.
    EXPECT_EQ(edit::selectionFrame[0].y, edit::selectionFrame[3].y);

    // With Ctrl only whole eighths of a turn.
    const std::vector<Row> again = rows(13, 17);
    // 33 degrees lies nearer to 45 than to 0, so the Ctrl drag must show and apply 45.
    drag(105, {cornerTurnedBy(10), cornerTurnedBy(33), typed(27)}, 200);
    EXPECT_EQ(commands::selXlabel.caption, " rot. " + commands::formatNumber(45, " ##0.0#") + " deg.");
    drag(105, {cornerTurnedBy(10), cornerTurnedBy(33), cornerTurnedBy(33, true)}, 200);
    const edit::SelectionBox& b = edit::selectionBox;
    for (size_t k = 0; k < again.size(); ++k) {
        // The start is the already turned figure, so this turn adds to the first; the centre is
        // still (270, 60).
        const Row want = turned(again[k], 270, 60, 0.7853981635);
        EXPECT_NEAR(store::rowAt(13 + static_cast<int32_t>(k)).x, want.x, 2e-3) << k;
        EXPECT_NEAR(store::rowAt(13 + static_cast<int32_t>(k)).y, want.y, 2e-3) << k;
    }
    EXPECT_NEAR((b.xmin + b.xmax) / 2, 270, 1e-3);
}

// Counterclockwise drags raise the text's rotation: 0, 45, 90. The comparison is exact, so float
// error left by the first turn may not show after the second. Each pass builds its steps from the
// frame the previous turn left.
TEST_F(SelectionRotate, TwoEighthTurnsWithCtrlPutATextAtExactly90) {
    layText(7, "AB");
    select({{7, 12}});
    for (int turn = 0; turn < 2; ++turn)
        drag(105, {cornerTurnedBy(-10), cornerTurnedBy(-35), cornerTurnedBy(-35, true)}, 200);
    EXPECT_EQ(text::textLineAt(1).rotation, 90.0f);
}

TEST_F(SelectionRotate, EscOrAClickChangesNothing) {
    layRectangle();
    select({{12, 17}});
    // Reaches past the figure's rows 7..17 on both sides, so a stray write shows as well.
    const std::vector<Row> before = rows(0, 30);
    const std::vector<int32_t> canvas = qmtest::canvasPicture();
    const int16_t newest = store::undoNewest;
    // A release on the corner itself without movement gives back -100, while Esc after a real drag
    // gives back the handle pressed.
    EXPECT_EQ(drag(105, {releaseAt(295, 435)}), -100);
    EXPECT_EQ(drag(104, {dragTo(250, 390), dragTo(240, 380), typed(27)}), 104);
    EXPECT_EQ(drag(101, {dragTo(270, 400), dragTo(200, 350), typed(27)}), 101);
    EXPECT_EQ(rows(0, 30), before);
    // The drags had moved before Esc, so this also holds their previews to being wiped completely.
    EXPECT_EQ(qmtest::canvasPicture(), canvas);
    EXPECT_EQ(store::undoNewest, newest);
    EXPECT_EQ(edit::activeHandle, 0);
}

TEST_F(SelectionRotate, InsideTheFrameCtrlMovesOnOneAxisAndCCopies) {
    layRectangle();
    select({{12, 17}});
    // Handle 101 is the inside of the frame, and the move is measured from the mouse position, so
    // the press point has to be set first.
    commands::mouseX = 262, commands::mouseY = 425;
    drag(101, {dragTo(272, 415), dragTo(282, 405), releaseAt(282, 405)}, 200);
    // The mouse went (20, -20) pixels; on equal distances Ctrl keeps the horizontal one, so only x
    // changes, by 20 at zoom 1.
    EXPECT_EQ(rows(13, 17), (std::vector<Row>{{270, 50}, {310, 50}, {310, 70}, {270, 70}, {270, 50}}));
    EXPECT_EQ(edit::selektet, 2);

    commands::mouseX = 282, commands::mouseY = 425;
    // No Ctrl here, so both axes count: (20, -10) pixels is (20, 10) in the drawing, which puts
    // the copy of (270, 50) at (290, 60). C ends the drag without a release.
    drag(101, {dragTo(292, 425), dragTo(302, 415), typed('c')});
    EXPECT_EQ(edit::aantalfiguren, 1);
    const int32_t copy = static_cast<int32_t>(edit::selectionList[0].startRow);
    EXPECT_GT(copy, 17);
    EXPECT_EQ(store::rowAt(copy + 1), (Row{290, 60}));
    EXPECT_EQ(store::rowAt(13), (Row{270, 50})); // the source stays
    EXPECT_EQ(words(store::undoDetail).back(), "79");
}

class RotatePreview : public SelectionRotate {
  protected:
    static constexpr int32_t linePoints = 200;
    void SetUp() override {
        SelectionRotate::SetUp();
        // Two polylines of 200 points one pixel apart, and a one-line text after them.
        textRow = qmtest::layTwoLongPolylines(linePoints);
        layText(textRow, "Quick");
        // The first entry spans both polylines, rows 7..408, and the second the text at 409..414,
        // so two entries cover three figures.
        select({{7, static_cast<float>(textRow - 1)}, {static_cast<float>(textRow), static_cast<float>(textRow + 5)}});
        qmtest::layHatchedCanvas();
    }
    // The text's first row, 7 + 2 * 201 = 409, once SetUp has run.
    int32_t textRow = 0;
};

TEST_F(RotatePreview, DrawnTwiceItLeavesTheCanvasAsItWasAtEveryDetail) {
    render::viewMode = 10;
    const std::vector<int32_t> before = qmtest::canvasPicture();
    // Only the total is changed, not the rows: it alone decides how much detail the preview draws.
    for (int32_t rowsSelected : {402, 1500, 7000}) {
        edit::selRowTotal = rowsSelected;
        for (float angle : {0.3f, -2.0f}) {
            edit::drawRotateDragPreview(220, 110, angle);
            // Without this a preview that draws nothing would pass the check after the second
            // call.
            EXPECT_NE(qmtest::canvasPicture(), before) << rowsSelected;
            edit::drawRotateDragPreview(220, 110, angle);
            // Stops at the first leftover, since it would spoil each later comparison with the
            // same picture.
            ASSERT_EQ(qmtest::canvasPicture(), before) << rowsSelected << " rows, angle " << angle;
            EXPECT_EQ(platform::tekening.drawMode, platform::drawModeCopyPen);
            EXPECT_EQ(render::viewMode, 10);
        }
    }
}

TEST_F(RotatePreview, LargeSelectionsShowLinesAsPixelsAndTextsAsBoxes) {
    platform::tekening.reset(640, 480);
    const auto painted = [] { return qmtest::paintedPixels().size(); };
    edit::selRowTotal = 7000; // one pixel per segment
    edit::drawRotateDragPreview(220, 110, 0.3f);
    // One pixel for each of the two polylines and one for the text.
    EXPECT_EQ(painted(), 3u);
    // The same call again wipes the preview by XOR, so the next count starts from an empty canvas.
    edit::drawRotateDragPreview(220, 110, 0.3f);
    edit::selRowTotal = 1500; // one pixel per point of a line, the text in full
    edit::drawRotateDragPreview(220, 110, 0.3f);
    const size_t withText = painted();
    edit::drawRotateDragPreview(220, 110, 0.3f);
    // Drops the second entry, the text, and leaves the polylines.
    edit::aantalfiguren = 1;
    edit::drawRotateDragPreview(220, 110, 0.3f);
    const size_t linesOnly = painted();
    EXPECT_GT(linesOnly, 1u * linePoints); // turned points that meet on one pixel cancel
    EXPECT_LE(linesOnly, 2u * linePoints);
    EXPECT_GT(withText, linesOnly + 100);
}

TEST_F(RotatePreview, ALoneOneLineTextOnAnArcShowsItsGuides) {
    platform::tekening.reset(640, 480);
    struct Case {
        const char* text;
        bool alone;
        bool guides;
    };
    for (const Case& c : {Case{"Quick", true, true}, Case{"Qu\r\nick", true, false}, Case{"Quick", false, false}}) {
        text::textLineAt(1).text = c.text;
        text::textLineAt(1).round = 20;
        // The text goes first here, so that a count of 1 leaves it alone in the selection.
        edit::selectionList[0] = {static_cast<float>(textRow), static_cast<float>(textRow + 5)};
        edit::selectionList[1] = {7, static_cast<float>(textRow - 1)};
        edit::aantalfiguren = c.alone ? 1 : 2;
        edit::selRowTotal = c.alone ? 5 : 405;
        // Called after the text, the entries and the count are set, since its answer depends on
        // them: -1 only for a lone text of one line.
        edit::noteOneLineTextSelection();
        EXPECT_EQ(edit::oneTextSelected, c.guides ? -1 : 0) << c.text << c.alone;
        // Cleared to count the same preview without guides first, as the measure for the second
        // count.
        edit::oneTextSelected = 0;
        edit::drawRotateDragPreview(300, 60, 0.4f);
        const size_t plain = qmtest::paintedPixels().size();
        // Wiped before the flag is set again: a preview disappears only when drawn twice under the
        // same flag.
        edit::drawRotateDragPreview(300, 60, 0.4f);
        edit::noteOneLineTextSelection();
        edit::drawRotateDragPreview(300, 60, 0.4f);
        const size_t shown = qmtest::paintedPixels().size();
        if (c.guides)
            EXPECT_GT(shown, plain + 100) << c.text;
        else
            EXPECT_EQ(shown, plain) << c.text << c.alone;
        // The flag is still as it was for the drawing, so the guides cancel too.
        edit::drawRotateDragPreview(300, 60, 0.4f);
        EXPECT_TRUE(qmtest::paintedPixels().empty());
        edit::oneTextSelected = 0;
    }
}

} // namespace
