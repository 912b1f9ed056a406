/*
 * Checks how the five-row record with marker -30 that belongs to a figure is found, read and put
 * in front of it. Each test lays rows by hand, and figStart and figEnd name the figure in all but
 * the clamping test. The functions under test take their input from globals and leave their
 * results there, so the order of assignments and calls matters. The insert tests call
 * findFigureBox first: its figBoxRow of -1 means that rows must be opened, while a row number
 * means that the record is rewritten in place.
 */
#include "shared/selection.h"
#include "platform/dialogs.h"
#include "shared/view.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"

namespace {

using namespace store;
using qmtest::putRows;
using qmtest::sameRow;

class FigureBoxes : public qmtest::QmTest {
protected:
    // The base set-up runs first, because the outline has to be laid into the tables it leaves
    // behind. The outline fills rows 1..6, so rows 7..19 are free in front of the figure.
    void SetUp() override {
        qmtest::QmTest::SetUp();
        qmtest::layOutline();
    }
    // A polyline of 10 points in rows 20..30 and, after it, a short one in rows 31..35.
    static void figureAt20() {
        drawingRows[20] = {-2, 10};
        for (int32_t r = 21; r <= 30; ++r) drawingRows[r] = {float(r), 5};
        // This second figure touches the first with no free row between, so an insert that fails
        // to shift everything behind the figure shows up in rows 31..35.
        putRows(31, {{-2, 4}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
        figStart = 20;
        figEnd = 30;
    }
    // The record takes row..row + 4: marker, lower corner, upper corner, attribute A with the fill
    // colour, attribute B with the figure length. Placed at 15 it ends at row 19, directly before
    // the marker in row 20.
    static void recordAt(int32_t row) {
        putRows(row, {{-30, 4}, {10, 20}, {30, 40}, {7, 255}, {9, 10}});
    }
};

TEST_F(FigureBoxes, ARecordDirectlyBeforeTheFigureIsRead) {
    figureAt20();
    recordAt(15);
    render::zoom = 2;
    render::offX = 8;
    render::offY = 500;
    findFigureBox();
    EXPECT_EQ(figBoxRow, 15);
    EXPECT_TRUE(sameRow(drawingRows[15], {-30, 4}));
    EXPECT_EQ(figureBoxAttrA, 7);
    EXPECT_EQ(figureFillColour, 255);
    EXPECT_EQ(figureBoxAttrB, 9);
    EXPECT_EQ(figLength, 10);
    EXPECT_EQ(figureBox.xmin, 10.0f);
    EXPECT_EQ(figureBox.xmax, 30.0f);
    EXPECT_EQ(figureBox.ymin, 20.0f);
    EXPECT_EQ(figureBox.ymax, 40.0f);
    // One pixel outside the box: x 2*10+8-1 and 2*30+8+1; the top 500-2*40-1, the bottom 500-2*20+1.
    EXPECT_EQ(figureScreenBox.xmin, 27);
    EXPECT_EQ(figureScreenBox.xmax, 69);
    EXPECT_EQ(figureScreenBox.ymin, 419);
    EXPECT_EQ(figureScreenBox.ymax, 461);
}

// The record in rows 12..16 moves down by three to rows 15..19. Old and new place share rows 15
// and 16, so a copy from the first row onwards would overwrite row 15 before it was read. The
// three rows given up must end as zeros, or they would still count as used.
TEST_F(FigureBoxes, ARecordSeparatedByFreeRowsMovesOntoTheFigure) {
    figureAt20();
    recordAt(12); // rows 17..19 free
    findFigureBox();
    EXPECT_EQ(figBoxRow, 15);
    const Row moved[] = {{-30, 4}, {10, 20}, {30, 40}, {7, 255}, {9, 10}};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sameRow(drawingRows[15 + i], moved[i])) << i;
    for (int32_t r = 12; r <= 14; ++r) EXPECT_TRUE(sameRow(drawingRows[r], {0, 0})) << r;
    EXPECT_EQ(figureFillColour, 255);
}

TEST_F(FigureBoxes, AUsedRowBeforeTheFigureMeansNoRecord) {
    figureAt20();
    recordAt(12);
    drawingRows[19] = {3, 3}; // a point of another figure
    // Recognisable values show that a failed search leaves both boxes as they were, while the
    // colour, the attributes and the length go back to -1, 1, 1 and 0.
    figureBox = FigureBox{1, 2, 3, 4};
    figureScreenBox = FigureScreenBox{5, 6, 7, 8};
    findFigureBox();
    EXPECT_EQ(figBoxRow, -1);
    EXPECT_EQ(figureFillColour, -1);
    EXPECT_EQ(figureBoxAttrA, 1);
    EXPECT_EQ(figureBoxAttrB, 1);
    EXPECT_EQ(figLength, 0);
    EXPECT_EQ(figureBox.xmax, 2.0f);
    EXPECT_EQ(figureScreenBox.ymax, 8);
    EXPECT_TRUE(sameRow(drawingRows[12], {-30, 4}));
}

TEST_F(FigureBoxes, ScreenBoxIsClampedToTheCanvas) {
    render::zoom = 1;
    render::offX = 0;
    render::offY = 480;
    putRows(15, {{-30, 4}, {-100, -100}, {1000, 1000}, {1, -1}, {1, 10}});
    // readFigureBox is called here without the search, so the test supplies the record's row
    // itself.
    figBoxRow = 15;
    readFigureBox();
    EXPECT_EQ(figureScreenBox.xmin, 0);
    EXPECT_EQ(figureScreenBox.ymin, 0);
    // Unclamped, the right edge would be 1000 + 0 + 1 = 1001 and the bottom 480 + 100 + 1 = 581;
    // they stop at 635 and 475. The left and top edges, -101 and -521, stop at 0.
    EXPECT_EQ(figureScreenBox.xmax, 640 - 5);
    EXPECT_EQ(figureScreenBox.ymax, 480 - 5);
    EXPECT_EQ(figureFillColour, -1);
}

TEST_F(FigureBoxes, InsertOpensFiveRowsAndShiftsSelectionEntries) {
    figureAt20();
    MAXPOINTER = 40;
    MAXZOEK = 190;
    edit::aantalfiguren = 3;
    // Entries 0 and 2 name the same rows, so only the argument 1 of insertFigureBox can explain
    // why one moves and the other stays. Entry 1 is within the range but lies before the figure,
    // so it keeps its rows as well.
    edit::selectionList[0] = {20, 30}; // before fromSelection: stays
    edit::selectionList[1] = {8, 12};
    edit::selectionList[2] = {20, 30};
    // These extents differ from the points' real ones (x 21..30, y 5), which shows that the
    // corners come from the ext values and are not measured again.
    extMinX = 20;
    extMinY = 5;
    extMaxX = 30;
    extMaxY = 6;
    findFigureBox();
    ASSERT_EQ(figBoxRow, -1);
    EXPECT_EQ(figureBoxAttrA, 1);
    EXPECT_EQ(figureBoxAttrB, 1);
    // The colour has to be set after findFigureBox, which resets it to -1 when there is no record.
    figureFillColour = 65280; // the fill operation's colour
    EXPECT_TRUE(insertFigureBox(1));
    const Row record[] = {{-30, 4}, {20, 5}, {30, 6}, {1, 65280}, {1, 10}};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sameRow(drawingRows[20 + i], record[i])) << i;
    EXPECT_TRUE(sameRow(drawingRows[25], {-2, 10}));
    EXPECT_TRUE(sameRow(drawingRows[35], {30, 5}));
    EXPECT_TRUE(sameRow(drawingRows[36], {-2, 4}));
    EXPECT_TRUE(sameRow(drawingRows[40], {4, 4}));
    EXPECT_EQ(drawingRows[41].x, 0.0f);
    EXPECT_EQ(figBoxRow, 20);
    EXPECT_EQ(figStart, 25);
    EXPECT_EQ(figEnd, 35);
    EXPECT_EQ(figLength, 10);
    EXPECT_EQ(MAXPOINTER, 45);
    EXPECT_EQ(MAXZOEK, 195);
    EXPECT_EQ(edit::selectionList[0].startRow, 20.0f);
    EXPECT_EQ(edit::selectionList[1].startRow, 8.0f);
    EXPECT_EQ(edit::selectionList[1].endRow, 12.0f);
    EXPECT_EQ(edit::selectionList[2].startRow, 25.0f);
    EXPECT_EQ(edit::selectionList[2].endRow, 35.0f);

