/*
 * Checks how segments travel between the row tables and segmentBuf, and how rows are written and
 * freed. Readers convert drawing units to canvas pixels with the zoom and offsets in render.
 * appendSegmentBuffer converts back, while writeCurrentSegment just flips the sign of y. curRow is
 * the shared cursor that says where to read or write, and curCount holds the number of points
 * minus one. Two kinds of failure are kept apart: damaged data raises error 9, and a full table
 * makes a writer return false with a warning, both without touching the rows.
 */
#include "shared/selection.h"
#include "platform/dialogs.h"
#include "shared/view.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <bit>

namespace {

using namespace store;
using qmtest::errorNumberOf;
using qmtest::putRows;
using qmtest::sameRow;

class SegmentTransfer : public qmtest::QmTest {
protected:
    // The limits match an outline that ends in row 6: 6 + 5 = 11 for MAXPOINTER and 150 more for
    // MAXZOEK. The tests use them to see which writers move the limits.
    void SetUp() override {
        qmtest::QmTest::SetUp();
        qmtest::layOutline();
        MAXPOINTER = 11;
        MAXZOEK = 161;
    }
    // With this view a point (x, y) lands at pixel (2x + 8, 500 - 2y), so (10, 20) becomes (28,
    // 460). y is subtracted because it grows upwards in the drawing and downwards on the canvas.
    static void useWorkedView() {
        render::zoom = 2;
        render::offX = 8;
        render::offY = 500;
    }
    // Float comparison takes 0 and -0 as equal; comparing the bits also catches a data row that
    // went through arithmetic and came back nearly the same.
    static bool sameBits(const Row& a, const Row& b) {
        return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
               std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
    }
};

TEST_F(SegmentTransfer, PolylineIsReadInCanvasPixels) {
    useWorkedView();
    putRows(7, {{-2, 3}, {10, 20}, {30, 20}, {30, 40}});
    const Row expected[] = {{28, 460}, {68, 460}, {68, 420}};
    // Both readers must fill the buffer alike. They differ in the cursor: readNextSegment moves it
    // past the marker and three points to 11, loadCurrentSegment leaves it at 7.
    for (bool advance : {true, false}) {
        // The buffer is emptied so that the second reader can't pass on what the first one left
        // there.
        segmentBuf = SegmentBuffer{};
        curRow = 7;
        advance ? readNextSegment() : loadCurrentSegment();
        EXPECT_EQ(curType, -2);
        EXPECT_EQ(curCount, 2);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameRow(segmentBuf[i], expected[i])) << i;
        EXPECT_EQ(curRow, advance ? 11 : 7);
    }
}

TEST_F(SegmentTransfer, BlocksKeepTheirDataRowsBitForBit) {
    useWorkedView();
    // A figure box record: corners, then attribute A and fill colour, attribute B and length.
    const Row attrFill{1, 16711935.0f}, attrLength{1, 10};
    putRows(7, {{-30, 4}, {10, 20}, {30, 40}, attrFill, attrLength});
    curRow = 7;
    readNextSegment();
    EXPECT_EQ(curType, -30);
    EXPECT_EQ(curCount, 3);
    EXPECT_EQ(curRow, 12);
    EXPECT_TRUE(sameRow(segmentBuf[0], {28, 460}));
    EXPECT_TRUE(sameRow(segmentBuf[1], {68, 420}));
    EXPECT_TRUE(sameBits(segmentBuf[2], attrFill));
    EXPECT_TRUE(sameBits(segmentBuf[3], attrLength));

    const Row index{3, 3};
    // The text block begins at row 12, where the previous read left curRow, so two reads in a row
    // need no repositioning. Its four corners are converted, and the fifth row, the text record's
    // index, is kept as it is.
    putRows(12, {{-20, 5}, {10, 20}, {30, 20}, {30, 40}, {10, 40}, index});
    readNextSegment();
    EXPECT_EQ(curType, -20);
    EXPECT_EQ(curCount, 4);
    EXPECT_EQ(curRow, 18);
    EXPECT_TRUE(sameRow(segmentBuf[3], {28, 420}));
    EXPECT_TRUE(sameBits(segmentBuf[4], index));
}

