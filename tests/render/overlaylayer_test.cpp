// The overlay commands: swap the drawing and the overlay, erase the overlay, append it to the
// drawing, move the selection into it, and show or hide it.
#include "render/bitmapoverlay.h"

#include "shared/inputstate.h"
#include "shared/messages.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "files/drawingfile.h"
#include "files/opendrawing.h"
#include "platform/canvas.h"
#include "render/fittedview.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"
#include "support/selectionframepixels.h"
#include "store/textlines.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace render;
using qmtest::putRows;
using qmtest::sameRow;
using store::drawingRows;
using store::overlayRows;
using store::Row;

constexpr int32_t overlayPen = platform::rgb(0, 0, 180);

// A fitted 786 x 563 plate on an 800 x 600 canvas in the normal view.
class OverlayLayer : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        store::newDrawing(0);
        qmtest::useFittedView();
        startup::languageTexts[12] = "overlay hidden";
        startup::languageTexts[13] = "overlay shown";
    }
    static void recount() {
        store::recountUsedRows();
        store::recountOverlayRows();
    }
    // Rows from..to of a table filled with distinct points, (k, 2k) for row k.
    static void fillPoints(std::vector<Row>& table, int32_t from, int32_t to) {
        for (int32_t k = from; k <= to; ++k)
            table[static_cast<size_t>(k)] = Row{static_cast<float>(k), static_cast<float>(2 * k)};
    }
    static size_t nonFreeRows(const std::vector<Row>& table) {
        return static_cast<size_t>(std::count_if(table.begin(), table.end(), [](const Row& r) { return r.x != 0; }));
    }
};

// ---- Swap

TEST_F(OverlayLayer, SwappingTwiceGivesBothTablesBackAndTheOutlineStays) {
    putRows(7, {{-2, 2}, {100, 100}, {300, 100}, {-2, 3}, {10, 10}, {20, 30}, {40, 10}});
    putRows(overlayRows, 1, {{-2, 2}, {100, 200}, {300, 200}});
    recount();
    const std::vector<Row> drawing = drawingRows, overlay = overlayRows;

    overlayLayerCommand(1);
    // The drawing's first figure is the overlay's first, and the other way round.
    EXPECT_TRUE(sameRow(overlayRows[1], Row{-2, 2}));
    EXPECT_TRUE(sameRow(overlayRows[2], Row{100, 100}));
    EXPECT_TRUE(sameRow(overlayRows[7], Row{40, 10}));
    EXPECT_TRUE(sameRow(drawingRows[8], Row{100, 200}));
    EXPECT_TRUE(sameRow(overlayRows[0], Row{}));
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(sameRow(drawingRows[static_cast<size_t>(i)], drawing[static_cast<size_t>(i)])) << "outline row " << i;
    EXPECT_EQ(store::overlayEnd, 12);
    EXPECT_EQ(store::MAXPOINTER, 14);
    EXPECT_EQ(overlayVisible, 1);
    // Both are on the canvas: the overlay in its colour, the drawing in its own.
    EXPECT_EQ(platform::tekening.getPixel(200, 500), overlayPen);
    EXPECT_NE(platform::tekening.getPixel(200, 400), platform::tekening.backColour);
    EXPECT_NE(platform::tekening.getPixel(200, 400), overlayPen);

    overlayLayerCommand(1);
    for (size_t i = 0; i < drawing.size(); ++i)
        ASSERT_TRUE(sameRow(drawingRows[i], drawing[i])) << "drawing row " << i;
    for (size_t i = 0; i < overlay.size(); ++i)
        ASSERT_TRUE(sameRow(overlayRows[i], overlay[i])) << "overlay row " << i;
}

