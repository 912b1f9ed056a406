// The plate around the drawing: the fit after an edit grows it past figures beyond its top or
// right edge and moves the drawing up and right when figures come below 1; the tight fit puts
// the drawing's lower left at the margin; the shift moves rows, overlay, text records and the
// bitmap; the bitmap's frame segment borrows rows only within the table.
#include "shared/messages.h"
#include "render/workareafit.h"
#include "render/extentsmeasure.h"
#include "render/rubberband.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "render/bitmapoverlay.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <string>
#include <vector>

namespace {

using namespace store;
using platform::rgb;
using platform::tekening;
using qmtest::putRows;
using qmtest::sameRow;
using Rows = std::vector<Row>;

constexpr int32_t grey = rgb(128, 128, 128);
constexpr int32_t white = rgb(255, 255, 255);
constexpr int32_t blue = rgb(0, 0, 255); // the outline's highlight pen in the normal view
constexpr float margin = 2.0f;           // 0.2 cm in units of 0.1 cm

void expectRows(const std::vector<Row>& table, int32_t first, const Rows& want,
                const std::string& what = "") {
    for (size_t i = 0; i < want.size(); ++i) {
        const Row& got = table.at(first + i);
        EXPECT_TRUE(sameRow(got, want[i])) << what << " row " << first + i << ": (" << got.x << ", " << got.y
                                           << ") expected (" << want[i].x << ", " << want[i].y << ")";
    }
}
void expectRows(int32_t first, const Rows& want, const std::string& what = "") {
    expectRows(drawingRows, first, want, what);
}

// The outline as the shift and the tight fit write it.
Rows shiftedOutline(float length, float width) {
    return {
        {-2, 5},     {0.1f, 0.1f}, {length + 0.1f, 0.1f}, {length + 0.1f, width + 0.1f}, {0.1f, width + 0.1f},
        {0.1f, 0.1f}};
}

bool sameCanvas(const platform::Canvas& a, const platform::Canvas& b) {
    for (int32_t y = 0; y < a.height(); ++y)
        for (int32_t x = 0; x < a.width(); ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y)) return false;
    return true;
}

class WorkArea : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        prepare();
    }
    // A fresh start for each case of a table.
    static void restart() {
        qmtest::resetAllModules();
        prepare();
    }
    static void prepare() {
        startup::languageTexts.assign(881, std::string());
        for (int n : {104, 105, 108, 130, 131})
            startup::languageTexts[static_cast<size_t>(n)] = "T" + std::to_string(n);
        qmtest::layOutline();
        recountUsedRows();
        // The plate of 786 by 563 units fills most of the 640 by 480 canvas.
        render::zoom = 0.5f;
        render::offX = 10;
        render::offY = 470;
        tekening.filledBox(0, 0, 639, 479, grey);
    }
    static void fit(int32_t from, int32_t to, int16_t& flag) { fitWorkAreaToDrawing(from, to, flag); }
};

// ---- fitWorkAreaToDrawing

TEST_F(WorkArea, ADrawingInsideThePlateChangesNothingAndDrawsNothing) {
    putRows(7, {{-2, 2}, {1, 1}, {785, 562}});
    putRows(overlayRows, 1, {{-2, 2}, {3, 3}, {700, 500}});
    recountUsedRows();
    recountOverlayRows();
    const platform::Canvas before = tekening;
    int16_t flag = 1;
    fit(7, 0, flag);
    EXPECT_TRUE(sameCanvas(tekening, before));
    expectRows(1, {{-2, 5},
                   {0.1f, 0.1f},
                   {786, 0.1f},
                   {786, 563},
                   {0.1f, 563},
                   {0.1f, 0.1f},
                   {-2, 2},
                   {1, 1},
                   {785, 562}});
    EXPECT_EQ(workAreaLength, 786.0f);
    EXPECT_EQ(workAreaWidth, 563.0f);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(platform::beepCount, 0);
    EXPECT_EQ(render::redrawCanvasCalls, 0);
}