TEST_F(SegmentTransfer, OverlayReadAndRawTransfer) {
    useWorkedView();
    putRows(overlayRows, 1, {{-1, 2}, {10, 20}, {30, 40}});
    overlayRow = 1;
    readNextOverlaySegment();
    EXPECT_EQ(overlayRow, 4);
    EXPECT_EQ(curType, -1);
    EXPECT_TRUE(sameRow(segmentBuf[1], {68, 420}));

    putRows(7, {{-2, 2}, {10, 20}, {30, 40}});
    curRow = 7;
    loadCurrentSegment();
    // Argument -1 puts the plain drawing units into the buffer and 3 puts pixels there again.
    // Neither call reads onwards.
    transferSegmentBuffer(-1);
    EXPECT_TRUE(sameRow(segmentBuf[0], {10, 20}));
    EXPECT_TRUE(sameRow(segmentBuf[1], {30, 40}));
    EXPECT_EQ(curRow, 7);
    transferSegmentBuffer(3);
    EXPECT_TRUE(sameRow(segmentBuf[0], {28, 460}));
    EXPECT_TRUE(sameRow(segmentBuf[1], {68, 420}));
}

// The view plays no part here: the buffer holds drawing units with y negated, so (5, -7) is stored
// as (5, 7). The marker gets curCount + 1 as its number of points.
TEST_F(SegmentTransfer, WriteCurrentSegmentStoresXAndMinusY) {
    curRow = 7;
    curType = -2;
    curCount = 1;
    segmentBuf[0] = {5, -7};
    segmentBuf[1] = {9, -3};
    EXPECT_TRUE(writeCurrentSegment());
    EXPECT_TRUE(sameRow(drawingRows[7], {-2, 2}));
    EXPECT_TRUE(sameRow(drawingRows[8], {5, 7}));
    EXPECT_TRUE(sameRow(drawingRows[9], {9, 3}));
    EXPECT_EQ(curRow, 10);
    // MAXPOINTER follows curRow even downwards, from 11 to 10. MAXZOEK stays at 161, since 10 +
    // 150 would lower it.
    EXPECT_EQ(MAXPOINTER, 10);
    EXPECT_EQ(MAXZOEK, 161);
}

TEST_F(SegmentTransfer, WriteCurrentSegmentPastTheMarginLeavesTheRowsAndSaysSo) {
    // The segment's next row is curRow + curCount + 2; MAXPUNT - 450 is the last allowed.
    struct Case { int32_t nextRow; bool written; };
    for (const Case c : {Case{MAXPUNT - 450, true}, Case{MAXPUNT - 449, false}}) {
        resetDrawingRows();
        startup::resetPointLimit();
        platform::resetDialogs();
        // With curCount 2 the next row is marker + 4: one marker and three points.
        const int32_t marker = c.nextRow - 4; // three points
        // The rows hold something other than zero beforehand, so even a partly written segment
        // would be noticed in the refused case.
        const Row before{42, 43};
        for (int32_t r = marker; r < c.nextRow; ++r) drawingRows[r] = before;
        MAXPOINTER = 500;
        curRow = marker;
        curType = -2;
        curCount = 2;
        for (int i = 0; i <= 2; ++i) segmentBuf[i] = {1, -1};
        EXPECT_EQ(writeCurrentSegment(), c.written) << c.nextRow;
        if (c.written) {
            EXPECT_EQ(curRow, c.nextRow);
            EXPECT_EQ(MAXPOINTER, c.nextRow);
            EXPECT_TRUE(startup::pointLimitWarnings.empty());
        } else {
            for (int32_t r = marker; r < c.nextRow; ++r) EXPECT_TRUE(sameRow(drawingRows[r], before)) << r;
            EXPECT_EQ(curRow, marker);
            EXPECT_EQ(MAXPOINTER, 500);
            ASSERT_EQ(startup::pointLimitWarnings.size(), 1u);
            EXPECT_EQ(startup::pointLimitWarnings[0].count, MAXPUNT - 450);
            EXPECT_EQ(platform::beepCount, 2); // the refusal's own and the warning's
        }
    }
}

TEST_F(SegmentTransfer, AppendConvertsBackToDrawingUnits) {
    useWorkedView();
    curRow = 7;
    curCount = 4;
    // Slot -1 is the header from which the append takes the type and count. The count is again one
    // less than the points, so 4 is stored as 5.
    segmentBuf[-1] = {-2, 4};
    const Row pixels[] = {{28, 460}, {68, 460}, {68, 420}, {108, 420}, {108, 380}};
    for (int i = 0; i < 5; ++i) segmentBuf[i] = pixels[i];
    EXPECT_TRUE(appendSegmentBuffer());
    EXPECT_TRUE(sameRow(drawingRows[7], {-2, 5}));
    const Row units[] = {{10, 20}, {30, 20}, {30, 40}, {50, 40}, {50, 60}};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sameRow(drawingRows[8 + i], units[i])) << i;
    EXPECT_EQ(curRow, 13);
    // Unlike writeCurrentSegment, the append leaves MAXPOINTER and MAXZOEK alone, although curRow
    // has passed 11. A caller has to bring them up to date itself.
    EXPECT_EQ(MAXPOINTER, 11);
    EXPECT_EQ(MAXZOEK, 161);

    // A header whose count is negative writes the marker alone.
    segmentBuf[-1] = {-2, -1};
    EXPECT_TRUE(appendSegmentBuffer());
    EXPECT_TRUE(sameRow(drawingRows[13], {-2, 0}));
    EXPECT_EQ(curRow, 14);
    EXPECT_EQ(drawingRows[14].x, 0.0f);
}

