// Reordering the figures for a shorter pen-up travel: the greedy order against a plain
// reference, and the command on a drawing (rows written back, results printed on the canvas).
#include "plot/plotorder.h"
#include "pointedit/storagemanagement.h"
#include "commands/unitchange.h"

#include "shared/selection.h"
#include "platform/canvas.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/storage.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <random>
#include <string>
#include <vector>

namespace {

using plot::OrderPoint;
using store::Row;

// The order as plainly as it can be written: every round scans all figures not yet taken.
std::vector<int32_t> referenceOrder(const std::vector<OrderPoint>& starts, const std::vector<OrderPoint>& ends) {
    std::vector<char> taken(starts.size());
    std::vector<int32_t> order;
    OrderPoint at{};
    for (size_t round = 0; round < starts.size(); ++round) {
        float best = 320000.0f;
        size_t chosen = starts.size();
        for (size_t i = 0; i < starts.size(); ++i) {
            if (taken[i]) continue;
            const float dx = starts[i].x - at.x, dy = starts[i].y - at.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < best) {
                best = d;
                chosen = i;
            }
        }
        taken[chosen] = true;
        order.push_back(static_cast<int32_t>(chosen));
        at = ends[chosen];
    }
    return order;
}

TEST(PlotOrder, TwentyThousandRandomFiguresComeInTheReferenceOrder) {
    std::mt19937 random(7);
    // Whole coordinates on a small plate, so that equal distances occur often.
    std::uniform_int_distribution<int> coordinate(1, 400);
    std::vector<OrderPoint> starts(20000), ends(20000);
    for (size_t i = 0; i < starts.size(); ++i) {
        starts[i] = {static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random))};
        ends[i] = {static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random))};
    }
    double travel = 0;
    EXPECT_EQ(plot::greedyPlotOrder(starts, ends, travel), referenceOrder(starts, ends));
    EXPECT_GT(travel, 0);
}

TEST(PlotOrder, AFigureBeyondTheBoundIsTakenFirstInTheListAndCountsItsDistance) {
    double travel = 0;
    const std::vector<int32_t> order =
        plot::greedyPlotOrder({{400000, 0}, {500000, 0}}, {{400000, 0}, {400000, 10}}, travel);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1}));
    EXPECT_DOUBLE_EQ(travel, 400000.0 + 100000.0); // single-precision distances
}

class OptimisePlotOrder : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        startup::setDisplayUnit("cm.");
        for (int n : {297, 308, 309}) startup::languageTexts[static_cast<size_t>(n)] = "<" + std::to_string(n) + ">";
        store::unitCm = 0.1f;
        store::workAreaLength = 200;
        store::workAreaWidth = 150;
        qmtest::layOutline(200, 150);
        platform::tekening.reset(800, 600);
        render::canvasWidth = 800;
        render::canvasHeight = 600;
        store::recountUsedRows();
    }
    static std::vector<Row> rows(int32_t from, int32_t to) {
        return {store::drawingRows.begin() + from, store::drawingRows.begin() + to + 1};
    }
    static std::vector<std::string> printed() {
        std::vector<std::string> texts;
        for (const auto& p : platform::tekening.printedTexts) texts.push_back(p.text);
        return texts;
    }
};

