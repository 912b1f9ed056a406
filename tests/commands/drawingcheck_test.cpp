/*
 * Feeds small hand-made row tables to the drawing check and compares what it tells the user with
 * the first faulty row. The tables start at row 7, where a marker row holds a negative kind and
 * the number of rows that follow it, and the used rows are recounted once a table is in place. The
 * check's argument goes both ways: it brings in the row reported last time and takes back the row
 * reported now, so a repeated call gets past a marker already named.
 */
#include "commands/drawingcheck.h"

#include "commands/debugbox.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"

#include <string>
#include <vector>

namespace {

using store::Row;
using Rows = std::vector<Row>;

class DrawingCheck : public qmtest::QmTest {};

TEST_F(DrawingCheck, ReportsTheFirstRowThatBreaksTheFormat) {
    const Row line{-2, 2}, a{1, 1}, b{2, 2};
    struct Case {
        const char* what;
        Rows rows; // from row 7
        int32_t lastReported;
        std::string message; // "" when the drawing is in good order
        int32_t reported;    // the row the check names
    };
    // Row numbers follow from the counts: in the good table {-20, 5} stands in row 10 and claims
    // rows 11 to 15, four points and an index row, so the next marker is row 16.
    const Case cases[] = {
        {"good order: lines, a text block, a box record with -1, a count of 0",
         {line, a, b, {-20, 5}, a, b, b, a, {1, 1}, {-30, 4}, a, b, {1, -1}, {1, 2}, line, a, b, {-2, 0}},
         0, "", 0},
        {"a marker of one point", {{-2, 1}, a, line, a, b}, 0, "error in  7eind% =  1", 7},
        {"the same marker reported before", {{-2, 1}, {5, 0}}, 7, "error in  8in fily1 = 0  0 ", 8},
        {"a zero inside a line", {line, {5, 0}, b}, 0, "error in  8in fily1 = 0  0 ", 8},
        {"a negative point inside a line", {line, {-1, 3}, b}, 0, "error in  8in fily1 = <0  <0 ", 8},
        {"a text block's index row of zeros", {{-20, 5}, a, b, b, a, {0, 0}}, 0, "error in  12in fily1 = 0  0 ", 12},
        {"a stray point row", {line, a, b, {3, 3}}, 0, "error in  10in fily1 = <>0  <>0 ", 10},
        // A count the table cannot hold is the fault, not a reason to read past its end.
        {"a count past the table's end", {{-2, 200000}, a, b}, 0, "error in  7eind% =  200000", 7},
        {"a negative count", {{-2, -3}, a, b}, 0, "error in  7eind% = -3", 7},
    };
    for (const Case& k : cases) {
        qmtest::resetAllModules();
        qmtest::layOutline();
        for (size_t i = 0; i < k.rows.size(); ++i) store::drawingRows.at(7 + i) = k.rows[i];
        store::recountUsedRows();
        // A copy, because the check writes the row it names into its argument while the case keeps
        // the value passed in.
        int32_t lastReported = k.lastReported;
        pointedit::checkDrawing(lastReported);
        EXPECT_EQ(commands::commandTexts.at(0), "CHECKING for error in drawing") << k.what;
        EXPECT_EQ(commands::statusBarRefreshes, 1) << k.what;
        // A drawing in good order leaves the argument as it came in, here 0.
        if (k.message.empty()) {
            EXPECT_TRUE(platform::shownMessages.empty()) << k.what;
            EXPECT_FALSE(commands::debugboxVisible) << k.what;
            EXPECT_EQ(lastReported, k.lastReported) << k.what;
            continue;
        }
        ASSERT_EQ(platform::shownMessages.size(), 1u) << k.what;
        EXPECT_EQ(platform::shownMessages[0].text, k.message) << k.what;
        EXPECT_EQ(platform::shownMessages[0].buttons, platform::buttonsOk) << k.what;
        EXPECT_TRUE(commands::debugboxVisible) << k.what;
        EXPECT_EQ(lastReported, k.reported) << k.what;
    }
}

TEST_F(DrawingCheck, ASecondCallWithTheSameRowLooksPastTheMarkerItReported) {
    qmtest::layOutline();
    qmtest::putRows(7, {{-2, 1}, {5, 0}});
    store::recountUsedRows();
    int32_t lastReported = 0;
    const double start = platform::monotonicSeconds();
    pointedit::checkDrawing(lastReported);
    EXPECT_GE(platform::monotonicSeconds() - start, 0.4);
    // The argument still holds 7 from the first call, so the marker is passed over and the zero in
    // row 8 is named.
    pointedit::checkDrawing(lastReported);
    ASSERT_EQ(platform::shownMessages.size(), 2u);
    EXPECT_EQ(platform::shownMessages[0].text, "error in  7eind% =  1");
    EXPECT_EQ(platform::shownMessages[1].text, "error in  8in fily1 = 0  0 ");
    EXPECT_EQ(lastReported, 8);
}

} // namespace
