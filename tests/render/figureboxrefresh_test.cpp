// Refreshing figure box records: every record gets its figure's length, an open figure's record
// loses its fill, records before no figure are dropped, and a refreshed box follows its figure.
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "render/figureboxrefresh.h"
#include "store/finders.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"

#include <string>
#include <vector>

namespace {

using namespace store;
using qmtest::putRows;
using qmtest::sameRow;
using Rows = std::vector<Row>;

void expectRows(int32_t first, const Rows& want, const std::string& what = "") {
    for (size_t i = 0; i < want.size(); ++i) {
        const Row& got = drawingRows.at(first + i);
        EXPECT_TRUE(sameRow(got, want[i])) << what << " row " << first + i << ": (" << got.x << ", " << got.y
                                           << ") expected (" << want[i].x << ", " << want[i].y << ")";
    }
}

class FigureBoxRefresh : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        qmtest::layOutline();
    }
};

TEST_F(FigureBoxRefresh, EveryRecordIsFittedToItsFigureOrDropped) {
    struct Case {
        int32_t mode;
        Row r2min, r2max, r3min, r3max, r4min, r4max;
    };
    const Case cases[] = {
        // Mode 0 keeps the boxes as they stand.
        {0, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {9, 9}},
        // Mode 1 measures every figure afresh.
        {1, {10, 10}, {30, 20}, {40, 40}, {50, 50}, {60, 60}, {70, 70}},
    };
    for (const Case& c : cases) {
        qmtest::resetAllModules();
        startup::languageTexts.assign(881, std::string());
        qmtest::layOutline();
        const std::string what = "mode " + std::to_string(c.mode);
        // A record whose next marker is another record.
        putRows(7, {{-30, 4}, {1, 1}, {2, 2}, {1, 255}, {1, 9}});
        // A record before an open polyline.
        putRows(12, {{-30, 4}, {5, 5}, {6, 6}, {3, 777}, {4, 99}, {-2, 3}, {10, 10}, {20, 20}, {30, 10}});
        // A record before a text block, which counts as closed.
        putRows(21, {{-30, 4}, {7, 7}, {8, 8}, {1, 555}, {1, 9}});
        putRows(26, {{-20, 5}, {40, 40}, {50, 40}, {50, 50}, {40, 50}, {1, 1}});
        // A record before a closed figure of two segments.
        putRows(32, {{-30, 4}, {9, 9}, {9, 9}, {1, 444}, {1, 1}, {-2, 2}, {60, 60}, {70, 60}});
        putRows(40, {{-2, 3}, {70, 60}, {70, 70}, {60, 60}});
        // A record with no figure after it.
        putRows(44, {{-30, 4}, {1, 1}, {2, 2}, {1, 3}, {1, 4}});
        recountUsedRows();

        updateFigureBoxes(c.mode);
        expectRows(7, {{}, {}, {}, {}, {}}, what);
        expectRows(12, {{-30, 4}, c.r2min, c.r2max, {3, -1}, {4, 3}, {-2, 3}}, what);
        expectRows(21, {{-30, 4}, c.r3min, c.r3max, {1, 555}, {1, 4}, {-20, 5}}, what);
        expectRows(32, {{-30, 4}, c.r4min, c.r4max, {1, 444}, {1, 6}, {-2, 2}}, what);
        expectRows(44, {{}, {}, {}, {}, {}}, what);
        EXPECT_EQ(updateFigureBoxesCalls, (std::vector<int32_t>{c.mode})) << what;
    }
}

TEST_F(FigureBoxRefresh, AGrownFigureGetsItsNewBoxAndLengthAndKeepsItsFillAndAttributes) {
    putRows(7, {{-30, 4}, {1, 1}, {2, 2}, {7, 4321}, {8, 3}});
    putRows(12, {{-2, 3}, {10, 10}, {20, 20}, {30, 10}});
    // The figure grew by a second segment joined to the first.
    putRows(16, {{-2, 2}, {30, 10}, {50, 70}});
    recountUsedRows();
    curRow = 99;
    curType = -4;
    curCount = 5;
    curPoint = 2;

    updateFigureBoxAtRow(16);
    expectRows(7, {{-30, 4}, {10, 10}, {50, 70}, {7, 4321}, {8, 6}, {-2, 3}});
    EXPECT_EQ(figStart, 12);
    EXPECT_EQ(figEnd, 18);
    EXPECT_EQ(figBoxRow, 7);
    EXPECT_EQ(curRow, 99);
    EXPECT_EQ(curType, -4);
    EXPECT_EQ(curCount, 5);
    EXPECT_EQ(curPoint, 2);
}

TEST_F(FigureBoxRefresh, AFigureWithoutARecordKeepsHavingNone) {
    const Rows rows = {{-2, 3}, {10, 10}, {20, 20}, {30, 10}, {}, {}, {}, {}, {}};
    putRows(7, {{-2, 3}, {10, 10}, {20, 20}, {30, 10}});
    recountUsedRows();
    updateFigureBoxAtRow(7);
    expectRows(7, rows);
    EXPECT_EQ(figBoxRow, -1);
    EXPECT_EQ(MAXPOINTER, 15);
}

} // namespace
