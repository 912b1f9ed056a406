// Lining up and spreading the selected figures through their commands: where each figure ends,
// the new selection box, the limit of a spread, and what the canvas shows afterwards.
#include "commands/dispatcher.h"
#include "render/extentsmeasure.h"
#include "render/selectiontotals.h"
#include "shared/windowsettings.h"
#include "edit/align.h"
#include "shared/selection.h"
#include "edit/selectiondrag.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct Extent {
    float xmin, xmax, ymin, ymax;
};

// Rows 7.. rectangles of the extents given, each a closed -2 record of 5 points.
void layRectangles(const std::vector<Extent>& boxes, int32_t from = 7) {
    int32_t r = from;
    for (const Extent& b : boxes) {
        qmtest::putRows(r, {{-2, 5}, {b.xmin, b.ymin}, {b.xmax, b.ymin}, {b.xmax, b.ymax}, {b.xmin, b.ymax},
                            {b.xmin, b.ymin}});
        r += 6;
    }
}

// Selected figure j's extents.
Extent extentOf(int16_t j) {
    const edit::SelectionEntry e = edit::selectionEntryAt(j);
    store::measureExtents(static_cast<int32_t>(e.startRow), static_cast<int32_t>(e.endRow));
    return {store::extMinX, store::extMaxX, store::extMinY, store::extMaxY};
}

// At zoom 1 on a 640 x 480 canvas, inside a command.
class Align : public qmtest::SelectionDragTest {
  protected:
    // Figures of rowsEach rows each from row 7 on, all selected with the frame drawn.
    static void selectFirst(int16_t n, int32_t rowsEach = 6) {
        store::recountUsedRows();
        for (int16_t j = 0; j < n; ++j)
            edit::selectionList[static_cast<size_t>(j)] = {static_cast<float>(7 + rowsEach * j),
                                                           static_cast<float>(7 + rowsEach * j + rowsEach - 1)};
        edit::aantalfiguren = n;
        edit::selektet = 1;
        edit::recomputeSelectionTotals();
        edit::updateSelectionFrameAndLabels();
        edit::drawSelectionFrame(0);
    }
    static void run(int16_t command) {
        int16_t result = 0;
        commands::dispatchCommand(command, result);
    }
    static void expectExtents(const std::vector<Extent>& expected, int16_t command) {
        for (int16_t j = 0; j < static_cast<int16_t>(expected.size()); ++j) {
            const Extent e = extentOf(j);
            const Extent& x = expected[static_cast<size_t>(j)];
            EXPECT_NEAR(e.xmin, x.xmin, 1e-3) << command << " figure " << j;
            EXPECT_NEAR(e.xmax, x.xmax, 1e-3) << command << " figure " << j;
            EXPECT_NEAR(e.ymin, x.ymin, 1e-3) << command << " figure " << j;
            EXPECT_NEAR(e.ymax, x.ymax, 1e-3) << command << " figure " << j;
        }
    }
    // True when the canvas shows what a full redraw of the drawing (with the selection frame)
    // shows.
    static bool showsTheDrawingAsRedrawn() {
        const std::vector<int32_t> shown = qmtest::canvasPicture();
        render::redrawCanvas();
        return shown == qmtest::canvasPicture();
    }
};

TEST_F(Align, EachCommandMovesTheFiguresOntoItsLineOfTheOldBox) {
    // Left edges at 10, 20 and 35 in a box from 10 to 90 across and 10 to 60 up.
    const std::vector<Extent> start = {{10, 30, 10, 20}, {20, 50, 22, 32}, {35, 90, 50, 60}};
    struct Case {
        int16_t command;
        std::vector<Extent> figures;
        Extent box;
    };
    const Case cases[] = {
        {401, {{10, 30, 10, 20}, {10, 40, 22, 32}, {10, 65, 50, 60}}, {10, 65, 10, 60}},
        {402, {{40, 60, 10, 20}, {35, 65, 22, 32}, {22.5f, 77.5f, 50, 60}}, {22.5f, 77.5f, 10, 60}},
        {403, {{70, 90, 10, 20}, {60, 90, 22, 32}, {35, 90, 50, 60}}, {35, 90, 10, 60}},
        {405, {{10, 30, 50, 60}, {20, 50, 50, 60}, {35, 90, 50, 60}}, {10, 90, 50, 60}},
        {406, {{10, 30, 30, 40}, {20, 50, 30, 40}, {35, 90, 30, 40}}, {10, 90, 30, 40}},
        {407, {{10, 30, 10, 20}, {20, 50, 10, 20}, {35, 90, 10, 20}}, {10, 90, 10, 20}},
        // The right-most to the right edge, the left-most to the left, the third's centre
        // halfway between theirs: 20 + (62.5 - 20) / 2.
        {410, {{10, 30, 10, 20}, {26.25f, 56.25f, 22, 32}, {35, 90, 50, 60}}, {10, 90, 10, 60}},
        // Likewise upward: between centres 15 and 55.
        {411, {{10, 30, 10, 20}, {20, 50, 30, 40}, {35, 90, 50, 60}}, {10, 90, 10, 60}},
    };
    for (const Case& c : cases) {
        layRectangles(start);
        selectFirst(3);
        run(c.command);
        expectExtents(c.figures, c.command);
        const edit::SelectionBox& b = edit::selectionBox;
        EXPECT_NEAR(b.xmin, c.box.xmin, 1e-3) << c.command;
        EXPECT_NEAR(b.xmax, c.box.xmax, 1e-3) << c.command;
        EXPECT_NEAR(b.ymin, c.box.ymin, 1e-3) << c.command;
        EXPECT_NEAR(b.ymax, c.box.ymax, 1e-3) << c.command;
        EXPECT_EQ(edit::aantalfiguren, 3) << c.command;
    }
}

