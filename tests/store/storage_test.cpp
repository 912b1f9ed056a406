#include "shared/messages.h"
#include "pointedit/storagemanagement.h"
#include "render/statusbar.h"
#include "shared/selection.h"
#include "platform/dialogs.h"
#include "pointedit/figurechaining.h"
#include "render/bitmapoverlay.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "render/figureboxrefresh.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "store/workarea.h"
#include "support/testenv.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace store;
using qmtest::putRows;
using qmtest::sameRow;
using Rows = std::vector<Row>;
using Texts = std::vector<std::string>;

class Storage : public qmtest::QmTest {
protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        startup::languageTexts.assign(881, std::string());
        for (int n : {95, 96, 97, 99, 104, 105, 108, 130, 131, 600, 601, 602}) startup::languageTexts[static_cast<size_t>(n)] = "T" + std::to_string(n);
        qmtest::layOutline();
    }
    // A smaller table, so capacity margins are reached with few rows.
    static void useCapacity(int32_t rows) {
        MAXPUNT = rows;
        createRowTables();
        qmtest::layOutline();
    }
    static void put(int32_t first, const Rows& rows) {
        for (const Row& r : rows) drawingRows.at(static_cast<size_t>(first++)) = r;
    }
    // Two-point polylines filling rows from..to (to - from + 1 a multiple of 3), each point
    // telling its row.
    static void fillPolylines(int32_t from, int32_t to) {
        for (int32_t r = from; r + 2 <= to; r += 3)
            put(r, {{-2, 2}, {float(r + 1), 1}, {float(r + 2), 2}});
    }
    static void expectRows(int32_t first, const Rows& expected, const std::string& what = "") {
        for (size_t i = 0; i < expected.size(); ++i) {
            const Row& got = drawingRows.at(first + i);
            EXPECT_TRUE(sameRow(got, expected[i]))
                << what << " row " << first + i << ": (" << got.x << ", " << got.y << ") expected (" << expected[i].x
                << ", " << expected[i].y << ")";
        }
    }
    static void expectFree(int32_t from, int32_t to, const std::string& what = "") {
        for (int32_t r = from; r <= to; ++r) EXPECT_TRUE(sameRow(drawingRows.at(r), {0, 0})) << what << " row " << r;
    }
};

// ---- manageStorage

TEST_F(Storage, TheBlankedRowThatReachesTheThresholdCompacts) {
    put(7, {{-2, 2}, {1, 1}, {2, 2}});
    MINDERPUNT = -149;
    manageStorage(-1);
    // The figures are chained quietly: the open polyline stays as it is, with a timed note.
    EXPECT_EQ(commands::commandTexts,
              (Texts{"T95", "T96", "T97", "T600 7", "T601      7", "T601      7", "", " ", ""}));
    EXPECT_EQ(MINDERPUNT, 0);
    expectRows(7, {{-2, 2}, {1, 1}, {2, 2}});
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "T602");
    EXPECT_EQ(startup::userMessageCalls[0].mode, 0);
    EXPECT_EQ(updateFigureBoxesCalls, (std::vector<int32_t>{1}));
    EXPECT_EQ(commands::statusBarRefreshes, 2); // after the chaining and after the compaction
    EXPECT_EQ(curRow, 0);
    EXPECT_EQ(MAXPOINTER, 14);
}

TEST_F(Storage, BlankedRowsBelowTheThresholdOnlyAddUp) {
    put(7, {{-2, 2}, {1, 1}, {2, 2}});
    MINDERPUNT = -148;
    manageStorage(-1);
    EXPECT_EQ(commands::commandTexts, (Texts{"T95"}));
    EXPECT_EQ(MINDERPUNT, -149);
    EXPECT_TRUE(startup::userMessageCalls.empty()); // nothing was chained
}

TEST_F(Storage, AnEmptyDrawingIsLeftAloneUnlessABitmapIsLoaded) {
    for (bool bitmap : {false, true}) {
        qmtest::resetAllModules();
        startup::languageTexts.assign(881, std::string());
        qmtest::layOutline();
        render::bitmapPath = bitmap ? "scan.bmp" : "";
        MINDERPUNT = -300;
        manageStorage(0);
        EXPECT_EQ(MINDERPUNT, bitmap ? 0 : -300) << bitmap;
        EXPECT_EQ(commands::commandTexts.size(), bitmap ? 6u : 0u) << bitmap;
    }
}