TEST_F(OptimisePlotOrder, FiguresAreWrittenBackNearestFirstAndOthersKept) {
    const std::vector<Row> b = {{-2, 2}, {150, 10}, {170, 10}};
    const std::vector<Row> boxAndA = {{-2, 2}, {10, 10}, {100, 10}};
    // C starts 50 from A's end, as B does: B comes first in the list and is taken first.
    const std::vector<Row> c = {{-1, 2}, {100, 60}, {120, 60}};
    const std::vector<Row> outside = {{-2, 2}, {900, 900}, {950, 950}};
    int32_t r = 7;
    for (const auto* figure : {&b, &boxAndA, &c, &outside})
        for (const Row& row : *figure) store::drawingRows[static_cast<size_t>(r++)] = row;
    store::recountUsedRows();

    plot::optimisePlotOrder();

    std::vector<Row> expected = boxAndA;
    for (const auto* figure : {&b, &c, &outside}) expected.insert(expected.end(), figure->begin(), figure->end());
    EXPECT_EQ(rows(7, 7 + static_cast<int32_t>(expected.size()) - 1), expected);
    EXPECT_EQ(store::drawingRows[static_cast<size_t>(7 + expected.size())].x, 0);
    // Old: 150.33 + 160 + 50 units, new: 14.14 + 50 + 86.02, in cm.
    EXPECT_EQ(printed(), (std::vector<std::string>{"<297> 36 cm.", "<308> 15 cm.", "<309> 21 cm."}));
    EXPECT_EQ(platform::tekening.printedTexts[0].y, 100);
    EXPECT_GT(platform::tekening.printedTexts[1].y, 100);
    EXPECT_EQ(edit::aantalfiguren, 0);
    EXPECT_EQ(edit::selektet, 0);
}

TEST_F(OptimisePlotOrder, ABoxRecordAndATextBlockMoveWithTheirFigures) {
    // A text far out first, then figure A behind its box record (closed: the compaction's
    // chaining drops an open figure's record), then B. Nearest first: A, B, T.
    qmtest::putRows(7, {{-20, 5}, {120, 100}, {160, 100}, {160, 120}, {120, 120}, {1, 1}});
    text::TextLineRecord& line = text::textLineAt(1);
    line.text = "T";
    line.baseStart = {120, 100};
    line.baseEnd = {160, 100};
    qmtest::putRows(13, {{-30, 4}, {10, 10}, {40, 30}, {1, 255}, {1, 4},
                         {-2, 4}, {10, 10}, {40, 10}, {25, 30}, {10, 10}});
    qmtest::putRows(23, {{-2, 2}, {60, 100}, {100, 100}});
    store::recountUsedRows();
    // The rows as the command's own compaction leaves them (the box record refreshed).
    store::MINDERPUNT = -200;
    store::compactAndRepairDrawing(0);
    const std::vector<Row> text = rows(7, 12), boxAndA = rows(13, 22), b = rows(23, 25);
    ASSERT_EQ(boxAndA[0], (Row{-30, 4}));

    plot::optimisePlotOrder();

    std::vector<Row> expected = boxAndA;
    for (const auto* block : {&b, &text}) expected.insert(expected.end(), block->begin(), block->end());
    EXPECT_EQ(rows(7, 25), expected);
    EXPECT_EQ(store::drawingRows[26].x, 0);
    // Old: 156.2 + 174.9 + 103.0 units, new: 14.1 + 103.0 + 20, in cm.
    EXPECT_EQ(printed(), (std::vector<std::string>{"<297> 43 cm.", "<308> 14 cm.", "<309> 30 cm."}));
}

TEST_F(OptimisePlotOrder, AnEmptyPlatePrintsZerosAndTooLittleRoomReordersNothing) {
    plot::optimisePlotOrder();
    EXPECT_EQ(printed(), (std::vector<std::string>{"<297> 0 cm.", "<308> 0 cm.", "<309> 0 cm."}));

    platform::tekening.reset(800, 600);
    qmtest::putRows(7, {{-2, 2}, {150, 10}, {170, 10}, {-2, 2}, {10, 10}, {100, 10}});
    store::recountUsedRows();
    store::overlayCapacity = store::MAXZOEK - 1;
    plot::optimisePlotOrder();
    EXPECT_EQ(rows(7, 12), (std::vector<Row>{{-2, 2}, {150, 10}, {170, 10}, {-2, 2}, {10, 10}, {100, 10}}));
    ASSERT_FALSE(startup::pointLimitWarnings.empty());
    EXPECT_EQ(startup::pointLimitWarnings.back().kind, 11);
    EXPECT_EQ(startup::pointLimitWarnings.back().context, 3);
    EXPECT_EQ(startup::pointLimitWarnings.back().count, store::MAXZOEK);
    EXPECT_TRUE(platform::tekening.printedTexts.empty());
    EXPECT_EQ(edit::aantalfiguren, 0);
}

} // namespace