TEST_F(Align, EachFigureIsDrawnAtItsNewPlaceAndTheFrameAroundTheNewBox) {
    layRectangles({{10, 30, 10, 20}, {20, 50, 22, 32}, {35, 90, 50, 60}});
    store::recountUsedRows();
    render::redrawCanvas();
    selectFirst(3);
    run(401);
    EXPECT_TRUE(showsTheDrawingAsRedrawn());
}

TEST_F(Align, TwoFiguresSpanningTheBoxStayWhenSpread) {
    layRectangles({{10, 30, 10, 20}, {60, 90, 40, 60}});
    selectFirst(2);
    const std::vector<store::Row> before(store::drawingRows.begin() + 7, store::drawingRows.begin() + 19);
    run(410);
    run(411);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), store::drawingRows.begin() + 7));
}

TEST_F(Align, SpreadingTakesAtMost299Figures) {
    // Short slanted lines at uneven places, three rows each.
    for (int32_t n : {299, 300}) {
        for (int32_t j = 0; j < n; ++j) {
            const float x = 10.0f + 2.0f * static_cast<float>(j) + static_cast<float>(j % 3);
            qmtest::putRows(7 + 3 * j, {{-2, 2}, {x, 10}, {x + 1, 12}});
        }
        selectFirst(static_cast<int16_t>(n), 3);
        const std::vector<store::Row> before(store::drawingRows.begin() + 7, store::drawingRows.begin() + 7 + 3 * n);
        const int beeps = platform::beepCount;
        run(410);
        if (n == 300) {
            EXPECT_EQ(platform::beepCount, beeps + 1);
            EXPECT_TRUE(std::equal(before.begin(), before.end(), store::drawingRows.begin() + 7));
            continue;
        }
        EXPECT_EQ(platform::beepCount, beeps);
        const float first = extentOf(0).xmin + 0.5f, last = extentOf(static_cast<int16_t>(n - 1)).xmin + 0.5f;
        for (int16_t j = 1; j < n - 1; ++j)
            ASSERT_NEAR(extentOf(j).xmin + 0.5f, first + (last - first) / static_cast<float>(n - 1) * j, 2e-3) << j;
    }
}

TEST_F(Align, FiguresOnOneLineGiveABoxOneUnitHigh) {
    qmtest::putRows(7, {{-2, 2}, {10, 30}, {20, 30}, {-2, 2}, {40, 30}, {60, 30}});
    store::recountUsedRows();
    edit::selectionList[0] = {7, 9};
    edit::selectionList[1] = {10, 12};
    edit::aantalfiguren = 2;
    edit::selektet = 1;
    edit::recomputeSelectionTotals();
    run(401);
    EXPECT_EQ(edit::selectionBox.ymin, 29.5f);
    EXPECT_EQ(edit::selectionBox.ymax, 30.5f);
    EXPECT_EQ(edit::selectionBox.xmin, 10);
    EXPECT_EQ(edit::selectionBox.xmax, 30);
}

TEST_F(Align, InColourViewTheOldBoxIsDrawnAgainAroundTheMovedFigures) {
    // An unselected line crosses the old box; erasing the moved figures paints over it, and the
    // redraw of the area at the end brings it back.
    layRectangles({{10, 30, 10, 20}, {20, 50, 22, 32}, {35, 90, 50, 60}});
    qmtest::putRows(30, {{-2, 2}, {5, 15}, {100, 15}});
    store::recountUsedRows();
    render::viewMode = 10;
    commands::autoRedraw = -1;
    render::redrawCanvas();
    selectFirst(3);
    run(403);
    // Where the moved figure's old right edge crossed the line.
    EXPECT_NE(platform::tekening.getPixel(30, 480 - 15), platform::tekening.backColour);
    EXPECT_TRUE(showsTheDrawingAsRedrawn());
}

TEST_F(Align, NothingSelectedNothingHappens) {
    layRectangles({{10, 30, 10, 20}, {20, 50, 22, 32}});
    store::recountUsedRows();
    const std::vector<store::Row> before(store::drawingRows.begin() + 7, store::drawingRows.begin() + 19);
    const std::vector<int32_t> picture = qmtest::canvasPicture();
    edit::alignSelection(101);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), store::drawingRows.begin() + 7));
    EXPECT_TRUE(qmtest::canvasPicture() == picture);
}

} // namespace
