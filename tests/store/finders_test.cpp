/*
 * Checks the scans that look for segment markers and the walks that join neighbouring segments
 * into one figure, for the drawing table and the overlay table. A walk starts at the marker in
 * curRow or overlayRow and reports the figure in figStart and figEnd, which both tables share.
 * Joining also changes data: ends that nearly meet are made equal, and the direction of the walk
 * decides which one gives way. The tests therefore lay the rows again, or restore the changed one,
 * before walking the other way.
 */
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace store;
using qmtest::errorNumberOf;
using qmtest::putRows;
using qmtest::sameRow;

class Finders : public qmtest::QmTest {
protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        qmtest::layOutline();
    }
    // Two polylines (-2, 2): rows 7..9 ending at (50, 50), and one starting at secondStart
    // whose first point is given.
    static void twoPolylines(Row secondFirst, int32_t secondStart = 10) {
        putRows(7, {{-2, 2}, {10, 10}, {50, 50}});
        putRows(secondStart, {{-2, 2}, secondFirst, {90, 10}});
        // The recount comes after both writes so that it takes the second polyline's rows into
        // account.
        recountUsedRows();
    }
};

TEST_F(Finders, ForwardScanStartsOnItsRowAndStopsAtMAXZOEK) {
    putRows(7, {{-2, 3}, {1, 1}, {2, 2}, {3, 3}});
    recountUsedRows();
    // The scan includes its starting row, so starting on a marker finds that same marker. The
    // reported count is one less than the marker's: 3 points give 2.
    searchFrom = 7;
    findNextMarker();
    EXPECT_EQ(searchFrom, 7);
    EXPECT_EQ(nextMarkerType, -2);
    EXPECT_EQ(nextMarkerCount, 2);

    // A marker one row beyond MAXZOEK stays unseen. Row 0 means nothing was found, and the type
    // and count keep the values of the last hit, so callers must test searchFrom before using
    // them.
    drawingRows[MAXZOEK + 1] = {-1, 2}; // beyond the search end
    searchFrom = 8;
    findNextMarker();
    EXPECT_EQ(searchFrom, 0);
    EXPECT_EQ(nextMarkerType, -2);
    EXPECT_EQ(nextMarkerCount, 2);

    // advanceToNextMarker follows the same rule but works on curRow itself, which becomes 0 when
    // no marker is left.
    curRow = 8;
    advanceToNextMarker();
    EXPECT_EQ(curRow, 0);
    drawingRows[20] = {-4, 2};
    curRow = 8;
    advanceToNextMarker();
    EXPECT_EQ(curRow, 20);
}

TEST_F(Finders, BackwardScanNeverFindsTheOutline) {
    // Row 6 is the outline's last point and its marker stands in row 1, yet the result is 0: the
    // backward scan gives up before reaching the outline.
    searchBackFrom = 6;
    findPreviousMarker();
    EXPECT_EQ(searchBackFrom, 0);
    putRows(7, {{-1, 2}, {1, 1}, {2, 2}});
    searchBackFrom = 7;
    findPreviousMarker();
    EXPECT_EQ(searchBackFrom, 7);
    EXPECT_EQ(prevMarkerType, -1);
    EXPECT_EQ(prevMarkerCount, 1);
    searchBackFrom = 9;
    findPreviousMarker();
    EXPECT_EQ(searchBackFrom, 7);

    // The overlay has no outline in front, so a marker in row 1 is a valid hit there.
    putRows(overlayRows, 1, {{-2, 2}, {1, 1}, {2, 2}});
    searchBackFrom = 3;
    findPreviousOverlayMarker();
    EXPECT_EQ(searchBackFrom, 1);
    searchBackFrom = 0;
    findPreviousOverlayMarker();
    EXPECT_EQ(searchBackFrom, 0);
}