// The drawing's first figure, swapped into the overlay, is written with the drawing and read
// back (the overlay's readers and writers start at row 1).
TEST_F(OverlayLayer, ASwappedFigureIsSavedAndReadBack) {
    putRows(7, {{-2, 2}, {100, 100}, {300, 100}});
    putRows(overlayRows, 1, {{-2, 2}, {100, 200}, {300, 200}});
    recount();
    overlayLayerCommand(1);
    std::string path = files::backupPath; // the rows as they stand, the plate kept
    ASSERT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);

    store::newDrawing(0);
    files::selectedFilePath = path;
    files::loadMode = 1;
    int16_t result = 1;
    files::openDrawingCommand(result);
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(sameRow(overlayRows[1], Row{-2, 2}));
    EXPECT_TRUE(sameRow(overlayRows[2], Row{100, 100}));
    EXPECT_TRUE(sameRow(overlayRows[3], Row{300, 100}));
    EXPECT_TRUE(sameRow(drawingRows[8], Row{100, 200}));
}

// Near the capacity the rows past the used ends stop at the tables' ends.
TEST_F(OverlayLayer, TheSwapStaysInsideBothTables) {
    store::MAXPUNT = store::overlayCapacity = 600;
    store::createRowTables();
    qmtest::layOutline(786, 563);
    fillPoints(drawingRows, 7, 590);
    fillPoints(overlayRows, 1, 20);
    recount();
    ASSERT_EQ(store::MAXPOINTER, 595);
    overlayLayerCommand(1);
    EXPECT_TRUE(sameRow(overlayRows[584], Row{590, 1180}));
    EXPECT_TRUE(sameRow(drawingRows[26], Row{20, 40}));
    overlayLayerCommand(1);
    EXPECT_TRUE(sameRow(drawingRows[590], Row{590, 1180}));
    EXPECT_TRUE(sameRow(overlayRows[20], Row{20, 40}));
}

// ---- Erase

TEST_F(OverlayLayer, ErasingEmptiesTheOverlayAndExactlyTheTextLinesOfItsTextBlocks) {
    text::textLines[1].text = "on the drawing";
    text::textLines[2].text = "on the overlay";
    text::textLines[3].text = "unused";
    putRows(7, {{-20, 5}, {10, 10}, {60, 10}, {60, 20}, {10, 20}, {1, 1}});
    putRows(overlayRows, 1,
            {{-20, 5}, {10, 30}, {60, 30}, {60, 40}, {10, 40}, {2, 2},        // names record 2
             {-2, 2}, {5, 5}, {9, 9},                                         //
             {-20, 5}, {10, 50}, {60, 50}, {60, 60}, {10, 60}, {99, 99}});   // names no record
    recount();
    overlayVisible = 1;
    overlayLayerCommand(2);
    EXPECT_EQ(text::textLines[1].text, "on the drawing");
    EXPECT_EQ(text::textLines[2].text, "");
    EXPECT_EQ(text::textLines[3].text, "unused");
    EXPECT_EQ(nonFreeRows(overlayRows), 0u);
    EXPECT_EQ(store::overlayEnd, 0);
    EXPECT_EQ(overlayVisible, 0);
    EXPECT_TRUE(sameRow(drawingRows[12], Row{1, 1}));
}

// ---- Append

TEST_F(OverlayLayer, AppendingPutsOverlayRowIOnDrawingRowMaxpointerPlusI) {
    fillPoints(drawingRows, 7, 495);
    fillPoints(overlayRows, 1, 95);
    recount();
    ASSERT_EQ(store::MAXPOINTER, 500);
    ASSERT_EQ(store::overlayEnd, 100);
    const std::vector<Row> overlay = overlayRows;
    overlayVisible = 1;
    overlayLayerCommand(3);
    for (int32_t i = 0; i <= 110; ++i)
        EXPECT_TRUE(sameRow(drawingRows[static_cast<size_t>(500 + i)], overlay[static_cast<size_t>(i)])) << i;
    EXPECT_EQ(nonFreeRows(overlayRows), 0u);
    EXPECT_EQ(store::overlayEnd, 0);
    EXPECT_EQ(store::MAXPOINTER, 600);
    EXPECT_EQ(store::MINDERPUNT, 0);
    EXPECT_EQ(overlayVisible, 0); // cleared by the redraw: nothing left to show
}

