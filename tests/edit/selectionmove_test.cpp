// Moving and copying selected figures: one figure's rows, text record and box record; copies
// after the drawing for the selection or apart; the room a copy needs; and the move drag as a
// user gives it on the canvas.
#include "shared/inputstate.h"
#include "render/selectiontotals.h"
#include "shared/mainwindowstate.h"
#include "shared/smallhelpers.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "edit/selectionmove.h"
#include "platform/canvas.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "support/canvasinput.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using store::Row;

std::vector<Row> rowsOf(int32_t from, int32_t to) {
    return {store::drawingRows.begin() + from, store::drawingRows.begin() + to + 1};
}

class SelectionMove : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        store::newDrawing(0);
        render::zoom = 2;
        render::offX = 0;
        render::offY = 480;
        platform::tekening.reset(640, 480);
        layFigures();
    }
    // Rows 7..11 a box record, 12..15 its polyline of three points; 16..21 a text block whose
    // line is record 1.
    static void layFigures() {
        qmtest::putRows(7, {{-30, 4}, {10, 10}, {30, 20}, {1, 255}, {1, 3}});
        qmtest::putRows(12, {{-2, 3}, {10, 10}, {30, 10}, {30, 20}});
        qmtest::putRows(16, {{-20, 5}, {40, 50}, {60, 50}, {60, 58}, {40, 58}, {1, 1}});
        text::TextLineRecord& t = text::textLineAt(1);
        t.text = "AB";
        t.height = 8;
        t.origin = t.baseStart = {40, 50};
        t.baseEnd = {60, 50};
        t.topEnd = t.topEndSlanted = {60, 58};
        t.x1 = 40, t.y1 = 58, t.x2 = 60, t.y2 = 50;
        store::recountUsedRows();
    }
    static void selectBoth() {
        edit::selectionList[0] = {12, 15};
        edit::selectionList[1] = {16, 21};
        edit::aantalfiguren = 2;
        edit::selektet = 1;
        edit::recomputeSelectionTotals();
        edit::updateSelectionFrameAndLabels();
    }
};

TEST_F(SelectionMove, MovingAFigureShiftsItsRowsItsTextRecordAndItsBoxRecord) {
    // (20, 10) pixels at zoom 2: (10, -5) drawing units.
    store::figStart = 12, store::figEnd = 15, store::curRow = 12;
    store::findFigureBox();
    edit::moveFigure(20, 10);
    EXPECT_EQ(rowsOf(7, 15), (std::vector<Row>{{-30, 4}, {20, 5}, {40, 15}, {1, 255}, {1, 3},
                                                {-2, 3}, {20, 5}, {40, 5}, {40, 15}}));

    store::figStart = 16, store::figEnd = 21, store::curRow = 16;
    store::findFigureBox();
    edit::moveFigure(20, 10);
    EXPECT_EQ(rowsOf(16, 21), (std::vector<Row>{{-20, 5}, {50, 45}, {70, 45}, {70, 53}, {50, 53}, {1, 1}}));
    const text::TextLineRecord& t = text::textLineAt(1);
    EXPECT_EQ(t.origin.x, 50);
    EXPECT_EQ(t.baseEnd.y, 45);
    EXPECT_EQ(t.topEndSlanted.x, 70);
    EXPECT_EQ(t.height, 8);
    EXPECT_EQ(t.y1, 53);
}

TEST_F(SelectionMove, ACopyForTheSelectionFollowsTheDrawingWithItsBoxRecordAndANewTextLine) {
    selectBoth();
    const edit::SelectionBox box = edit::selectionBox;
    int32_t slot = 0;
    edit::duplicateSelection(1, 20, 10, slot);

    // The last used row is 21: two free rows, then the record, the polyline and the text.
    const int32_t w = 24;
    EXPECT_EQ(rowsOf(w, w + 14), (std::vector<Row>{{-30, 4}, {20, 5}, {40, 15}, {1, 255}, {1, 3},
                                                    {-2, 3}, {20, 5}, {40, 5}, {40, 15},
                                                    {-20, 5}, {50, 45}, {70, 45}, {70, 53}, {50, 53}, {2, 2}}));
    EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{29, 32}));
    EXPECT_EQ(edit::selectionList[1], (edit::SelectionEntry{33, 38}));
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(edit::selRowTotal, 3 + 5);
    EXPECT_EQ(edit::selectionBox.xmin, box.xmin + 10);
    EXPECT_EQ(edit::selectionBox.ymax, box.ymax - 5);
    const text::TextLineRecord& copy = text::textLineAt(2);
    EXPECT_EQ(copy.text, "AB");
    EXPECT_EQ(copy.height, 8);
    EXPECT_EQ(copy.baseStart.x, 50);
    EXPECT_EQ(text::textLineAt(1).baseStart.x, 40); // the source stays
    EXPECT_EQ(rowsOf(12, 15), (std::vector<Row>{{-2, 3}, {10, 10}, {30, 10}, {30, 20}}));
}