TEST_F(Finders, JoinedEndsSnapInTheDirectionOfTheWalk) {
    struct Case {
        const char* what;
        Row secondFirst;
        bool joins;
    };
    // The cases lie on both sides of the join distance: differences of 0.04 and 0.03 join, while
    // 0.06 in one coordinate is enough to keep the segments apart.
    const Case cases[] = {
        {"0.04 and 0.03 apart", {50.04f, 49.97f}, true},
        {"0.06 apart in x", {50.06f, 50}, false},
        {"0.06 apart in y", {50, 49.94f}, false},
    };
    for (const Case& c : cases) {
        // Walking forward, the first segment's end takes the second's start.
        resetDrawingRows();
        qmtest::layOutline();
        // The segments take rows 7..9 and 10..12. A join therefore shows as figEnd 12 when walking
        // forward and as figStart 7 when walking back.
        twoPolylines(c.secondFirst);
        curRow = 7;
        findFigureFromStart();
        EXPECT_EQ(curRow, 7) << c.what;
        EXPECT_EQ(figStart, 7) << c.what;
        EXPECT_EQ(figEnd, c.joins ? 12 : 9) << c.what;
        EXPECT_TRUE(sameRow(drawingRows[9], c.joins ? c.secondFirst : Row{50, 50})) << c.what;
        EXPECT_TRUE(sameRow(drawingRows[11], c.secondFirst)) << c.what;

        // Walking back, the second segment's start takes the first's end.
        resetDrawingRows();
        qmtest::layOutline();
        twoPolylines(c.secondFirst);
        curRow = 10;
        findFigureAtRow();
        EXPECT_EQ(curRow, 10) << c.what;
        EXPECT_EQ(figStart, c.joins ? 7 : 10) << c.what;
        EXPECT_EQ(figEnd, 12) << c.what;
        EXPECT_TRUE(sameRow(drawingRows[11], c.joins ? Row{50, 50} : c.secondFirst)) << c.what;
        EXPECT_TRUE(sameRow(drawingRows[9], {50, 50})) << c.what;
    }
}

// A segment whose first and last points are one point (a three-point arc so is a whole circle)
// keeps them one point: where it meets a segment within the join distance, the other one gives
// way, whichever way the walk goes; where both are closed on themselves, the later one moves
// both its ends.
TEST_F(Finders, ASegmentClosedOnItselfKeepsItsEndsOnePoint) {
    // The two points differ by 0.0005 in x, well within the join distance but unequal to sameRow,
    // so the expected rows tell exactly which point gave way.
    const Row c{30.0005f, 60}, d{30, 60};
    struct Case {
        const char* what;
        std::vector<Row> rows, joined; // from row 7
    };
    const Case cases[] = {
        {"a circle, then a line from its start", {{-3, 3}, c, {50, 60}, c, {-2, 2}, d, {10, 60}},
         {{-3, 3}, c, {50, 60}, c, {-2, 2}, c, {10, 60}}},
        {"a line, then a circle from its end", {{-2, 2}, {10, 60}, d, {-3, 3}, c, {50, 60}, c},
         {{-2, 2}, {10, 60}, c, {-3, 3}, c, {50, 60}, c}},
        {"a circle, then another from its start", {{-3, 3}, c, {50, 60}, c, {-3, 3}, d, {10, 60}, d},
         {{-3, 3}, c, {50, 60}, c, {-3, 3}, c, {10, 60}, c}},
    };
    for (const Case& k : cases)
        for (const int32_t from : {7, 8 + static_cast<int32_t>(k.rows[0].y)}) { // each segment's marker
            resetDrawingRows();
            qmtest::layOutline();
            std::copy(k.rows.begin(), k.rows.end(), drawingRows.begin() + 7);
            recountUsedRows();
            curRow = from;
            if (from == 7)
                findFigureFromStart();
            else
                findFigureAtRow();
            const std::string what = std::string(k.what) + (from == 7 ? ", walking forward" : ", walking back");
            EXPECT_EQ(figStart, 7) << what;
            EXPECT_EQ(figEnd, 7 + static_cast<int32_t>(k.rows.size()) - 1) << what;
            // Each row is compared, not just the joint, because moving one end of a circle without
            // the other would open it.
            for (size_t i = 0; i < k.joined.size(); ++i)
                EXPECT_TRUE(sameRow(drawingRows[7 + i], k.joined[i]))
                    << what << " row " << 7 + i << ": (" << drawingRows[7 + i].x << ", " << drawingRows[7 + i].y << ")";
        }
}

TEST_F(Finders, FreeRowsDoNotBreakAChainButABlockDoes) {
    // The second segment now starts at row 14, and the gap of four zero rows is skipped in both
    // directions.
    twoPolylines({50, 50}, 14); // rows 10..13 free
    curRow = 7;
    findFigureFromStart();
    EXPECT_EQ(figStart, 7);
    EXPECT_EQ(figEnd, 16);
    curRow = 14;
    findFigureAtRow();
    EXPECT_EQ(figStart, 7);
    EXPECT_EQ(figEnd, 16);

    // A figure box record between them ends the figure, whatever its coordinates.
    putRows(10, {{-30, 4}, {50, 50}, {50, 50}, {1, -1}, {1, 2}});
    curRow = 7;
    findFigureFromStart();
    EXPECT_EQ(figStart, 7);
    EXPECT_EQ(figEnd, 9);
    curRow = 15;
    // The record covered row 14, where the second segment's marker stood, so that segment is laid
    // again in rows 15..17. The marker -30 in row 10 remains and stops the walk back, although the
    // points in rows 9 and 16 are equal.
    drawingRows[15] = {-2, 2};
    drawingRows[14] = {};
    putRows(16, {{50, 50}, {90, 10}});
    findFigureAtRow();
    EXPECT_EQ(figStart, 15);
    EXPECT_EQ(figEnd, 17);
}