TEST_F(WorkArea, FiguresPastAnEdgeGrowThePlateWithTheMarginOnBothAxes) {
    const float m1 = margin + 0.1f;
    struct Case {
        const char* what;
        Row far;
        float length, width;
    };
    const Case cases[] = {
        // Once the plate grows, an axis within m1 of its edge grows as well.
        {"past the right edge, near the top", {800, 562}, 800 + m1, 562 + m1},
        {"past the top", {100, 600}, 786, 600 + m1},
        // Within m1 of an edge but past none: no growth.
        {"near the right edge only", {785, 100}, 786, 563},
    };
    for (const Case& c : cases) {
        restart();
        putRows(7, {{-2, 2}, {50, 50}, c.far});
        recountUsedRows();
        int16_t flag = 1;
        fit(7, 0, flag);
        EXPECT_EQ(workAreaLength, c.length) << c.what;
        EXPECT_EQ(workAreaWidth, c.width) << c.what;
        expectRows(
            1, {{-2, 5}, {0.1f, 0.1f}, {c.length, 0.1f}, {c.length, c.width}, {0.1f, c.width}, {0.1f, 0.1f}},
            c.what);
        EXPECT_EQ(flag, 1) << c.what;
        EXPECT_EQ(platform::beepCount, 0) << c.what;
        EXPECT_EQ(render::redrawCanvasCalls, 0) << c.what;
    }
}

TEST_F(WorkArea, GrowthRedrawsTheOutlineAndPaintsTheGainedStripWhite) {
    putRows(7, {{-2, 2}, {50, 50}, {800, 562}});
    recountUsedRows();
    int16_t flag = 0;
    fit(7, 0, flag);
    // Old right edge at canvas x 403, new one (802.1 units) at 411; the strip runs from 406 to
    // 415 and from the bottom edge (y 474) to the new top (y 184).
    EXPECT_EQ(tekening.getPixel(403, 300), white); // the old outline, erased
    EXPECT_EQ(tekening.getPixel(408, 300), white); // the gained strip
    EXPECT_EQ(tekening.getPixel(411, 300), blue);  // the new outline
    EXPECT_EQ(tekening.getPixel(414, 300), white);
    EXPECT_EQ(tekening.getPixel(416, 300), grey); // beyond the strip
    EXPECT_EQ(tekening.getPixel(300, 300), grey); // inside the plate, untouched
    EXPECT_EQ(tekening.drawMode, platform::drawModeCopyPen);
}

TEST_F(WorkArea, AFigureLeftOfXOneMovesTheDrawingToTheMarginPlusOnePointOne) {
    for (int16_t flag : {0, 1}) {
        restart();
        putRows(7, {{-2, 2}, {0.5f, 50}, {100, 60}});
        putRows(10, {{-20, 5}, {20, 70}, {40, 70}, {40, 80}, {20, 80}, {2, 2}});
        text::textLines[2].text = "Hi";
        text::textLines[2].fontKind = 1; // a system font: no stroke font file to miss
        text::textLines[2].origin = {20, 70};
        text::textLines[2].x1 = 20;
        putRows(overlayRows, 1, {{-2, 2}, {30, 30}, {40, 40}});
        recountUsedRows();
        recountOverlayRows();
        render::bitmapOriginX = 5;
        edit::selektet = 1;
        edit::selectionBox = {10, 20, 30, 40};
        const float offX = render::offX;

        int16_t redraw = flag;
        fit(7, 0, redraw);
        const float dx = (0.5f - (margin - 0.1f)) - 0.2f; // -1.6: the shift is 1 - dx = 2.6
        EXPECT_FLOAT_EQ(drawingRows[8].x, margin + 1.1f);
        EXPECT_EQ(drawingRows[8].y, 50.0f); // y was above 1: no shift that way
        EXPECT_FLOAT_EQ(drawingRows[11].x, 22.6f);
        EXPECT_FLOAT_EQ(text::textLines[2].origin.x, 22.6f);
        EXPECT_FLOAT_EQ(text::textLines[2].x1, 22.6f);
        EXPECT_TRUE(sameRow(drawingRows[15], {2, 2})); // the index row stays
        EXPECT_FLOAT_EQ(overlayRows[2].x, 32.6f);
        EXPECT_FLOAT_EQ(render::bitmapOriginX, 7.6f);
        EXPECT_FLOAT_EQ(edit::selectionBox.xmin, 12.6f);
        EXPECT_EQ(edit::selectionBox.ymin, 20.0f);
        // The frame follows the shifted box.
        EXPECT_FLOAT_EQ(edit::selectionFrame[0].x, render::zoom * 12.6f + render::offX - 5);
        EXPECT_EQ(workAreaLength, 786.0f - dx + 1.0f);
        EXPECT_EQ(workAreaWidth, 564.0f);
        expectRows(1, shiftedOutline(workAreaLength, workAreaWidth));
        EXPECT_EQ(render::offX, offX + 0.5f * dx);
        EXPECT_EQ(platform::beepCount, 1);
        EXPECT_EQ(redraw, flag == 1 ? -1 : 0);
        EXPECT_EQ(render::redrawCanvasCalls, flag == 1 ? 1 : 0);
    }
}

