/*
 * Checks how an edited line is tied to the lines sharing its ends and written back to the row
 * table. Each test lays rows, loads one line into the segment buffer, changes it there, and stores
 * or commits it. findConnectedLines supplies the neighbour rows that storeEditedLine and
 * commitEditedLine later take and correct, since making room can move those lines. A row of 0
 * means no neighbour. The buffer, the cur variables and the undo state are shared globals, so the
 * order of the calls matters.
 */
#include "pointedit/editedline.h"

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "render/smoothcurve.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "support/testenv.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using store::Row;
using Rows = std::vector<Row>;

class EditedLine : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        asInsideACommand();
        store::newDrawing(0);
        // With this view canvas x equals drawing x and canvas y is 400 minus drawing y, the
        // conversion moveTo relies on.
        render::zoom = 1;
        render::offX = 0;
        render::offY = 400;
        platform::fixClock({2026, 12, 14, 10, 0, 0});
    }
    // Writes rows as given, marker rows included: x is the line type and y the number of points
    // after it. The recount must follow, because the rows are copied in directly.
    static void lay(int32_t first, const Rows& rows) {
        std::copy(rows.begin(), rows.end(), store::drawingRows.begin() + first);
        store::recountUsedRows();
    }
    static void expectRows(int32_t first, const Rows& expected, const std::string& what = "") {
        for (size_t i = 0; i < expected.size(); ++i) {
            const Row& got = store::drawingRows[first + i];
            EXPECT_TRUE(qmtest::sameRow(got, expected[i]))
                << what << " row " << first + i << ": (" << got.x << ", " << got.y << ") expected ("
                << expected[i].x << ", " << expected[i].y << ")";
        }
    }
    // The point editor's start on the line at row: its points in canvas pixels.
    static void edit(int32_t row, int16_t point = 0) {
        store::curRow = row;
        store::loadCurrentSegment();
        store::curPoint = point;
    }
    // Point i of the edited line moved to drawing point (x, y); with i past the end the line grows.
    static void moveTo(int i, float x, float y) {
        store::segmentBuf[i] = Row{x, 400 - y};
        // The count only ever rises here, so a test that shortens a line must lower curCount
        // itself.
        store::curCount = std::max<int16_t>(store::curCount, int16_t(i));
    }
    static void atClock(int second) { platform::fixClock({2026, 12, 14, 10, 0, second}); }
};

// The previous line must end on the edited line's first point and the next must start on its last.
// Both neighbours here run the other way, so their points are swapped in the table, giving
// prevPoint 1 (a last index) and nextPoint 0.
TEST_F(EditedLine, NeighboursMetTheOtherWayRoundAreReversedIntoTheChain) {
    // The edited line at 7; a line at 11 starting on its first point, one at 14 ending on its last.
    lay(7, {{-2, 3}, {20, 20}, {40, 20}, {60, 20}, {-2, 2}, {20, 20}, {20, 50}, {-2, 2}, {60, 50}, {60, 20}});
    edit(7, 1);
    render::curSpan = 5;
    const store::SegmentBuffer before = store::segmentBuf;
    int32_t prev = -1, next = -1;
    int16_t prevPoint = -1, nextPoint = -1, closed = -1;
    pointedit::findConnectedLines(prev, prevPoint, next, nextPoint, closed);
    EXPECT_EQ(prev, 11);
    EXPECT_EQ(prevPoint, 1);
    EXPECT_EQ(next, 14);
    EXPECT_EQ(nextPoint, 0);
    EXPECT_EQ(closed, 0);
    expectRows(7, {{-2, 3}, {20, 20}, {40, 20}, {60, 20}, {-2, 2}, {20, 50}, {20, 20}, {-2, 2}, {60, 20}, {60, 50}});
    // Finding and reversing neighbours must leave the loaded line, its current point and the span
    // as the editor had them.
    EXPECT_EQ(store::curRow, 7);
    EXPECT_EQ(store::curType, -2);
    EXPECT_EQ(store::curCount, 2);
    EXPECT_EQ(store::curPoint, 1);
    EXPECT_EQ(render::curSpan, 5);
    for (int i = 0; i <= 2; ++i) EXPECT_TRUE(qmtest::sameRow(store::segmentBuf[i], before[i])) << i;
}

