/*
 * Checks how the used ends of the drawing rows and the overlay rows are recounted, when their
 * contents count as a drawing, and how marker rows and row indexes are checked. The tests write
 * rows straight into the shared arrays, sometimes set a wrong end first, then call a recount or
 * drawingHasContent(), which refreshes the ends as well. The results are read back from the shared
 * ends, the recorded point limit warnings and the beep counter.
 */
#include "platform/dialogs.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"

namespace {

using namespace store;
using qmtest::errorNumberOf;
using qmtest::layOutline;
using qmtest::putRows;

using DrawingRows = qmtest::QmTest;

TEST_F(DrawingRows, RecountAndContentFollowTheLastRowWhoseXIsNotZero) {
    struct Case {
        const char* what;
        std::initializer_list<Row> fromRow7;
        int32_t maxPointer;
        bool content;
    };
    // The end lies five rows past the last row whose X is not zero: a marker at row 7 gives 12, a
    // point at row 8 gives 13. Content starts only at row 8, so a lone marker does not count.
    const Case cases[] = {
        {"outline only", {}, 11, false},
        {"lone marker at row 7", {{-2, 2}}, 12, false},
        {"used row 8", {{-2, 2}, {10, 10}}, 13, true},
        {"row (0, 5) is free", {{-2, 2}, {0, 5}}, 12, false},
    };
    for (const Case& c : cases) {
        resetDrawingRows();
        layOutline();
        putRows(7, c.fromRow7);
        // This call must come first: it does the recount whose results the next two checks read.
        EXPECT_EQ(drawingHasContent(), c.content) << c.what;
        EXPECT_EQ(MAXPOINTER, c.maxPointer) << c.what;
        EXPECT_EQ(MAXZOEK, c.maxPointer + 150) << c.what;
    }
    EXPECT_TRUE(startup::pointLimitWarnings.empty());
    EXPECT_EQ(platform::beepCount, 0);
}

TEST_F(DrawingRows, RecountCorrectsAUsedEndThatIsTooSmallOrTooLarge) {
    layOutline();
    for (int32_t r = 7; r <= 800; ++r) drawingRows[r] = {1, 1};
    MAXPOINTER = 11; // the first scan from row 511 finds its top row used and scans again
    recountUsedRows();
    EXPECT_EQ(MAXPOINTER, 805);
    EXPECT_EQ(MAXZOEK, 955);
    // Row 20 is now the last used one, so the stale end 805 has to come down to 25.
    for (int32_t r = 21; r <= 800; ++r) drawingRows[r] = {};
    recountUsedRows();
    EXPECT_EQ(MAXPOINTER, 25);
}

TEST_F(DrawingRows, RowsFilledNearCapacityWarnOnce) {
    for (int32_t r = 1; r <= MAXPUNT - 2; ++r) drawingRows[r] = {1, 1};
    MAXPOINTER = 11; // the scans climb 500 rows at a time and warn only at the true end
    recountUsedRows();
    // Five past the last used row would be MAXPUNT + 3, so both ends are held at MAXPUNT - 1 here.
    EXPECT_EQ(MAXPOINTER, MAXPUNT - 1);
    EXPECT_EQ(MAXZOEK, MAXPUNT - 1);
    ASSERT_EQ(startup::pointLimitWarnings.size(), 1u);
    EXPECT_EQ(startup::pointLimitWarnings[0].kind, 11);
    EXPECT_EQ(startup::pointLimitWarnings[0].context, 1);
    EXPECT_EQ(startup::pointLimitWarnings[0].count, MAXPUNT - 300);
    EXPECT_EQ(platform::beepCount, 2); // the recount's own and the warning's
}

TEST_F(DrawingRows, OverlayEndCountsFromRowOne) {
    EXPECT_FALSE(drawingHasContent());
    EXPECT_EQ(overlayEnd, 0);
    // The overlay has no outline before it: rows 1 to 3 give end 3 + 5 = 8 and are not yet
    // content, while row 4 is.
    putRows(overlayRows, 1, {{-2, 2}, {1, 1}, {2, 2}});
    EXPECT_FALSE(drawingHasContent());
    EXPECT_EQ(overlayEnd, 8);
    putRows(overlayRows, 4, {{-2, 1}});
    EXPECT_TRUE(drawingHasContent());
    EXPECT_EQ(overlayEnd, 9);
}

TEST_F(DrawingRows, OverlayNearCapacityWarnsWithoutABeepOfItsOwn) {
    overlayRows[overlayCapacity - 300] = {5, 5};
    overlayEnd = overlayCapacity - 600; // the scan looks 500 rows above the old end
    recountOverlayRows();
    EXPECT_EQ(overlayEnd, overlayCapacity - 295);
    ASSERT_EQ(startup::pointLimitWarnings.size(), 1u);
    EXPECT_EQ(startup::pointLimitWarnings[0].kind, 12);
    EXPECT_EQ(startup::pointLimitWarnings[0].context, 2);
    EXPECT_EQ(startup::pointLimitWarnings[0].count, overlayCapacity - 400);
    EXPECT_EQ(platform::beepCount, 1); // the warning's only

    // From an empty count the scans climb to the true end before the one warning.
    for (int32_t r = 1; r <= overlayCapacity - 2; ++r) overlayRows[r] = {1, 1};
    overlayEnd = 0;
    recountOverlayRows();
    // Unlike MAXPOINTER, this end is not held below the capacity: the last used row,
    // overlayCapacity - 2, plus five.
    EXPECT_EQ(overlayEnd, overlayCapacity + 3);
    EXPECT_EQ(startup::pointLimitWarnings.size(), 2u);
}

TEST_F(DrawingRows, MarkersAreNegativeWholeNumbers) {
    EXPECT_TRUE(isMarker({-2, 3}));
    EXPECT_TRUE(isMarker({-30, 4}));
    EXPECT_FALSE(isMarker({-2.5f, 3}));
    EXPECT_FALSE(isMarker({0, 3}));
    EXPECT_FALSE(isMarker({2, 3}));
    EXPECT_EQ(markerCode({-20, 5}), -20);
    // The count is the marker's Y less one, so 5 gives 4 and 0 still passes as -1.
    EXPECT_EQ(markerCount({-20, 5}), 4);
    EXPECT_EQ(markerCount({-2, 0}), -1);
    // A count that would hold a walker on its row or send it back is damaged data.
    EXPECT_EQ(errorNumberOf([] { markerCount({-2, -1}); }), 9);
}

TEST_F(DrawingRows, CheckedAccessRaisesErrorNine) {
    EXPECT_EQ(errorNumberOf([] { rowAt(-1); }), 9);
    EXPECT_EQ(errorNumberOf([] { rowAt(MAXPUNT + 1); }), 9);
    EXPECT_EQ(errorNumberOf([] { overlayRowAt(overlayCapacity + 1); }), 9);
    EXPECT_EQ(errorNumberOf([] { checkRowRange(MAXPUNT - 3, MAXPUNT + 2); }), 9);
    // The last index, MAXPUNT, is itself valid and writable; errorNumberOf gives 0 when nothing is
    // raised.
    EXPECT_EQ(errorNumberOf([] { rowAt(MAXPUNT) = {1, 2}; }), 0);
    // A range that ends just before its start is empty and is accepted.
    EXPECT_EQ(errorNumberOf([] { checkRowRange(5, 4); }), 0);
}

} // namespace