// An import added to a drawing leaves out its segments with a point 2^18 units or more below or
// left of the plate (the fit would move the drawing that far), and only when a figure lies
// before it; the rows left out are free and counted.
TEST_F(WorkArea, AnImportAddedLeavesOutItsSegmentsFarBelowOrLeft) {
    const struct {
        Row far;
        bool drawingBefore;
        int64_t leftOut;
    } cases[] = {
        {{-1e20f, -1e20f}, true, 1},
        {{0.5f, -3e7f}, true, 1},
        {{-262200, 50}, true, 1},
        {{-262000, 50}, true, 0},
        {{-1e20f, -1e20f}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.far.x) + ", " + std::to_string(c.far.y) +
                     (c.drawingBefore ? "" : ", nothing before"));
        restart();
        if (c.drawingBefore) putRows(7, {{-2, 2}, {10, 10}, {10, 20}});
        putRows(10, {{-2, 2}, {50, 50}, c.far, {-2, 2}, {60, 60}, {70, 70}});
        recountUsedRows();
        const int32_t blanked = MINDERPUNT;
        EXPECT_EQ(leaveOutFiguresFarBelow(10, MAXZOEK), c.leftOut);
        EXPECT_EQ(drawingRows[10].x == 0 && drawingRows[11].x == 0 && drawingRows[12].x == 0, c.leftOut == 1);
        EXPECT_EQ(MINDERPUNT, blanked - 3 * c.leftOut);
        expectRows(13, {{-2, 2}, {60, 60}, {70, 70}});
        if (c.drawingBefore) expectRows(7, {{-2, 2}, {10, 10}, {10, 20}});
    }
}

TEST_F(WorkArea, TheScanRecountsForToRowZeroAndStartsAtTheFirstFigureRow) {
    putRows(7, {{-2, 2}, {50, 50}, {60, 60}});
    putRows(400, {{-2, 2}, {50, 50}, {900, 60}});
    MAXPOINTER = 11; // stale: the figure at 400 is beyond it
    int32_t from = 0, to = 0;
    int16_t flag = 0;
    fitWorkAreaToDrawing(from, to, flag);
    EXPECT_EQ(from, 7);
    EXPECT_EQ(to, 407);
    EXPECT_EQ(MAXPOINTER, 407);
    EXPECT_EQ(workAreaLength, 900 + margin + 0.1f);
}

TEST_F(WorkArea, TheOverlayCountsAndItsDamagedMarkersDoNotHoldTheScan) {
    // Markers counting 0 and -2 rows, then a figure past the top and one below y 1.
    putRows(overlayRows, 1, {{-2, 0}, {-4, -2}, {-2, 2}, {50, 600}, {60, 0.5f}});
    recountUsedRows();
    recountOverlayRows();
    int16_t flag = 0;
    fit(7, 0, flag);
    EXPECT_EQ(workAreaWidth, 600 + margin + 0.1f - ((0.5f - (margin - 0.1f)) - 0.2f) + 1.0f);
    EXPECT_FLOAT_EQ(overlayRows[5].y, margin + 1.1f);
    EXPECT_EQ(platform::beepCount, 1);
}