TEST_F(EditedLine, ALineOnItsOwnStartHasNoNeighbours) {
    struct Case {
        const char* what;
        Rows line;
        int16_t closed;
    };
    // Returning to the start is not enough to count as closed: a polyline of three points doing so
    // stays open, while one of four points, or a three-point arc, is closed.
    const Case cases[] = {
        {"a closed polygon of four points", {{-2, 4}, {20, 20}, {40, 20}, {40, 40}, {20, 20}}, 1},
        {"a full-circle arc of three points", {{-3, 3}, {20, 20}, {40, 40}, {20, 20}}, 1},
        {"three points returning to the start", {{-2, 3}, {20, 20}, {40, 40}, {20, 20}}, 0},
        {"two points on one place, never its own neighbour", {{-2, 2}, {20, 20}, {20, 20}}, 0},
    };
    for (const Case& c : cases) {
        store::clearRows(7, 30);
        // Another line ends where this one starts: closed lines still take no neighbour.
        Rows rows = c.line;
        if (c.closed) rows.insert(rows.end(), {{-2, 2}, {90, 90}, {20, 20}});
        lay(7, rows);
        edit(7);
        int32_t prev = -1, next = -1;
        int16_t prevPoint = -1, nextPoint = -1, closed = -1;
        pointedit::findConnectedLines(prev, prevPoint, next, nextPoint, closed);
        EXPECT_EQ(closed, c.closed) << c.what;
        EXPECT_EQ(prev, 0) << c.what;
        EXPECT_EQ(next, 0) << c.what;
        expectRows(7, rows, c.what);
    }
}

TEST_F(EditedLine, AGrownLineFindsItsPreviousLineAgainAfterTheRowsMoved) {
    // The previous line (ending on the edited line's first point) lies after it, with no room
    // between them.
    lay(7, {{-2, 2}, {20, 20}, {40, 20}, {-2, 2}, {60, 60}, {20, 20}});
    edit(7);
    moveTo(2, 50, 30);
    moveTo(3, 60, 20);
    // Index -1 holds the line's marker, with the last point's index as its count; the stored row
    // gets one more, so 3 here becomes 4 in row 7.
    store::segmentBuf[-1] = Row{-2, 3};
    int32_t prev = 10, next = 0;
    ASSERT_TRUE(pointedit::storeEditedLine(prev, next));
    // Two extra points need two rows, so the line at 10 moves to 12 and prev must follow it.
    EXPECT_EQ(prev, 12);
    EXPECT_EQ(next, 0);
    expectRows(7, {{-2, 4}, {20, 20}, {40, 20}, {50, 30}, {60, 20}, {-2, 2}, {60, 60}, {20, 20}});
}

TEST_F(EditedLine, AShrunkLineLeavesFreeRowsAndMovesNothingElse) {
    lay(7, {{-2, 4}, {20, 20}, {30, 30}, {40, 30}, {50, 20}, {-2, 2}, {50, 20}, {90, 90}});
    edit(7);
    // Four points become two. The rows of the dropped points, 10 and 11, are zeroed rather than
    // closed up, so next stays valid at 12.
    store::curCount = 1;
    moveTo(1, 50, 20);
    store::segmentBuf[-1] = Row{-2, 1};
    int32_t prev = 0, next = 12;
    ASSERT_TRUE(pointedit::storeEditedLine(prev, next));
    EXPECT_EQ(next, 12);
    expectRows(7, {{-2, 2}, {20, 20}, {50, 20}, {0, 0}, {0, 0}, {-2, 2}, {50, 20}, {90, 90}});
}

TEST_F(EditedLine, ACommitDragsTheSharedEndsAndRecordsOneUndoEntryPerStep) {
    lay(7, {{-2, 2}, {10, 10}, {20, 20}, {-2, 3}, {20, 20}, {40, 20}, {60, 20}, {-2, 2}, {60, 20}, {80, 80}});
    edit(10);
    int32_t prev = 0, next = 0;
    int16_t prevPoint = 0, nextPoint = 0, closed = 0;
    pointedit::findConnectedLines(prev, prevPoint, next, nextPoint, closed);
    ASSERT_EQ(prev, 7);
    ASSERT_EQ(next, 14);
    const int16_t newestBefore = store::undoNewest;
    std::string text = "Edit points";
    moveTo(0, 25, 25);
    moveTo(2, 65, 25);
    ASSERT_TRUE(pointedit::commitEditedLine(text, prev, next));
    // Row 9, the previous line's last point, and row 15, the next line's first, take the new
    // positions of the edited line's ends; their far ends stay put.
    expectRows(7, {{-2, 2}, {10, 10}, {25, 25}, {-2, 3}, {25, 25}, {40, 20}, {65, 25}, {-2, 2}, {65, 25}, {80, 80}});
    const int16_t newest = store::undoNewest;
    EXPECT_NE(newest, newestBefore);
    const std::string detail = store::undoDetail;

    atClock(1); // 36001 / 3 rounds to the same step: the entry is written over
    moveTo(1, 40, 30);
    ASSERT_TRUE(pointedit::commitEditedLine(text, prev, next));
    EXPECT_EQ(store::undoNewest, newest);
    EXPECT_EQ(store::undoDetail, detail);

    // 36003 / 3 = 12001, one step past the 12000 of the earlier commits. The 0.005 shift is below
    // the threshold, while the move to 45 below exceeds it and gets its own entry.
    atClock(3); // the next step, but nothing moved by more than 0.01: no entry
    moveTo(1, 40.005f, 30);
    ASSERT_TRUE(pointedit::commitEditedLine(text, prev, next));
    EXPECT_EQ(store::undoNewest, newest);
    EXPECT_EQ(store::undoDetail, detail);
    moveTo(1, 45, 30);
    ASSERT_TRUE(pointedit::commitEditedLine(text, prev, next));
    EXPECT_NE(store::undoNewest, newest);
}