TEST_F(SegmentTransfer, AppendIsRefusedPastMAXPUNTMinus400) {
    struct Case { int32_t end; bool written; };
    for (const Case c : {Case{MAXPUNT - 400, true}, Case{MAXPUNT - 399, false}}) {
        resetDrawingRows();
        startup::resetPointLimit();
        platform::resetDialogs();
        curCount = 2;
        // The end is the last row written: the marker goes to end - 3 and the three points to end
        // - 2..end. An end of MAXPUNT - 400 is accepted, one row later is refused.
        curRow = c.end - curCount - 1;
        segmentBuf[-1] = {-2, 2};
        for (int i = 0; i <= 2; ++i) segmentBuf[i] = {1, -1};
        EXPECT_EQ(appendSegmentBuffer(), c.written);
        if (c.written) {
            EXPECT_TRUE(sameRow(drawingRows[c.end - 3], {-2, 3}));
            EXPECT_EQ(curRow, c.end + 1);
        } else {
            for (int32_t r = c.end - 3; r <= c.end; ++r) EXPECT_EQ(drawingRows[r].x, 0.0f);
            EXPECT_EQ(curRow, c.end - 3);
            ASSERT_EQ(startup::pointLimitWarnings.size(), 1u);
            EXPECT_EQ(startup::pointLimitWarnings[0].kind, 1);
            EXPECT_EQ(startup::pointLimitWarnings[0].context, 1);
            EXPECT_EQ(startup::pointLimitWarnings[0].count, MAXPUNT - 400);
            EXPECT_EQ(platform::beepCount, 2); // the refusal's own and the warning's
        }
    }
}

TEST_F(SegmentTransfer, TextBlockIsWrittenFromItsRecordAndSelected) {
    text::TextLineRecord& line = text::textLines[3];
    line.text = "SALE";
    // The record holds two opposite corners, (10, 40) and (30, 20), from which the block's four
    // corners are built, starting at (10, 20). The last row repeats the record number in both
    // values.
    line.x1 = 10;
    line.y1 = 40;
    line.x2 = 30;
    line.y2 = 20;
    curRow = 7;
    EXPECT_TRUE(writeTextBlock(3));
    const Row rows[] = {{-20, 5}, {10, 20}, {30, 20}, {30, 40}, {10, 40}, {3, 3}};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(sameRow(drawingRows[7 + i], rows[i])) << i;
    EXPECT_EQ(curType, -20);
    EXPECT_EQ(curCount, 4);
    EXPECT_EQ(curRow, 13);
    EXPECT_EQ(MAXPOINTER, 13);
    // Here MAXZOEK does rise, to 13 + 150 = 163, because that is beyond the old 161.
    EXPECT_EQ(MAXZOEK, 163);
    EXPECT_EQ(edit::selectionList[0].startRow, 7.0f);
    EXPECT_EQ(edit::selectionList[0].endRow, 12.0f);

    // The block would end at MAXPUNT - 404 + 5 = MAXPUNT - 399, one row too far, so rows, cursor
    // and limit must all stay unchanged.
    curRow = MAXPUNT - 404; // curRow + 5 passes MAXPUNT - 400
    EXPECT_FALSE(writeTextBlock(3));
    EXPECT_EQ(drawingRows[MAXPUNT - 404].x, 0.0f);
    EXPECT_EQ(curRow, MAXPUNT - 404);
    EXPECT_EQ(MAXPOINTER, 13);
    EXPECT_EQ(startup::pointLimitWarnings.size(), 1u);
}

TEST_F(SegmentTransfer, TextBlockOfAMissingRecordIsAnError) {
    // The numbers lie just below, just above and well outside the records 1..10. The check comes
    // before any write, so neither the marker nor the selection entry is set.
    for (int16_t t : {int16_t(0), int16_t(11), int16_t(-3)}) {
        curRow = 20;
        EXPECT_EQ(errorNumberOf([t] { writeTextBlock(t); }), 9) << t;
        EXPECT_EQ(drawingRows[20].x, 0.0f);
        EXPECT_EQ(edit::selectionList[0].startRow, 0.0f);
    }
}