// ---- recomputeWorkAreaSize

TEST_F(WorkArea, TheTightFitPutsTheLowerLeftAtTheMargin) {
    putRows(7, {{-2, 2}, {10, 20}, {110, 70}});
    putRows(10, {{-20, 5}, {50, 80}, {60, 80}, {60, 90}, {50, 90}, {1, 1}});
    text::textLines[1].text = "A";
    text::textLines[1].origin = {50, 80};
    text::textLines[1].y1 = 90;
    putRows(overlayRows, 1, {{-2, 2}, {5, 30}, {6, 31}});
    recountUsedRows();
    recountOverlayRows();
    edit::selektet = 1;
    edit::aantalfiguren = 2;
    edit::tekstgeselekteerd = 1;
    const platform::Canvas before = tekening;

    recomputeWorkAreaSize();
    // Extents (5, 20)..(110, 90): the drawing moves by (-3, -18).
    EXPECT_EQ(workAreaLength, 105.0f + 2 * margin - 0.1f);
    EXPECT_EQ(workAreaWidth, 70.0f + 2 * margin - 0.1f);
    expectRows(1, shiftedOutline(workAreaLength, workAreaWidth));
    expectRows(7, {{-2, 2}, {7, 2}, {107, 52}, {-20, 5}, {47, 62}, {57, 62}, {57, 72}, {47, 72}, {1, 1}});
    expectRows(overlayRows, 1, {{-2, 2}, {2, 12}, {3, 13}});
    EXPECT_EQ(text::textLines[1].origin.x, 47.0f);
    EXPECT_EQ(text::textLines[1].y1, 72.0f);
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::aantalfiguren, 0);
    EXPECT_EQ(edit::tekstgeselekteerd, 0);
    EXPECT_EQ(curType, 27);
    EXPECT_EQ(render::zoom, 0.5f);
    EXPECT_EQ(render::offX, 10.0f);
    EXPECT_EQ(render::offY, 470.0f);
    EXPECT_EQ(commands::commandTexts.back(), "T108");
    EXPECT_TRUE(sameCanvas(tekening, before));
}

TEST_F(WorkArea, TheTightFitLeavesAnEmptyDrawingAlone) {
    recomputeWorkAreaSize();
    expectRows(1, {{-2, 5}, {0.1f, 0.1f}, {786, 0.1f}, {786, 563}, {0.1f, 563}, {0.1f, 0.1f}});
    EXPECT_EQ(workAreaLength, 786.0f);
    EXPECT_EQ(workAreaWidth, 563.0f);
    EXPECT_EQ(recomputeWorkAreaSizeCalls, 1);
}

// ---- shiftDrawing