TEST_F(EditedLine, ANeighbourNotFoundAgainIsToldAndLeftAlone) {
    // The caller's previous row 11 is stale: it names a point row of the line after the edited
    // one, whose "last point" row lies in the line at 15, which the opened room does not move.
    const Rows after = {{-2, 2}, {5, 5}, {30, 30}, {0, 0}, {0, 0}, {-2, 2}, {70, 70}, {80, 80}};
    lay(7, {{-2, 2}, {20, 20}, {40, 20}});
    lay(10, after);
    edit(7);
    moveTo(2, 60, 20);
    // Read as a marker, row 11 holds (5, 5), so its last point would be row 11 + 5 = 16, which is
    // (70, 70) in the line at 15.
    int32_t prev = 11, next = 0;
    std::string text = "Edit points";
    // The line itself is still stored and the commit succeeds; only the link is dropped, with prev
    // set to 0 and a message, so (70, 70) is not dragged along.
    ASSERT_TRUE(pointedit::commitEditedLine(text, prev, next));
    EXPECT_EQ(prev, 0);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text, "error after insertlegeplek 1");
    expectRows(7, {{-2, 3}, {20, 20}, {40, 20}, {60, 20}, {-2, 2}, {5, 5}, {30, 30}, {0, 0}, {-2, 2}, {70, 70}, {80, 80}});
}

TEST_F(EditedLine, AGrowthWithNoRoomLeavesTheDrawingAndRecordsNothing) {
    // A small table whose rows are used up to beyond the last row room can be opened below.
    store::MAXPUNT = 260;
    store::createRowTables();
    qmtest::layOutline();
    Rows rows;
    for (int32_t r = 7; r < 257; r += 3) rows.insert(rows.end(), {{-2, 2}, {float(r), 20}, {float(r + 1), 30}});
    rows[4] = Row{8, 30}; // the next line starts on the edited line's last point
    lay(7, rows);
    edit(7);
    int32_t prev = 0, next = 10;
    const std::vector<Row> before(store::drawingRows.begin(), store::drawingRows.end());
    const int16_t newest = store::undoNewest;
    // Moving the first point as well would expose a partial write: a refused commit may change
    // neither the edited line's rows nor the neighbour's.
    moveTo(0, 7, 25);
    moveTo(2, 50, 50);
    std::string text = "Edit points";
    platform::beepCount = 0;
    EXPECT_FALSE(pointedit::commitEditedLine(text, prev, next));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), store::drawingRows.begin(), qmtest::sameRow));
    EXPECT_EQ(store::undoNewest, newest);
    EXPECT_EQ(platform::beepCount, 1);
}

TEST_F(EditedLine, BufferOperations) {
    // Type -3 with last index 3 is a four-point arc: only its end points change places, and the
    // middle pair keeps its order.
    store::curType = -3;
    store::curCount = 3;
    for (int i = -2; i <= 3; ++i) store::segmentBuf[i] = Row{float(i), float(10 * i)};
    pointedit::reverseSegmentBuffer();
    const float xs[] = {3, 1, 2, 0};
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(store::segmentBuf[i].x, xs[i]) << i;
    // As a polyline the same four points reverse completely, so 3, 1, 2, 0 becomes 0, 2, 1, 3.
    store::curType = -2;
    pointedit::reverseSegmentBuffer();
    const float back[] = {0, 2, 1, 3};
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(store::segmentBuf[i].x, back[i]) << i;

    for (int i = -2; i <= 5; ++i) store::segmentBufSave[i] = Row{float(100 + i), 0};
    const store::SegmentBuffer a = store::segmentBuf, b = store::segmentBufSave;
    // The argument is the last index swapped; the range starts at -2, so the entries ahead of
    // point 0 travel with the points.
    pointedit::swapSegmentBuffers(5);
    EXPECT_TRUE(qmtest::sameRow(store::segmentBuf[-2], b[-2]));
    EXPECT_TRUE(qmtest::sameRow(store::segmentBufSave[5], a[5]));
    pointedit::swapSegmentBuffers(5);
    // A second swap must restore both buffers, including the entries beyond index 5.
    for (int i = -2; i <= 301; ++i) {
        EXPECT_TRUE(qmtest::sameRow(store::segmentBuf[i], a[i])) << i;
        EXPECT_TRUE(qmtest::sameRow(store::segmentBufSave[i], b[i])) << i;
    }
}

} // namespace