TEST_F(SelectionMove, StepAndRepeatCopiesGoToTheirOwnListAndTheSelectionStays) {
    selectBoth();
    int32_t slot = edit::aantalfiguren;
    for (int k = 1; k <= 3; ++k) edit::duplicateSelection(2, 20.0f * k, 0, slot);
    EXPECT_EQ(slot, 8);
    EXPECT_EQ(edit::aantalfiguren, 2);
    EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{12, 15}));
    EXPECT_EQ(edit::selectionList[2], edit::SelectionEntry{}); // nothing written past the selection
    ASSERT_EQ(edit::selectionCopies.size(), 8u);
    EXPECT_EQ(edit::selectionCopies[2], (edit::SelectionEntry{29, 32}));
    // The third round's polyline copy starts 30 points (rows) after the first one's.
    const int32_t third = static_cast<int32_t>(edit::selectionCopies[6].startRow);
    EXPECT_EQ(store::rowAt(third + 1).x, 10 + 30);
    EXPECT_EQ(text::textLineAt(4).baseStart.x, 70);
}

TEST_F(SelectionMove, ACopyWithoutRoomIsRefusedBeforeTheFigureThatDoesNotFit) {
    selectBoth();
    // Room for the first figure's 9 rows but not for the text's 6 as well.
    store::MAXPUNT = 24 + 9 + 3 + 450;
    commands::lastKeyCode = 99;
    int32_t slot = 0;
    edit::duplicateSelection(1, 0, 0, slot);
    EXPECT_EQ(edit::aantalfiguren, 1);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(commands::lastKeyCode, 0);
    EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{29, 32}));
    EXPECT_EQ(store::rowAt(33).x, 0); // no half text block
    ASSERT_FALSE(startup::pointLimitWarnings.empty());
    const startup::PointLimitWarning& w = startup::pointLimitWarnings.back();
    EXPECT_EQ(w.kind, 11);
    EXPECT_EQ(w.context, 3);
    EXPECT_EQ(w.count, 36);

    // The copy ends at row 32, so the next starts at 35: with one row too few for the first
    // figure, not even its box record is written and nothing stays selected.
    selectBoth();
    store::MAXPUNT = 35 + 8 + 450;
    edit::duplicateSelection(1, 0, 0, slot);
    EXPECT_EQ(edit::aantalfiguren, 0);
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(store::rowAt(35).x, 0);
}

class MoveDrag : public SelectionMove {
  protected:
    void SetUp() override {
        SelectionMove::SetUp();
        selectBoth();
        edit::drawSelectionFrame(0);
        asInsideACommand();
        commands::mouseButton = 1;
    }
    // A press inside the frame at (x, y), then the steps.
    static void drag(int16_t x, int16_t y, std::initializer_list<qmtest::Step> steps) {
        commands::mouseX = x, commands::mouseY = y;
        qmtest::script(steps);
        edit::dragMoveSelection();
    }
};

TEST_F(MoveDrag, AMoveInsideTheDeadZoneChangesNothing) {
    const std::vector<Row> rows = rowsOf(0, 40);
    const int16_t undoBefore = store::undoNewest;
    const std::string detailBefore = store::undoDetail;
    drag(60, 400, {qmtest::dragTo(62, 401), qmtest::releaseAt(62, 401)});
    EXPECT_EQ(rowsOf(0, 40), rows);
    EXPECT_EQ(store::undoNewest, undoBefore);
    EXPECT_EQ(store::undoDetail, detailBefore);
}