    // With the record in place a second insert rewrites it and moves nothing.
    findFigureBox();
    // figStart is now 25, so the search meets the record in rows 20..24 directly before the
    // figure.
    EXPECT_EQ(figBoxRow, 20);
    figureFillColour = 255;
    EXPECT_TRUE(insertFigureBox(0));
    EXPECT_TRUE(sameRow(drawingRows[23], {1, 255}));
    EXPECT_EQ(MAXPOINTER, 45);
    EXPECT_EQ(figStart, 25);
}

TEST_F(FigureBoxes, InsertCountsTheUsedRowsBeforeMovingThem) {
    figureAt20();
    // With an end of 25 taken at its word, rows 31..35 would not be shifted and the moved figure
    // would overwrite them. The recount gives 35 + 5 = 40, and the five opened rows make it 45.
    MAXPOINTER = 25; // stale: rows 31..35 are used too
    findFigureBox();
    EXPECT_TRUE(insertFigureBox(0));
    EXPECT_TRUE(sameRow(drawingRows[36], {-2, 4}));
    EXPECT_TRUE(sameRow(drawingRows[40], {4, 4}));
    EXPECT_EQ(MAXPOINTER, 45);
}

TEST_F(FigureBoxes, InsertIsRefusedPastTheCapacityMargin) {
    // The used end after the recount is the last used row + 5; opening adds 5 more.
    struct Case { int32_t lastUsed; bool inserted; };
    // Last used row MAXPUNT - 410 gives a recounted end of MAXPUNT - 405 and, after opening,
    // exactly MAXPUNT - 400, which is still accepted. One row more is refused.
    for (const Case c : {Case{MAXPUNT - 410, true}, Case{MAXPUNT - 409, false}}) {
        // SetUp runs once per test, not per case, so the tables, warnings and beep count are reset
        // here; otherwise the first case would leak into the second.
        resetDrawingRows();
        startup::resetPointLimit();
        platform::resetDialogs();
        qmtest::layOutline();
        figureAt20();
        for (int32_t r = 36; r <= c.lastUsed; ++r) drawingRows[r] = {1, 1};
        MAXPOINTER = 40;
        findFigureBox();
        EXPECT_EQ(insertFigureBox(0), c.inserted) << c.lastUsed;
        if (c.inserted) {
            EXPECT_TRUE(sameRow(drawingRows[20], {-30, 4}));
            EXPECT_EQ(MAXPOINTER, MAXPUNT - 400);
        } else {
            EXPECT_TRUE(sameRow(drawingRows[20], {-2, 10}));
            // The row after the last used one is still empty, so the refusal came before any row
            // was shifted.
            EXPECT_TRUE(sameRow(drawingRows[c.lastUsed + 1], {0, 0}));
            EXPECT_EQ(figStart, 20);
            EXPECT_EQ(figBoxRow, -1);
            ASSERT_EQ(startup::pointLimitWarnings.size(), 1u);
            EXPECT_EQ(startup::pointLimitWarnings[0].count, MAXPUNT - 400);
            EXPECT_EQ(platform::beepCount, 2); // the refusal's own and the warning's
        }
    }
}

} // namespace