TEST_F(Storage, Code999RecountsFitsAndForcesTheCompaction) {
    // The used end is stale: only a recount lets the squeeze reach the gap at rows 40..45.
    fillPolylines(7, 39);
    put(46, {{-2, 2}, {5, 5}, {6, 6}});
    MAXPOINTER = 13;
    MAXZOEK = 163;
    overlayRows[3] = {4, 4};
    manageStorage(999);
    EXPECT_EQ(recomputeWorkAreaSizeCalls, 1);
    EXPECT_EQ(overlayEnd, 8);
    // The tight fit measures the drawing and the overlay, then moves the drawing.
    const Texts storageSteps{"T95", "T104", "T104", "T104   10- 203", "T105", "T130", "T131", "T108", "T96", "T97"};
    const Texts& shown = commands::commandTexts;
    ASSERT_GT(shown.size(), storageSteps.size() + 2);
    EXPECT_EQ(Texts(shown.begin(), shown.begin() + storageSteps.size()), storageSteps);
    EXPECT_EQ(Texts(shown.end() - 2, shown.end()), (Texts{" ", ""})); // the chaining's progress between
    // The drawing spans x 5..39 and y 1..6: it moves by (-3, +1) so that its lower left lies
    // at the margin of 2 units, and the plate is its size plus the margin all round.
    expectRows(40, {{-2, 2}, {2, 6}, {3, 7}});
    expectRows(7, {{-2, 2}, {5, 2}, {6, 3}});
    EXPECT_EQ(workAreaLength, 34.0f + 4.0f - 0.1f);
    EXPECT_EQ(workAreaWidth, 5.0f + 4.0f - 0.1f);
    expectFree(43, 48);
    EXPECT_EQ(MAXPOINTER, 47);
    EXPECT_EQ(MINDERPUNT, 0);
}

TEST_F(Storage, Code995OnlyFitsTheWorkArea) {
    put(7, {{-2, 2}, {1, 1}, {2, 2}});
    MINDERPUNT = -400;
    manageStorage(995);
    EXPECT_EQ(recomputeWorkAreaSizeCalls, 1);
    EXPECT_EQ(MINDERPUNT, -400);
    EXPECT_EQ(commands::commandTexts, (Texts{"T95", "T104", "T104", "T104   10- 164", "T130", "T108"}));
    expectRows(7, {{-2, 2}, {2, 2}, {3, 3}});
    EXPECT_EQ(workAreaLength, 1.0f + 4.0f - 0.1f);
}

TEST_F(Storage, SmallPositiveCodesOpenRowsAfterTheCursor) {
    fillPolylines(7, 30);
    curRow = 19;
    manageStorage(3);
    EXPECT_EQ(curRow, 19);
    expectFree(20, 22);
    expectRows(23, {{20, 1}, {21, 2}, {-2, 2}}); // rows 20..22 moved up by 3
}

// ---- The compaction, case by case: rows from row 7 before, after, and the beeps.

struct CompactionCase {
    const char* what;
    Rows before;
    Rows after; // rows from 7 on; every further row up to 7 + before.size() + 5 is free
    int beeps;
};