TEST_F(Finders, BlocksAreFiguresOfTheirOwn) {
    putRows(7, {{-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {-30, 4}, {1, 1}, {2, 2}, {1, -1}, {1, 3}});
    recountUsedRows();
    struct Case { int32_t row; bool atRow; int32_t start, end; };
    // For the text block in rows 7..12 the two functions differ: findFigureAtRow ends at the
    // fourth corner, row 11, and findFigureFromStart includes the data row 12. For the box record
    // both give figStart 0, which marks it as no figure, with its last row 17 as the end.
    const Case cases[] = {
        {7, true, 7, 11}, {7, false, 7, 12},   // text block
        {13, true, 0, 17}, {13, false, 0, 17}, // figure box record
    };
    for (const Case& c : cases) {
        curRow = c.row;
        c.atRow ? findFigureAtRow() : findFigureFromStart();
        EXPECT_EQ(figStart, c.start) << c.row << c.atRow;
        EXPECT_EQ(figEnd, c.end) << c.row << c.atRow;
        EXPECT_EQ(curRow, c.row);
    }
    figStart = 7;
    figEnd = 11;
    // The first and last corners, (1, 1) in row 8 and (1, 2) in row 11, are unequal, so a text
    // block counts as closed without comparing its ends.
    EXPECT_TRUE(isFigureClosed());
}

TEST_F(Finders, ClosedMeansExactlyEqualEnds) {
    putRows(7, {{-2, 3}, {10, 10}, {20, 10}, {10, 10}});
    figStart = 7;
    figEnd = 10;
    EXPECT_TRUE(isFigureClosed());
    // A gap of 0.001 would be joined between two segments, but the closed test has no tolerance.
    drawingRows[10] = {10.001f, 10};
    EXPECT_FALSE(isFigureClosed());
    drawingRows[10] = {10, 10.001f};
    EXPECT_FALSE(isFigureClosed());
}

TEST_F(Finders, OverlayFiguresJoinLikeDrawingFigures) {
    // Row 4 is free and the markers differ in type, -2 and -1; neither keeps the segments from
    // joining.
    putRows(overlayRows, 1, {{-2, 2}, {10, 10}, {50, 50}, {0, 0}, {-1, 2}, {50.02f, 50}, {90, 10}});
    recountOverlayRows();
    EXPECT_EQ(overlayEnd, 12);
    overlayRow = 1;
    findOverlayFigureFromStart();
    EXPECT_EQ(figStart, 1);
    EXPECT_EQ(figEnd, 7);
    EXPECT_TRUE(sameRow(overlayRows[3], {50.02f, 50}));
    // The forward walk moved this point, so it is put back; otherwise the ends would already be
    // equal and the walk back would have nothing to snap.
    overlayRows[3] = {50, 50};
    overlayRow = 5;
    findOverlayFigureAtRow();
    EXPECT_EQ(overlayRow, 5);
    EXPECT_EQ(figStart, 1);
    EXPECT_EQ(figEnd, 7);
    EXPECT_TRUE(sameRow(overlayRows[6], {50, 50}));
}

TEST_F(Finders, ScansNeverReadPastTheTables) {
    // A segment near the end whose count reaches past the table.
    drawingRows[MAXPUNT - 10] = {-2, 100};
    // The walk back from this segment meets the marker at MAXPUNT - 10, whose 100 points would run
    // far past the table. It must raise error 9 instead of reading them.
    putRows(MAXPUNT - 5, {{-2, 2}, {1, 1}, {2, 2}});
    curRow = MAXPUNT - 5;
    EXPECT_EQ(errorNumberOf([] { findFigureAtRow(); }), 9);
    // An overlay whose used end lies past its last row, with no marker left to find.
    overlayEnd = overlayCapacity + 5;
    searchFrom = overlayCapacity - 3;
    EXPECT_EQ(errorNumberOf([] { findNextOverlayMarker(); }), 9);
    // A marker in the very last overlay row is found before the scan runs off the end, so the same
    // overlayEnd no longer leads to an error.
    overlayRows[overlayCapacity - 1] = {-2, 2};
    findNextOverlayMarker();
    EXPECT_EQ(searchFrom, overlayCapacity - 1);
    searchBackFrom = MAXPUNT + 1;
    EXPECT_EQ(errorNumberOf([] { findPreviousMarker(); }), 9);
}

} // namespace