TEST_F(WorkArea, TheShiftMovesPointsCornersAndTextRecordsButNotAttributesOrIndexRows) {
    for (int16_t mode : {0, 2}) {
        restart();
        putRows(7, {{-30, 4}, {10, 10}, {20, 20}, {1, 255}, {1, 2}, {-2, 2}, {10, 10}, {20, 20}});
        putRows(15, {{-20, 5}, {30, 30}, {40, 30}, {40, 40}, {30, 40}, {3, 3}});
        text::textLines[3].text = "x";
        text::textLines[3].origin = {30, 30};
        text::textLines[3].topEndSlanted = {41, 41};
        text::textLines[3].x2 = 40;
        text::textLines[3].y2 = 30;
        // The overlay: markers counting 0 and -2 rows, then a text block.
        putRows(overlayRows, 1, {{-2, 0}, {-3, -2}, {-20, 5}, {5, 5}, {6, 5}, {6, 6}, {5, 6}, {4, 4}});
        text::textLines[4].text = "y";
        text::textLines[4].baseEnd = {6, 5};
        recountUsedRows();
        recountOverlayRows();
        render::bitmapOriginY = 1;
        commands::windowRect.x1 = -1;
        commands::windowRect.y1 = 2;

        shiftDrawing(mode);
        const std::string what = "mode " + std::to_string(mode);
        if (mode == 2)
            expectRows(1, {{-2, 5}, {0.1f, 0.1f}, {786, 0.1f}, {786, 563}, {0.1f, 563}, {0.1f, 0.1f}}, what);
        else
            expectRows(1, {{-2, 5}, {1.1f, -1.9f}, {787, -1.9f}, {787, 561}, {1.1f, 561}, {1.1f, -1.9f}},
                       what);
        expectRows(7, {{-30, 4}, {11, 8}, {21, 18}, {1, 255}, {1, 2}, {-2, 2}, {11, 8}, {21, 18}}, what);
        expectRows(15, {{-20, 5}, {31, 28}, {41, 28}, {41, 38}, {31, 38}, {3, 3}}, what);
        EXPECT_TRUE(sameRow({text::textLines[3].origin.x, text::textLines[3].origin.y}, {31, 28})) << what;
        EXPECT_TRUE(
            sameRow({text::textLines[3].topEndSlanted.x, text::textLines[3].topEndSlanted.y}, {42, 39}))
            << what;
        EXPECT_TRUE(sameRow({text::textLines[3].x2, text::textLines[3].y2}, {41, 28})) << what;
        expectRows(overlayRows, 1, {{-2, 0}, {-3, -2}, {-20, 5}, {6, 3}, {7, 3}, {7, 4}, {6, 4}, {4, 4}},
                   what);
        EXPECT_TRUE(sameRow({text::textLines[4].baseEnd.x, text::textLines[4].baseEnd.y}, {7, 3})) << what;
        EXPECT_EQ(render::bitmapOriginY, -1.0f) << what;
    }
}

// ---- appendBitmapFrameRecord

TEST_F(WorkArea, TheBitmapFrameIsAppendedAtTheUsedEndAndRemovedAgain) {
    putRows(7, {{-2, 2}, {10, 10}, {20, 20}});
    recountUsedRows();
    render::Masterpicture.reset(40, 30);
    render::bitmapScale = 2;
    render::bitmapOriginX = 3;
    render::bitmapOriginY = 4;
    int32_t row = 0;
    appendBitmapFrameRecord(row);
    EXPECT_EQ(row, 14);
    EXPECT_EQ(curRow, 14);
    EXPECT_EQ(MAXPOINTER, 21);
    expectRows(14, {{-2, 5}, {3, 4}, {23, 4}, {23, 19}, {3, 19}, {3, 4}});

    appendBitmapFrameRecord(row);
    for (int32_t r = 14; r <= 20; ++r)
        EXPECT_TRUE(sameRow(drawingRows[r], {})) << r;
    EXPECT_EQ(MAXPOINTER, 14);
}

TEST_F(WorkArea, NearCapacityTheBitmapFrameIsRefusedRatherThanWrittenPastTheTable) {
    MAXPUNT = 40;
    createRowTables();
    qmtest::layOutline();
    for (int32_t r = 7; r + 2 <= 36; r += 3)
        putRows(r, {{-2, 2}, {10, 10}, {20, 20}});
    recountUsedRows(); // last row 36: the used end is the table's last row but one
    ASSERT_EQ(MAXPOINTER, 39);
    render::bitmapPath = "scan.bmp";
    render::Masterpicture.reset(40, 30);
    render::bitmapOriginX = -3;
    int32_t row = 0;
    appendBitmapFrameRecord(row);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(MAXPOINTER, 39);
    expectRows(37, {{}, {}, {}, {}});

    // The measuring goes on without the bitmap.
    measureAllExtents();
    EXPECT_EQ(extMinX, 10.0f);
    EXPECT_EQ(extMaxY, 20.0f);
}

} // namespace