TEST_F(Storage, CompactionSqueezesAndRepairs) {
    const Row seg{-2, 2}, a{1, 1}, b{2, 2}, c{3, 3}, d{4, 4};
    const CompactionCase cases[] = {
        {"free rows between segments", {seg, a, b, {}, {}, {}, seg, c, d}, {seg, a, b, seg, c, d}, 0},
        {"a row (0, 3) counts as free", {seg, a, b, {0, 3}, seg, c, d}, {seg, a, b, seg, c, d}, 0},
        // The chaining after the repair moves each open line onto the free rows before it.
        {"repeated polyline points", {{-2, 4}, a, a, b, b, seg, c, d}, {seg, a, b, seg, c, d}, 0},
        {"a polyline of two equal points goes", {seg, a, a, seg, c, d}, {seg, c, d}, 0},
        {"a smooth curve keeps its repeats", {{-1, 3}, a, a, b}, {{-1, 3}, a, a, b}, 0},
        {"marker with a broken code", {{-2.5f, 3}, a, b, c, seg, c, d}, {seg, c, d}, 3},
        {"marker counting one point", {{-2, 1}, a, seg, c, d}, {seg, c, d}, 3},
        {"point row after a segment's last point", {seg, a, b, c, seg, c, d}, {seg, a, b, seg, c, d}, 0},
        // A segment count above 301 and a block count that is not its layout are damaged; the
        // removal stops at the next whole marker, so the blocks after them survive.
        {"segment count above 301",
         {{-2, 400}, a, b, {-20, 5}, a, b, c, d, {1, 1}},
         {{}, {}, {}, {-20, 5}, a, b, c, d, {1, 1}},
         3},
        {"text block count that is not its layout",
         {{-20, 3}, a, b, c, d, {1, 1}, {-30, 4}, a, b, {1, 255}, {1, 3}, seg, c, d},
         // Chaining leaves the open figure as it is: its record stays, refreshed (its figure's
         // box and length, and no fill, as an open figure has none to keep), and the rows the
         // repair freed stay free until the next compaction.
         {{}, {}, {}, {}, {}, {}, {-30, 4}, c, d, {1, -1}, {1, 2}, seg, c, d},
         3},
        // Blocks move whole by their marker: a box record's attribute A of 0 and a text's corner
        // on x = 0 are no free rows. (The record's figure is closed, so the chaining keeps it.)
        {"box record with attribute A 0",
         {seg, a, b, {}, {}, {-30, 4}, c, d, {0, -1}, {1, 3}, {-2, 3}, c, d, c},
         {seg, a, b, {-30, 4}, c, d, {0, -1}, {1, 3}, {-2, 3}, c, d, c},
         0},
        {"text block with a corner on x = 0",
         {seg, a, b, {}, {-20, 5}, {0, 1}, b, {2, 2}, {0, 2}, {1, 1}, seg, c, d},
         {seg, a, b, {-20, 5}, {0, 1}, b, {2, 2}, {0, 2}, {1, 1}, seg, c, d},
         0},
        // A stray row equal to a polyline's last point is no repeat of it.
        {"stray row equal to the last point", {seg, a, b, b, seg, c, d}, {seg, a, b, seg, c, d}, 0},
    };
    for (const CompactionCase& k : cases) {
        qmtest::resetAllModules();
        startup::languageTexts.assign(881, std::string());
        qmtest::layOutline();
        put(7, k.before);
        recountUsedRows();
        MINDERPUNT = -200;
        compactAndRepairDrawing(0);
        expectRows(7, k.after, k.what);
        expectFree(7 + static_cast<int32_t>(k.after.size()), 7 + static_cast<int32_t>(k.before.size()) + 5, k.what);
        EXPECT_EQ(platform::beepCount, k.beeps) << k.what;
        // The chaining's note on the figures that stay open; the boxes' refresh comes last.
        const bool hasLine = std::any_of(k.after.begin(), k.after.end(), [](const Row& r) { return r.x == -2 || r.x == -1; });
        EXPECT_EQ(startup::userMessageCalls.size(), hasLine ? 1u : 0u) << k.what;
        ASSERT_FALSE(updateFigureBoxesCalls.empty()) << k.what;
        EXPECT_EQ(updateFigureBoxesCalls.back(), 1) << k.what;
    }
}

TEST_F(Storage, AMarkerWhoseRowsPassTheTableEndIsDamaged) {
    useCapacity(30);
    fillPolylines(7, 27);
    put(28, {{-2, 5}, {1, 1}, {2, 2}}); // claims rows up to 33 of a table ending at 30
    recountUsedRows();
    MINDERPUNT = -200;
    compactAndRepairDrawing(0);
    expectRows(25, {{-2, 2}, {26, 1}, {27, 2}});
    expectFree(28, 30);
}

