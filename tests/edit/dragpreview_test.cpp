// The drag preview on the canvas's pixels: drawn twice it is gone at every level of detail, the
// handles' factors and mirror codes, the detail by the number of selected rows, the marks of a
// moved text and the arc guide of a one-line text.
#include "edit/dragpreview.h"
#include "render/selectiontotals.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "edit/selectiondrag.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"
#include "render/textfigures.h"
#include "store/textlines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <set>
#include <vector>

namespace {

using platform::tekening;
using qmtest::canvasPicture;

class DragPreview : public qmtest::QmTest {
  protected:
    static constexpr int32_t linePoints = 200;
    void SetUp() override {
        QmTest::SetUp();
        store::newDrawing(0);
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480;
        // Two polylines of 200 points, one pixel apart, and a text block.
        textRow = qmtest::layTwoLongPolylines(linePoints);
        qmtest::putRows(textRow, {{-20, 5}, {150, 200}, {250, 200}, {250, 230}, {150, 230}, {1, 1}});
        text::TextLineRecord& t = text::textLineAt(1);
        t.text = "Quick";
        t.height = 30;
        t.interline = 1;
        t.origin = t.baseStart = {150, 200};
        t.baseEnd = {250, 200};
        t.topEnd = t.topEndSlanted = {250, 230};
        t.x1 = 150, t.y1 = 230, t.x2 = 250, t.y2 = 200;
        store::recountUsedRows();
        edit::selectionList[0] = {7, static_cast<float>(textRow - 1)};
        edit::selectionList[1] = {static_cast<float>(textRow), static_cast<float>(textRow + 5)};
        edit::aantalfiguren = 2;
        edit::selektet = 1;
        edit::recomputeSelectionTotals();
        edit::selectionBox = {100, 100, 300, 230};
        qmtest::layHatchedCanvas();
    }
    int32_t textRow = 0;
};

TEST_F(DragPreview, DrawnTwiceItIsGoneForEveryHandleAndDetail) {
    render::viewMode = 10;
    const std::vector<int32_t> before = canvasPicture();
    for (int32_t rows : {402, 1500, 7000}) {
        edit::selRowTotal = rows;
        for (int16_t handle = 1; handle <= 9; ++handle)
            for (int16_t ctrl : {0, 200}) {
                edit::drawScaleDragPreview(handle, ctrl, 17, -11);
                EXPECT_NE(canvasPicture(), before) << rows << " " << handle;
                edit::drawScaleDragPreview(handle, ctrl, 17, -11);
                ASSERT_EQ(canvasPicture(), before) << rows << " rows, handle " << handle << " ctrl " << ctrl;
                EXPECT_EQ(tekening.drawMode, platform::drawModeCopyPen);
                EXPECT_EQ(render::viewMode, 10);
            }
    }
}

TEST_F(DragPreview, DetailFollowsTheSelectedRows) {
    tekening.reset(640, 480);
    const auto changed = [] { return qmtest::paintedPixels().size(); };
    // Above 6,000 rows: one pixel per segment, the text block's included.
    edit::selRowTotal = 7000;
    edit::drawScaleDragPreview(1, 0, 0, 0);
    EXPECT_EQ(changed(), 3u);
    edit::drawScaleDragPreview(1, 0, 0, 0);
    EXPECT_EQ(changed(), 0u);
    // Up to 6,000: one pixel per point of a line, the text block in full with its marks.
    edit::selRowTotal = 1500;
    edit::drawScaleDragPreview(1, 0, 0, 0);
    const size_t withText = changed();
    EXPECT_GT(withText, 2u * linePoints + 20);
    edit::drawScaleDragPreview(1, 0, 0, 0);
    edit::aantalfiguren = 1;
    edit::drawScaleDragPreview(1, 0, 0, 0);
    EXPECT_EQ(changed(), 2u * linePoints);
}

TEST_F(DragPreview, DetailChangesJustPastItsRowBounds) {
    // At zoom 2 the points lie two pixels apart, so a whole line paints the pixels between them
    // too: each of its 199 steps covers 2 pixels (the end pixel is left open).
    tekening.reset(640, 480);
    render::zoom = 2;
    edit::aantalfiguren = 1;
    constexpr size_t wholeLines = 2 * (2 * (linePoints - 1));
    const struct {
        int32_t rows;
        size_t pixels;
    } cases[] = {{1200, wholeLines}, {1201, 2 * linePoints}, {6000, 2 * linePoints}, {6001, 2}};
    for (const auto& c : cases) {
        edit::selRowTotal = c.rows;
        edit::drawScaleDragPreview(1, 0, 0, 0);
        EXPECT_EQ(qmtest::paintedPixels().size(), c.pixels) << c.rows << " rows";
        edit::drawScaleDragPreview(1, 0, 0, 0);
        ASSERT_TRUE(qmtest::paintedPixels().empty()) << c.rows << " rows";
    }
}

TEST_F(DragPreview, HandlesScaleOnTheirAxesAndMirroringMarksTheText) {
    const auto pictureOf = [](int16_t handle, float dx, float dy) {
        qmtest::layHatchedCanvas();
        edit::drawScaleDragPreview(handle, 0, dx, dy);
        return canvasPicture();
    };
    EXPECT_EQ(pictureOf(6, 40, -10), pictureOf(6, 0, -10));
    EXPECT_EQ(pictureOf(7, 40, -10), pictureOf(7, 0, -10));
    EXPECT_EQ(pictureOf(8, 40, -10), pictureOf(8, 40, 0));
    EXPECT_EQ(pictureOf(9, 40, -10), pictureOf(9, 40, 0));
    EXPECT_NE(pictureOf(9, 40, -10), pictureOf(9, 0, 0));

    struct Case {
        int16_t handle;
        float dx, dy;
        float code;
    };
    // The box is 200 wide and 130 high: dragging a side past the opposite one mirrors.
    for (const Case& c : {Case{1, 5, 5, 1000}, Case{9, -300, 0, 1001}, Case{6, 0, 200, 1002},
                          Case{2, -300, 200, 1003}, Case{2, 10, -10, 1000}}) {
        edit::drawScaleDragPreview(c.handle, 0, c.dx, c.dy);
        EXPECT_EQ(store::segmentBuf[4].y, c.code) << c.handle;
        EXPECT_EQ(store::segmentBuf[4].x, 1);
    }
}

TEST_F(DragPreview, AMovedTextIsMarkedAndAOneLineArcTextGetsItsGuide) {
    tekening.reset(640, 480);
    edit::selectionList[0] = edit::selectionList[1];
    edit::aantalfiguren = 1;
    edit::selRowTotal = 5;
    // baseStart (150, 200) moved by (10, 0) is canvas (160, 280): a green box's corner.
    edit::drawScaleDragPreview(1, 0, 10, 0);
    EXPECT_EQ(tekening.getPixel(158, 278), 0xFFFFFF ^ platform::rgb(0, 255, 0));
    const auto plain = qmtest::paintedPixels();
    edit::drawScaleDragPreview(1, 0, 10, 0);

    text::rotationSin = 0, text::rotationCos = 1;
    edit::oneTextSelected = -1;
    edit::oneTextArcAngle = 0;
    edit::drawScaleDragPreview(1, 0, 10, 0);
    EXPECT_EQ(qmtest::paintedPixels(), plain);
    edit::drawScaleDragPreview(1, 0, 10, 0);
    for (float angle : {360.0f, -360.0f, 90.0f}) {
        edit::oneTextArcAngle = angle;
        edit::drawScaleDragPreview(1, 0, 10, 0);
        const auto withGuide = qmtest::paintedPixels();
        EXPECT_GT(withGuide.size(), plain.size() + 100) << angle;
        edit::drawScaleDragPreview(1, 0, 10, 0);
        EXPECT_TRUE(qmtest::paintedPixels().empty()) << angle;
        if (angle == 90.0f) continue;

        // A whole turn: the 100 units of baseline wrap once around a circle of radius 100 / 2 pi,
        // the cap line 30 units further out, both about the small centre mark.
        std::vector<qmtest::Pixel> guide;
        std::ranges::set_symmetric_difference(withGuide, plain, std::back_inserter(guide));
        double cx = 0, cy = 0;
        for (const auto& [x, y] : guide) cx += x, cy += y;
        cx /= static_cast<double>(guide.size());
        cy /= static_cast<double>(guide.size());
        const double base = 100 / (2 * 3.14159265);
        std::set<int> baseSectors, capSectors;
        for (const auto& [x, y] : guide) {
            const double r = std::hypot(x - cx, y - cy);
            const int sector =
                static_cast<int>((std::atan2(y - cy, x - cx) + 3.1416) / (2 * 3.1416) * 36) % 36;
            if (std::fabs(r - base) < 1.5)
                baseSectors.insert(sector);
            else if (std::fabs(r - base - 30) < 1.5)
                capSectors.insert(sector);
            else
                EXPECT_NEAR(r, 4, 1.5) << angle << ": pixel " << x << "," << y;
        }
        EXPECT_EQ(baseSectors.size(), 36u) << angle;
        EXPECT_EQ(capSectors.size(), 36u) << angle;
    }
}

} // namespace