TEST_F(OverlayLayer, AnAppendPastTheCapacityIsRefusedBeforeAnyRowMoves) {
    store::MAXPUNT = store::overlayCapacity = 2000;
    store::createRowTables();
    qmtest::layOutline(786, 563);
    struct Case {
        int32_t overlayLast; // overlayEnd is 5 more, and the append writes 10 rows past it
        bool refused;
    };
    // Drawing rows 1500 .. 1500 + overlayEnd + 10 against 2000 - 400.
    for (const Case c : {Case{85, false}, Case{86, true}}) {
        std::fill(drawingRows.begin() + 7, drawingRows.end(), Row{});
        std::fill(overlayRows.begin(), overlayRows.end(), Row{});
        fillPoints(drawingRows, 7, 1495);
        fillPoints(overlayRows, 1, c.overlayLast);
        recount();
        startup::pointLimitWarnings.clear();
        overlayLayerCommand(3);
        EXPECT_EQ(store::overlayEnd == 0, !c.refused) << c.overlayLast;
        if (c.refused) {
            ASSERT_EQ(startup::pointLimitWarnings.size(), 1u);
            EXPECT_EQ(startup::pointLimitWarnings[0].kind, 11);
            EXPECT_EQ(startup::pointLimitWarnings[0].count, 2000);
            EXPECT_TRUE(sameRow(drawingRows[1501], Row{}));
            EXPECT_TRUE(sameRow(overlayRows[1], Row{1, 2}));
        } else {
            EXPECT_TRUE(startup::pointLimitWarnings.empty());
            EXPECT_TRUE(sameRow(drawingRows[1501], Row{1, 2}));
        }
    }
}

// ---- Move the selection

// A figure with its box record, a text block selected to its last corner, a text block selected
// to its index row, and a figure after it that is not selected.
void layFiguresToMove() {
    putRows(7, {{-30, 4}, {10, 10}, {50, 50}, {1, 255}, {1, 4}, // box record of the figure below
                {-2, 3}, {10, 10}, {30, 50}, {50, 10},           // rows 12 .. 15
                {-20, 5}, {100, 10}, {150, 10}, {150, 20}, {100, 20}, {1, 1},  // rows 16 .. 21
                {-20, 5}, {200, 10}, {250, 10}, {250, 20}, {200, 20}, {2, 2},  // rows 22 .. 27
                {-2, 2}, {300, 300}, {400, 300}});                              // rows 28 .. 30
    text::textLines[1].text = "one";
    text::textLines[2].text = "two";
    edit::selectionList[0] = {12, 15};
    edit::selectionList[1] = {16, 20};
    edit::selectionList[2] = {22, 27};
    edit::aantalfiguren = 3;
    edit::selektet = 1;
    edit::tekstgeselekteerd = 2;
}

TEST_F(OverlayLayer, MovingTheSelectionTakesBoxRecordsAndIndexRowsAlongAndNothingElse) {
    layFiguresToMove();
    recount();
    const std::vector<Row> drawing = drawingRows;
    platform::tekening.clear();
    qmtest::placeSelectionFrame(100, 100, 200, 150);
    edit::drawSelectionFrame(0);
    redrawCanvasCalls = 0;
    overlayLayerCommand(4);

    // Overlay rows 1 .. 21 are drawing rows 7 .. 27 in their order; those are free now.
    for (int32_t i = 1; i <= 21; ++i)
        EXPECT_TRUE(sameRow(overlayRows[static_cast<size_t>(i)], drawing[static_cast<size_t>(i + 6)])) << i;
    EXPECT_TRUE(sameRow(overlayRows[22], Row{}));
    for (int32_t r = 7; r <= 27; ++r)
        EXPECT_TRUE(sameRow(drawingRows[static_cast<size_t>(r)], Row{})) << r;
    // The figure after the selection keeps its rows, its marker too.
    EXPECT_TRUE(sameRow(drawingRows[28], Row{-2, 2}));
    EXPECT_TRUE(sameRow(drawingRows[30], Row{400, 300}));
    EXPECT_EQ(store::MINDERPUNT, -(3 + 4 + 5));
    EXPECT_EQ(store::overlayEnd, 26);
    EXPECT_EQ(overlayVisible, 1);
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::tekstgeselekteerd, 0);
    EXPECT_EQ(qmtest::frameOnCanvas(), qmtest::FrameOnCanvas::absent);
    // The moved polyline is drawn in the overlay's colour where it lies: (10, 10) - (30, 50).
    EXPECT_EQ(platform::tekening.getPixel(20, 570), overlayPen);
    EXPECT_EQ(render::redrawCanvasCalls, 0);
}