TEST_F(Storage, ACompactedDrawingNearCapacityWarns) {
    useCapacity(1000);
    fillPolylines(7, 849);
    recountUsedRows();
    MINDERPUNT = -200;
    compactAndRepairDrawing(0);
    EXPECT_EQ(MAXPOINTER, 854);
    ASSERT_FALSE(startup::pointLimitWarnings.empty());
    const startup::PointLimitWarning& w = startup::pointLimitWarnings.back();
    EXPECT_EQ(w.kind, 11);
    EXPECT_EQ(w.context, 7);
    EXPECT_EQ(w.count, 550);
}

// ---- Opening and closing gaps

TEST_F(Storage, OpeningCountsFreeRowsAtTheCursorTowardTheGap) {
    fillPolylines(7, 18);
    drawingRows[19] = {7, 7}; // row 20 is free, as the editor left it
    fillPolylines(21, 32);
    recountUsedRows();
    pointedit::joinLineRow = 24; // in the moved rows
    pointedit::lastLineRow = 19; // below them
    curRow = 20;
    ASSERT_TRUE(openOrCloseGap(3));
    // Rows 21..32 move up by 2 into the free rows after them; rows 20..22 are free.
    EXPECT_EQ(curRow, 20);
    expectFree(20, 22);
    expectRows(23, {{-2, 2}, {22, 1}, {23, 2}, {-2, 2}});
    expectRows(32, {{-2, 2}, {31, 1}, {32, 2}});
    EXPECT_EQ(pointedit::joinLineRow, 26);
    EXPECT_EQ(pointedit::lastLineRow, 19);
    EXPECT_EQ(commands::commandTexts, (Texts{"T99", "T99 2"}));
    EXPECT_TRUE(startup::pointLimitWarnings.empty());
}

TEST_F(Storage, OpeningWhereTheRowsAreFreeMovesNothing) {
    fillPolylines(7, 18);
    put(23, {{-2, 2}, {1, 1}, {2, 2}});
    recountUsedRows();
    const Rows before(drawingRows.begin(), drawingRows.begin() + 40);
    curRow = 20;
    ASSERT_TRUE(openOrCloseGap(3));
    EXPECT_EQ(curRow, 20);
    expectRows(0, before);
    EXPECT_EQ(commands::commandTexts, (Texts{"T99"}));
}

TEST_F(Storage, ClosingTakesRowsOutOfASegment) {
    put(9, {{-2, 7}});
    for (int32_t r = 10; r <= 16; ++r) drawingRows[r] = {float(r), 1};
    put(17, {{-2, 2}, {1, 1}, {2, 2}});
    recountUsedRows();
    curRow = 12;
    openOrCloseGap(-2);
    expectRows(9, {{-2, 7}, {10, 1}, {11, 1}, {14, 1}, {15, 1}, {16, 1}, {0, 0}, {0, 0}, {-2, 2}});
    EXPECT_EQ(curRow, 12);
}

TEST_F(Storage, AGapLargerThanTheSearchWindowSearchesOn) {
    // 300 rows need a run of 301 free rows, which lies past the scan end of MAXPOINTER + 150.
    fillPolylines(7, 99);
    recountUsedRows();
    ASSERT_EQ(MAXZOEK, 254);
    curRow = 19;
    ASSERT_TRUE(openOrCloseGap(300));
    expectFree(19, 318);
    expectRows(319, {{-2, 2}, {20, 1}, {21, 2}});
    expectRows(398, {{98, 1}, {99, 2}});
    EXPECT_EQ(MAXPOINTER, 619); // the end of the run it found
    EXPECT_EQ(MAXZOEK, 769);
}

struct GapNearCapacityCase {
    const char* what;
    int32_t lastUsed; // rows 7..lastUsed hold polylines
    int16_t count;
    bool opened;
    bool warned;
};