TEST_F(MoveDrag, AReleaseMovesEveryFigureWithOneUndoState) {
    drag(60, 400, {qmtest::dragTo(70, 395), qmtest::dragTo(90, 380), qmtest::releaseAt(90, 380)});
    // (30, -20) pixels at zoom 2: (15, 10) drawing units.
    EXPECT_EQ(rowsOf(12, 15), (std::vector<Row>{{-2, 3}, {25, 20}, {45, 20}, {45, 30}}));
    EXPECT_EQ(rowsOf(8, 9), (std::vector<Row>{{25, 20}, {45, 30}}));
    EXPECT_EQ(text::textLineAt(1).baseStart.x, 55);
    EXPECT_EQ(commands::selXlabel.caption, commands::formatNumber(1.5f, "##0.0#"));
    EXPECT_EQ(commands::selYlabel.caption, commands::formatNumber(1.0f, "##0.0#"));
    EXPECT_TRUE(store::undoDetail.ends_with("77")) << store::undoDetail;
    EXPECT_NE(store::undoNewest, -1);
}

TEST_F(MoveDrag, CtrlKeepsTheMoveOnOneAxis) {
    commands::lastKeyCode = 200; // Ctrl held through the drag
    drag(60, 400, {qmtest::dragTo(80, 380), qmtest::releaseAt(80, 380)});
    // |dx| = |dy|: horizontal, 20 pixels at zoom 2.
    EXPECT_EQ(rowsOf(13, 15), (std::vector<Row>{{20, 10}, {40, 10}, {40, 20}}));
    commands::lastKeyCode = 200;
    drag(60, 400, {qmtest::dragTo(70, 370), qmtest::releaseAt(70, 370)});
    EXPECT_EQ(rowsOf(13, 15), (std::vector<Row>{{20, 25}, {40, 25}, {40, 35}}));
}

TEST_F(MoveDrag, InColourViewTheRedrawCoversTheOldAndTheNewBox) {
    // Three lines not selected: one in the old box only, one in the new box only, one far off;
    // none is on the canvas yet.
    qmtest::putRows(22, {{-2, 2}, {12, 12}, {20, 12}, {-2, 2}, {70, 25}, {74, 25},
                         {-2, 2}, {200, 150}, {220, 150}});
    store::recountUsedRows();
    render::viewMode = 10;
    commands::autoRedraw = -1;
    drag(60, 400, {qmtest::dragTo(90, 380), qmtest::releaseAt(90, 380)});
    const platform::Canvas& c = platform::tekening;
    EXPECT_NE(c.getPixel(32, 456), c.backColour);  // (16, 12) in the old box
    EXPECT_NE(c.getPixel(144, 430), c.backColour); // (72, 25) in the new box
    EXPECT_EQ(c.getPixel(420, 180), c.backColour); // (210, 150) outside both
}

TEST_F(MoveDrag, AfterAFitThatShiftsTheDrawingTheFrameStandsOnceAroundTheMovedSelection) {
    // 30 pixels left at zoom 2 puts the figures' left edge at x -5: the drawing moves right
    // and the canvas is drawn again.
    drag(60, 400, {qmtest::dragTo(30, 400), qmtest::releaseAt(30, 400)});
    ASSERT_GT(store::rowAt(13).x, 1);
    EXPECT_EQ(edit::selectionBox.xmin, store::rowAt(13).x);
    const std::vector<int32_t> afterDrag = qmtest::canvasPicture();
    // A full redraw shows the drawing with the frame once around the current selection.
    render::redrawCanvas();
    EXPECT_EQ(qmtest::canvasPicture(), afterDrag);
}

TEST_F(MoveDrag, TypingCBeforeMovingCopiesTheSelectionOntoItself) {
    drag(60, 400, {qmtest::typed('c')});
    EXPECT_EQ(edit::aantalfiguren, 2);
    EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{29, 32}));
    EXPECT_EQ(rowsOf(30, 32), rowsOf(13, 15));
    EXPECT_EQ(text::textLineAt(2).text, "AB");
    EXPECT_TRUE(store::undoDetail.ends_with("79")) << store::undoDetail;
}

} // namespace