TEST_F(SegmentTransfer, EraseFreesTheRowsAndATextBlocksText) {
    text::textLines[2].text = "OPEN";
    // The polyline takes rows 7..9 and the text block 10..15, whose last row names record 2. The
    // single row 16 behind them shows that erasing stops at the block's end.
    putRows(7, {{-2, 2}, {1, 1}, {2, 2}, {-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {2, 2}, {5, 5}});
    curRow = 10;
    eraseCurrentSegment();
    for (int32_t r = 10; r <= 15; ++r) EXPECT_TRUE(sameRow(drawingRows[r], {0, 0})) << r;
    // The text is emptied but its record stays, so the numbers held by other text blocks remain
    // valid.
    EXPECT_EQ(text::textLines[2].text, "");
    EXPECT_EQ(text::textLineCapacity, 10);
    EXPECT_EQ(curType, -20);
    EXPECT_EQ(curRow, 10);
    EXPECT_TRUE(sameRow(drawingRows[16], {5, 5}));

    curRow = 7;
    eraseCurrentSegment();
    for (int32_t r = 7; r <= 9; ++r) EXPECT_TRUE(sameRow(drawingRows[r], {0, 0})) << r;
    EXPECT_EQ(curType, -2);

    // A text block naming no record is damaged: nothing is freed.
    putRows(20, {{-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {40, 40}});
    curRow = 20;
    EXPECT_EQ(errorNumberOf([] { eraseCurrentSegment(); }), 9);
    EXPECT_TRUE(sameRow(drawingRows[20], {-20, 5}));
}

TEST_F(SegmentTransfer, ClearRows) {
    putRows(12, {{1, 1}, {2, 2}, {3, 3}});
    // Both ends belong to the range, so a last row before the first is an empty range and clears
    // nothing.
    clearRows(12, 11);
    EXPECT_TRUE(sameRow(drawingRows[12], {1, 1}));
    clearRows(12, 13);
    EXPECT_TRUE(sameRow(drawingRows[12], {0, 0}));
    EXPECT_TRUE(sameRow(drawingRows[13], {0, 0}));
    EXPECT_TRUE(sameRow(drawingRows[14], {3, 3}));
    EXPECT_EQ(errorNumberOf([] { clearRows(MAXPUNT, MAXPUNT + 1); }), 9);
}

TEST_F(SegmentTransfer, DamagedMarkersRaiseErrorNineAndReadNothing) {
    struct Case { const char* what; int32_t row; Row marker; };
    // The three cases near the table's end each need row MAXPUNT + 1, for example MAXPUNT - 2 + 3,
    // one more than the table has. The first has room in the table but exceeds the buffer's 301
    // point slots.
    const Case cases[] = {
        {"302 points", 7, {-2, 302}},
        {"points past the table's end", MAXPUNT - 2, {-2, 3}},
        {"text block past the end", MAXPUNT - 4, {-20, 5}},
        {"box record past the end", MAXPUNT - 3, {-30, 4}},
        {"negative count", 7, {-2, -4}},
    };
    for (const Case& c : cases) {
        drawingRows[c.row] = c.marker;
        curRow = c.row;
        // Type and count start at 0 so that a reader that stores them before checking the marker
        // is caught.
        curType = 0;
        curCount = 0;
        EXPECT_EQ(errorNumberOf([] { readNextSegment(); }), 9) << c.what;
        EXPECT_EQ(errorNumberOf([] { loadCurrentSegment(); }), 9) << c.what;
        EXPECT_EQ(curRow, c.row) << c.what;
        EXPECT_EQ(curType, 0) << c.what;
        EXPECT_EQ(curCount, 0) << c.what;
        drawingRows[c.row] = {};
    }
    // 301 points fill the buffer exactly.
    drawingRows[7] = {-2, 301};
    for (int32_t r = 8; r <= 308; ++r) drawingRows[r] = {1, 1};
    curRow = 7;
    readNextSegment();
    EXPECT_EQ(curCount, 300);
    EXPECT_EQ(curRow, 309);
    // Writers refuse a buffer count beyond slot 300 too.
    curRow = 7;
    // The two writers take their count from different places, curCount and the header in slot -1,
    // so each is given its own bad value.
    curCount = 301;
    EXPECT_EQ(errorNumberOf([] { writeCurrentSegment(); }), 9);
    segmentBuf[-1] = {-2, 301};
    EXPECT_EQ(errorNumberOf([] { appendSegmentBuffer(); }), 9);
    EXPECT_EQ(errorNumberOf([] { segmentBuf.at(302); }), 9);
    EXPECT_EQ(errorNumberOf([] { segmentBuf.at(-3); }), 9);
}

} // namespace
