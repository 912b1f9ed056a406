#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <limits>
#include <string>

namespace {

using qmtest::putRows;
using qmtest::sameRow;
using store::Row;

class TextLineCompaction : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        qmtest::layOutline();
        store::recountUsedRows();
    }
    static void useSlots(int32_t capacity, int32_t used) {
        text::textLineCapacity = static_cast<int16_t>(capacity);
        text::textLines.assign(static_cast<size_t>(capacity) + 1, text::TextLineRecord{});
        for (int32_t t = 1; t <= used; ++t)
            text::textLines[static_cast<size_t>(t)].text = "t" + std::to_string(t);
    }
    static int16_t compact() {
        int16_t count = -5;
        text::compactTextLines(count);
        return count;
    }
};

TEST_F(TextLineCompaction, CountAndCapacity) {
    struct Case {
        int32_t capacity, used;
        int16_t count, newCapacity;
    };
    const Case cases[] = {
        {10, 0, 0, 10}, {40, 23, 23, 30}, {10, 10, 10, 10}, {5010, 5001, 5001, 5001}, {23, 23, 23, 30}};
    for (const Case& c : cases) {
        useSlots(c.capacity, c.used);
        EXPECT_EQ(compact(), c.count) << c.used;
        EXPECT_EQ(text::textLineCapacity, c.newCapacity) << c.used;
        EXPECT_EQ(text::textLines.size(), static_cast<size_t>(c.newCapacity) + 1) << c.used;
        if (c.used > 0) {
            EXPECT_EQ(text::textLines[static_cast<size_t>(c.used)].text, "t" + std::to_string(c.used));
        }
    }
}

TEST_F(TextLineCompaction, ARecordMovesIntoTheFirstFreeSlotAndItsBlockFollows) {
    // A polyline the search jumps over, then the block naming record 3 in the overlay.
    putRows(7, {{-2, 2}, {1, 1}, {2, 2}});
    store::recountUsedRows();
    putRows(store::overlayRows, 1,
            {{-2, 2}, {1, 1}, {2, 2}, {-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {3, 3}});
    store::recountOverlayRows();
    text::textLines[3].text = "moved";
    EXPECT_EQ(compact(), 1);
    EXPECT_EQ(text::textLines[1].text, "moved");
    EXPECT_EQ(text::textLines[3].text, "");
    EXPECT_TRUE(sameRow(store::overlayRows[9], Row{1, 1}));
    EXPECT_EQ(text::textLineCapacity, 10);
}

TEST_F(TextLineCompaction, ARecordWithoutABlockIsDroppedOnlyBehindAHole) {
    text::textLines[1].text = "kept without a block";
    text::textLines[5].text = "dropped";
    putRows(7, {{-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {6, 6}});
    text::textLines[6].text = "named";
    store::recountUsedRows();
    EXPECT_EQ(compact(), 2);
    EXPECT_EQ(text::textLines[1].text, "kept without a block");
    EXPECT_EQ(text::textLines[2].text, "named");
    EXPECT_EQ(text::textLines[5].text, "");
    EXPECT_EQ(text::textLines[6].text, "");
    EXPECT_TRUE(sameRow(store::drawingRows[12], Row{2, 2}));
}

TEST_F(TextLineCompaction, FindingABlockSetsTheCursorOrGivesMinusOne) {
    putRows(7, {{-2, 2}, {1, 1}, {2, 2}, {-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {4, 4}});
    store::recountUsedRows();
    int16_t index = 4;
    text::findTextFigure(index);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(store::curRow, 10);
    index = 3;
    text::findTextFigure(index);
    EXPECT_EQ(index, -1);
    index = 4;
    text::findTextFigureInOverlay(index);
    EXPECT_EQ(index, -1);
}

TEST_F(TextLineCompaction, AMarkerWithoutRowsDoesNotHoldTheSearch) {
    putRows(7, {{-2, 0}, {-2, -3}, {-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}});
    store::recountUsedRows();
    int16_t index = 1;
    text::findTextFigure(index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(store::curRow, 9);
}

// A damaged index row names no record instead of reaching outside the table.
TEST_F(TextLineCompaction, AnIndexRowNamesTheNearestSlotOrNone) {
    useSlots(20, 0);
    text::textLines.resize(16); // slots 16..20 of the capacity are missing
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float index;
        int slot; // 0: none
    };
    const Case cases[] = {{1.0f, 1},  {2.5f, 2},  {3.5f, 4},  {0.5f, 0},  {0.51f, 1}, {-1.0f, 0},
                          {15.4f, 15}, {15.5f, 0}, {21.0f, 0}, {40000.0f, 0}, {nan, 0},  {inf, 0}};
    for (const Case& c : cases) {
        const text::TextLineRecord* r = text::textLineNamedBy(c.index);
        if (c.slot == 0)
            EXPECT_EQ(r, nullptr) << c.index;
        else
            EXPECT_EQ(r, &text::textLines[static_cast<size_t>(c.slot)]) << c.index;
    }
}

} // namespace

TEST_F(TextLineCompaction, AFullTableGrowsByTenForAFreeSlotAndUndoTakesItBack) {
    useSlots(20, 13);
    text::textLines[4].text.clear();
    EXPECT_EQ(text::findFreeTextLineSlot(), 4);
    EXPECT_EQ(text::textLineCapacity, 20);

    useSlots(10, 10);
    std::string caption = "x";
    store::pushUndoState(caption, 1, 0, 0, 0);
    EXPECT_EQ(text::findFreeTextLineSlot(), 11);
    EXPECT_EQ(text::textLineCapacity, 20);
    ASSERT_EQ(text::textLines.size(), 21u);
    for (int32_t t = 1; t <= 10; ++t) EXPECT_EQ(text::textLines[static_cast<size_t>(t)].text, "t" + std::to_string(t));
    for (int32_t t = 11; t <= 20; ++t) EXPECT_TRUE(text::textLines[static_cast<size_t>(t)].text.empty());
    text::textLines[11].text = "new";
    text::textLines[2].text = "changed";
    store::undo();
    EXPECT_EQ(text::textLineCapacity, 10);
    for (int32_t t = 1; t <= 10; ++t) EXPECT_EQ(text::textLineAt(t).text, "t" + std::to_string(t));
}