TEST_F(OverlayLayer, AMoveStopsAtTheOverlaysCapacityWithTheEarlierFiguresMoved) {
    store::MAXPUNT = store::overlayCapacity = 600;
    store::createRowTables();
    qmtest::layOutline(786, 563);
    layFiguresToMove();
    fillPoints(overlayRows, 1, 135);
    recount();
    ASSERT_EQ(store::overlayEnd, 140);
    commands::lastKeyCode = 'x';
    overlayLayerCommand(4);
    // The first figure's rows, 7 to 15, fill overlay rows 141 to 149; the second would pass
    // 600 - 450.
    EXPECT_TRUE(sameRow(overlayRows[141], Row{-30, 4}));
    EXPECT_TRUE(sameRow(overlayRows[149], Row{50, 10}));
    EXPECT_TRUE(sameRow(drawingRows[16], Row{-20, 5}));
    EXPECT_TRUE(sameRow(drawingRows[12], Row{}));
    ASSERT_EQ(startup::pointLimitWarnings.size(), 1u);
    EXPECT_EQ(startup::pointLimitWarnings[0].kind, 12);
    EXPECT_EQ(startup::pointLimitWarnings[0].count, 150);
    EXPECT_EQ(commands::lastKeyCode, 0);
    EXPECT_EQ(store::MINDERPUNT, -3);
}

TEST_F(OverlayLayer, WithoutASelectionNothingMoves) {
    layFiguresToMove();
    edit::selektet = 0;
    recount();
    const std::vector<Row> drawing = drawingRows;
    overlayLayerCommand(4);
    EXPECT_TRUE(std::equal(drawing.begin(), drawing.end(), drawingRows.begin(), sameRow));
    EXPECT_EQ(store::overlayEnd, 0);
}

// ---- Show or hide

TEST_F(OverlayLayer, ShowOrHideTogglesAnOverlayOfMoreThanFiveRows) {
    commands::commandTexts.clear();
    redrawCanvasCalls = 0;
    // Five rows: nothing at all.
    overlayVisible = 0;
    store::overlayEnd = 5;
    overlayLayerCommand(8);
    EXPECT_EQ(overlayVisible, 0);
    EXPECT_TRUE(commands::commandTexts.empty());
    EXPECT_EQ(redrawCanvasCalls, 0);

    putRows(overlayRows, 1, {{-2, 2}, {100, 200}, {300, 200}});
    recount();
    overlayLayerCommand(8);
    EXPECT_EQ(overlayVisible, 1);
    EXPECT_EQ(platform::tekening.getPixel(200, 400), overlayPen);
    overlayLayerCommand(8);
    EXPECT_EQ(overlayVisible, 0);
    EXPECT_EQ(platform::tekening.getPixel(200, 400), platform::tekening.backColour);
    EXPECT_EQ(redrawCanvasCalls, 2);
    const std::vector<std::string>& t = commands::commandTexts;
    EXPECT_NE(std::find(t.begin(), t.end(), "overlay shown"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "overlay hidden"), t.end());
    EXPECT_EQ(commands::commandbox.caption, "");
}

TEST_F(OverlayLayer, OtherCodesDoNothing) {
    putRows(overlayRows, 1, {{-2, 2}, {100, 200}, {300, 200}});
    recount();
    redrawCanvasCalls = 0;
    for (int16_t code : {0, 5, 6, 7, 9})
        overlayLayerCommand(code);
    EXPECT_TRUE(sameRow(overlayRows[1], Row{-2, 2}));
    EXPECT_EQ(redrawCanvasCalls, 0);
}

} // namespace