TEST_F(Storage, AGapNearCapacityWarnsOrIsRefused) {
    const GapNearCapacityCase cases[] = {
        {"well within", 501, 3, true, false},
        {"run ends beyond MAXPUNT - 200: opened, warned", 798, 3, true, true},
        {"no run before the table's end: refused", 993, 20, false, true},
        {"no run before the margin: refused", 501, 400, false, true},
    };
    for (const GapNearCapacityCase& k : cases) {
        qmtest::resetAllModules();
        startup::languageTexts.assign(881, std::string());
        useCapacity(1000);
        fillPolylines(7, k.lastUsed);
        recountUsedRows();
        startup::pointLimitWarnings.clear();
        const Rows before(drawingRows.begin(), drawingRows.end());
        curRow = 10;
        EXPECT_EQ(openOrCloseGap(k.count), k.opened) << k.what;
        EXPECT_EQ(curRow, 10) << k.what;
        if (k.opened) {
            expectFree(10, 10 + k.count - 1, k.what);
            expectRows(10 + k.count, {before[10], before[11], before[12]}, k.what);
        } else {
            expectRows(0, before, k.what);
        }
        EXPECT_EQ(startup::pointLimitWarnings.size(), k.warned ? 1u : 0u) << k.what;
        if (k.warned) {
            EXPECT_EQ(startup::pointLimitWarnings.back().kind, 11) << k.what;
            EXPECT_EQ(startup::pointLimitWarnings.back().context, 6) << k.what;
            EXPECT_EQ(startup::pointLimitWarnings.back().count, 800) << k.what;
        }
    }
}

// ---- Inserting and deleting rows

TEST_F(Storage, InsertingRowsMovesTheRowsAndTheSelectionAboveThem) {
    fillPolylines(7, 39);
    const Rows before(drawingRows.begin(), drawingRows.begin() + 60);
    edit::selektet = 1;
    edit::aantalfiguren = 2;
    edit::selectionList[0] = {20, 30};
    edit::selectionList[1] = {8, 12};
    curRow = 20;
    ASSERT_TRUE(insertRows(5));
    expectFree(20, 24);
    expectRows(25, {{20, 1}, {21, 2}, {-2, 2}});
    expectRows(42, {{-2, 2}, {38, 1}, {39, 2}});
    EXPECT_EQ(MAXPOINTER, 49);
    EXPECT_EQ(edit::selectionList[0].startRow, 25);
    EXPECT_EQ(edit::selectionList[0].endRow, 35);
    EXPECT_EQ(edit::selectionList[1].startRow, 8);
    EXPECT_EQ(edit::selectionList[1].endRow, 12);

    deleteRows(5); // takes them back out
    expectRows(0, before);
    EXPECT_EQ(edit::selectionList[0].startRow, 20);
    EXPECT_EQ(edit::selectionList[0].endRow, 30);
}

TEST_F(Storage, DeletingRowsMovesTheSelectionAboveThem) {
    fillPolylines(7, 39);
    edit::selektet = 1;
    edit::aantalfiguren = 2;
    edit::selectionList[0] = {25, 36};
    edit::selectionList[1] = {8, 12};
    curRow = 19;
    deleteRows(6);
    expectRows(19, {{-2, 2}, {26, 1}, {27, 2}});
    expectRows(31, {{-2, 2}, {38, 1}, {39, 2}});
    expectFree(34, 45);
    EXPECT_EQ(MAXPOINTER, 38);
    EXPECT_EQ(edit::selectionList[0].startRow, 19);
    EXPECT_EQ(edit::selectionList[0].endRow, 30);
    EXPECT_EQ(edit::selectionList[1].startRow, 8);
}

TEST_F(Storage, InsertingRowsPastCapacityIsRefused) {
    useCapacity(1000);
    fillPolylines(7, 588); // last used row 588, MAXPOINTER 593
    const Rows before(drawingRows.begin(), drawingRows.end());
    curRow = 10;
    EXPECT_FALSE(insertRows(8)); // 601 > MAXPUNT - 400
    expectRows(0, before);
    ASSERT_EQ(startup::pointLimitWarnings.size(), 1u);
    EXPECT_EQ(startup::pointLimitWarnings[0].count, 600);
    EXPECT_EQ(platform::beepCount, 2); // the refusal's own and the warning's
    EXPECT_TRUE(insertRows(7));
    expectRows(17, {before[10], before[11]});
}

} // namespace
