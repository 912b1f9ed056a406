// The figure row transform by its modes: points, box records, mirrored figures' direction and
// text records, and the selection box after it.
#include "edit/figuretransform.h"
#include "shared/selection.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "support/fontconfiguration.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <cmath>
#include <numbers>
#include <cstdint>
#include <vector>

namespace {

using store::Row;

// Both ends count, hence the + 1. The rows are copied, so the result is a picture of them that
// later changes to the drawing leave alone.
std::vector<Row> rowsOf(int32_t from, int32_t to) {
    return {store::drawingRows.begin() + from, store::drawingRows.begin() + to + 1};
}

class FigureTransform : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        store::newDrawing(0);
    }
    // Selects rows start..end as the only figure, with the selection box given.
    static void selectFigure(int32_t start, int32_t end, edit::SelectionBox box) {
        // Call this only after the rows are laid, since it ends by recounting the used rows. The
        // figure is named twice, in the selection list (as floats) and in figStart and figEnd, and
        // both must give the same rows.
        edit::selectionList[0] = {static_cast<float>(start), static_cast<float>(end)};
        edit::aantalfiguren = 1;
        edit::selektet = 1;
        edit::selectionBox = box;
        store::figStart = start;
        store::figEnd = end;
        store::recountUsedRows();
    }
};

// The y arguments run downward, so a negative argY means up, or a positive height. Modes 2 and 9
// take a drag in pixels: 20 at zoom 2 is 10 units, and (10 + 10) / 10 gives the factor 2. Mode 100
// takes the new size and mode 103 the offset. In the corner case 5 up on a height of 10 gives 1.5,
// more than the 23 / 20 in x, so both take 1.5; dragged inward in x, the same half is subtracted
// and x gets 0.5.
TEST_F(FigureTransform, ModesScaleMirrorAndMoveThePoints) {
    struct Case {
        const char* what;
        int16_t mode, symmetric;
        float zoom;
        edit::SelectionBox box;
        float argX, argY;
        std::vector<Row> points, expected;
    };
    // With symmetric 200 the opposite sides move as well: 2 right and 1 up on 20 x 10 make (20 +
    // 4) / 20 and (10 + 2) / 10, both 1.2, and the shift by (-2, -1) keeps the centre at (10, 5).
    const Case cases[] = {
        {"right side, 20 pixels at zoom 2: factor 2 about xmin", 9, 0, 2, {0, 0, 10, 10}, 20, 0,
         {{0, 0}, {5, 5}, {10, 10}}, {{0, 0}, {10, 5}, {20, 10}}},
        {"top-right corner kept proportional: 1.5 and 1.5", 2, 0, 1, {0, 0, 20, 10}, 3, -5,
         {{0, 0}, {10, 5}, {20, 10}}, {{0, 0}, {15, 7.5f}, {30, 15}}},
        {"the same dragged inward in x: 0.5 and 1.5", 2, 0, 1, {0, 0, 20, 10}, -3, -5,
         {{0, 0}, {20, 10}}, {{0, 0}, {10, 15}}},
        {"symmetric corner: 1.2, 1.2 and shift (-2, -1)", 2, 200, 1, {0, 0, 20, 10}, 2, -1,
         {{0, 0}, {20, 10}}, {{-2, -1}, {22, 11}}},
        {"size to 40 x 30: 2 and 3 about (5, 5)", 100, 0, 1, {5, 5, 25, 15}, 40, -30,
         {{5, 5}, {15, 10}, {25, 15}}, {{5, 5}, {25, 20}, {45, 35}}},
        {"move by (5, -3)", 103, 0, 1, {0, 0, 10, 10}, 5, -3, {{0, 0}, {10, 10}}, {{5, 3}, {15, 13}}},
        {"1.99997 is applied as 2", 100, 0, 1, {0, 0, 10, 10}, 19.9997f, -10, {{0, 0}, {10, 10}}, {{0, 0}, {20, 10}}},
        {"1.9999 is applied as it is", 100, 0, 1, {0, 0, 10, 10}, 19.999f, -10, {{0, 0}, {10, 10}},
         {{0, 0}, {static_cast<float>(10.0L * (19.999f / 10.0f)), 10}}},
        {"sized up 20,000 times", 100, 0, 1, {0, 0, 10, 10}, 200000, -10, {{0, 0}, {10, 10}}, {{0, 0}, {200000, 10}}},
    };
    for (const Case& c : cases) {
        store::newDrawing(0);
        render::zoom = c.zoom;
        const auto n = static_cast<int32_t>(c.points.size());
        // The marker row holds the type and the count of points, so n points fill rows 8 to 7 + n
        // and the figure ends there.
        store::rowAt(7) = {-2, static_cast<float>(n)};
        for (int32_t k = 0; k < n; ++k) store::rowAt(8 + k) = c.points[static_cast<size_t>(k)];
        selectFigure(7, 7 + n, c.box);
        edit::transformFigureRows(0, c.mode, c.symmetric, c.argX, c.argY);
        EXPECT_EQ(rowsOf(8, 7 + n), c.expected) << c.what;
    }
    // Together with the table this bounds the tolerance: 0.49996 lies 0.00004 from a half and is
    // snapped, while 1.9999 lies 0.0001 from 2 and is kept.
    EXPECT_EQ(edit::snapFactor(20000.00001), 20000.0);
    EXPECT_EQ(edit::snapFactor(0.49996), 0.5);
}

// The box does not take the factors the rows get. In mode 2 the plain 2 and 3 are added to xmax
// and ymax without a common proportion, and the 200 passed as second argument does not move the
// opposite sides. Modes 100 and 103 use 4 and 6 undivided by the zoom, and the mirror modes 101
// and 102 leave the box as it is.
TEST_F(FigureTransform, TheSelectionBoxFollowsByTheRawDeltas) {
    struct Case {
        int16_t mode;
        edit::SelectionBox expected;
    };
    // At zoom 2 from the box (10, 20, 30, 40) with (4, -6): dx 2, dy 3 upward.
    const Case cases[] = {
        {2, {10, 20, 32, 43}}, {3, {12, 23, 30, 40}}, {4, {12, 20, 30, 43}}, {5, {10, 23, 32, 40}},
        {6, {10, 20, 30, 43}}, {7, {10, 23, 30, 40}}, {8, {12, 20, 30, 40}}, {9, {10, 20, 32, 40}},
        {100, {10, 20, 14, 26}}, {101, {10, 20, 30, 40}}, {102, {10, 20, 30, 40}}, {103, {14, 26, 34, 46}},
    };
    render::zoom = 2;
    for (const Case& c : cases) {
        // The update changes the box in place, so each case has to start it afresh.
        edit::selectionBox = {10, 20, 30, 40};
        edit::updateSelectionBoxAfterTransform(c.mode, 200, 4, -6);
        EXPECT_EQ(edit::selectionBox.xmin, c.expected.xmin) << c.mode;
        EXPECT_EQ(edit::selectionBox.ymin, c.expected.ymin) << c.mode;
        EXPECT_EQ(edit::selectionBox.xmax, c.expected.xmax) << c.mode;
        EXPECT_EQ(edit::selectionBox.ymax, c.expected.ymax) << c.mode;
    }
    // Sized to no width: the side is widened, so the next transform has something to divide by.
    edit::selectionBox = {10, 20, 30, 40};
    edit::updateSelectionBoxAfterTransform(100, 0, 0, -20);
    // Width 0 puts both sides at x = 10, and each is then moved out by half a unit.
    EXPECT_EQ(edit::selectionBox.xmin, 9.5f);
    EXPECT_EQ(edit::selectionBox.xmax, 10.5f);
}

TEST_F(FigureTransform, MirroringAFigureWithABoxRecordReversesIt) {
    // A clockwise square of two segments with a free row between them, and its record.
    const auto lay = [](bool withRecord) {
        store::newDrawing(0);
        // The record's last row starts at 9, a value neither outcome keeps: it is rewritten as end
        // row minus start row, 19 - 12 = 7 after the reversal and 20 - 12 = 8 after the half-turn.
        if (withRecord) qmtest::putRows(7, {{-30, 4}, {10, 10}, {20, 20}, {1, 255}, {1, 9}});
        qmtest::putRows(12, {{-2, 3}, {10, 10}, {10, 20}, {20, 20}, {0, 0}, {-2, 3}, {20, 20}, {20, 10}, {10, 10}});
        selectFigure(12, 20, {10, 10, 20, 20});
    };
    lay(true);
    edit::transformFigureRows(0, edit::transformMirrorLeftRight, 0, 0, 0);
    // Mirroring by itself would make the clockwise square run counter-clockwise. Reversing the
    // points within each segment and swapping the two segments restores the direction, and packing
    // them together leaves the free row at the end, in row 20.
    EXPECT_EQ(rowsOf(12, 20), (std::vector<Row>{{-2, 3}, {20, 10}, {10, 10}, {10, 20}, {-2, 3}, {10, 20}, {20, 20},
                                                 {20, 10}, {0, 0}}));
    // The entry gives up the freed row, so the figure is now rows 12 to 19.
    EXPECT_EQ(edit::selectionList[0].endRow, 19.0f);
    EXPECT_EQ(rowsOf(7, 11), (std::vector<Row>{{-30, 4}, {10, 10}, {20, 20}, {1, 255}, {1, 7}}));

    lay(false);
    edit::transformFigureRows(0, edit::transformMirrorLeftRight, 0, 0, 0);
    // Without a record the points are mirrored where they stand, so the square now runs
    // counter-clockwise, and the free row and the end row keep their places.
    EXPECT_EQ(rowsOf(12, 20), (std::vector<Row>{{-2, 3}, {20, 10}, {20, 20}, {10, 20}, {0, 0}, {-2, 3}, {10, 20},
                                                 {10, 10}, {20, 10}}));
    EXPECT_EQ(edit::selectionList[0].endRow, 20.0f);

    lay(true); // both factors -1: a half-turn, nothing reversed
    edit::transformFigureRows(0, edit::transformSize, 0, -10, 10);
    // Row 15 is the point (20, 20) turned about (10, 10) to (0, 0), while row 16 is the free row.
    // A free row is passed over; treated as a point it would have become (20, 20).
    EXPECT_EQ(rowsOf(12, 20), (std::vector<Row>{{-2, 3}, {10, 10}, {10, 0}, {0, 0}, {0, 0}, {-2, 3}, {0, 0},
                                                 {0, 10}, {10, 10}}));
    // The turn takes the upper corner (20, 20) to (0, 0), so the record's corners are put back in
    // order, lowest first.
    EXPECT_EQ(rowsOf(7, 11), (std::vector<Row>{{-30, 4}, {0, 0}, {10, 10}, {1, 255}, {1, 8}}));
}

TEST_F(FigureTransform, MovingMovesTheTextPointsAndTheBoxRecord) {
    qmtest::putRows(7, {{-30, 4}, {10, 10}, {20, 20}, {1, 255}, {1, 5}});
    qmtest::putRows(12, {{-2, 5}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}});
    selectFigure(12, 17, {10, 10, 20, 20});
    edit::transformFigureRows(0, edit::transformMove, 0, 5, -3);
    // Of the record only the two corner rows take the offset; shifted like points, its last two
    // rows would lose the colour 255 and the length 5.
    EXPECT_EQ(rowsOf(7, 17), (std::vector<Row>{{-30, 4}, {15, 13}, {25, 23}, {1, 255}, {1, 5}, {-2, 5}, {15, 13},
                                                {15, 23}, {25, 23}, {25, 13}, {15, 13}}));

    // A text in DejaVu Sans is measured again where it went: its baseline ends after the A's
    // advance of 1401 font units.
    const qmtest::TestFontConfiguration fonts(dir);
    const std::string missing = fonts.missing({qmtest::TestFace::dejaVuSans});
    // Skipping ends the test here; the checks above need no font and have already run.
    if (!missing.empty()) GTEST_SKIP() << missing;
    text::TextLineRecord& t = text::textLineAt(1);
    t.fontKind = 1;
    text::stringToFaceName(t, "DejaVu Sans");
    t.weight = 400;
    t.text = "A";
    t.origin = t.baseStart = {10, 10};
    t.baseEnd = {20, 10};
    t.topEnd = t.topEndSlanted = {20, 15};
    t.height = 5;
    t.widthPercent = 100;
    qmtest::putRows(20, {{-20, 5}, {10, 10}, {20, 10}, {20, 15}, {10, 15}, {1, 1}});
    selectFigure(20, 25, {10, 10, 20, 15});
    edit::transformFigureRows(0, edit::transformMove, 0, 5, -3);
    EXPECT_EQ(t.origin.x, 15.0f);
    EXPECT_EQ(t.origin.y, 13.0f);
    // Shifting the old end would give x = 20 + 5 = 25. Measuring gives about 15 + 4.835 = 19.835,
    // which shows that the end comes from the font and not from the move.
    EXPECT_NEAR(t.baseEnd.x, 15 + 1401 * (5.0 / 1798 * 9.99 / 8.05), 1e-4);
    EXPECT_EQ(t.baseEnd.y, 13.0f);
    EXPECT_EQ(t.topEndSlanted.y, 18.0f);
    EXPECT_EQ(t.height, 5.0f);
    EXPECT_EQ(t.widthPercent, 100.0f);
}

// The 2 x 2 map by which a text record places its glyphs: the baseline direction turned by the
// rotation, glyph x scaled by height and width percentage and slanted by the italic angle.
struct TextMap {
    // The map is stored by rows: a glyph point (x, y) lands at (a x + b y, c x + d y) from the
    // text's origin.
    double a, b, c, d;
};

TextMap mapOf(const text::TextLineRecord& t) {
    // Scale and slant form the matrix (m11, m12; 0, m22), and the rotation is multiplied in from
    // the left. Height 5 at 100 %, upright and turned 30 degrees, gives a = d = 4.33, b = -2.5 and
    // c = 2.5.
    const double r = t.rotation * std::numbers::pi / 180.0, cr = std::cos(r), sr = std::sin(r);
    const double m11 = t.height * t.widthPercent / 100.0, m12 = t.height * std::tan(t.italicAngle * std::numbers::pi / 180.0);
    const double m22 = t.height;
    return {cr * m11, cr * m12 - sr * m22, sr * m11, sr * m12 + cr * m22};
}

TEST_F(FigureTransform, TextRecordsTakeTheChangeAsRotationHeightWidthAndSlant) {
    struct Case {
        const char* what;
        float rotation, height, italic;
        int16_t mode;
        float argX, argY;
        double factorX, factorY;
        float newRotation, newHeight, newWidth, newItalic;
    };
    // On the selection box (0, 0, 40, 20) at zoom 1; every text starts at width 100 %.
    const Case cases[] = {
        {"mirrored left-right", 0, 5, 15, 101, 0, 0, -1, 1, 0, 5, -100, -15},
        {"mirrored top-bottom", 0, 5, 0, 102, 0, 0, 1, -1, 180, 5, -100, 0},
        {"height doubled", 0, 5, 0, 6, 0, -20, 1, 2, 0, 10, 50, 0},
        {"doubled at 30 degrees", 30, 5, 0, 100, 80, -40, 2, 2, 30, 10, 100, 0},
        {"turned past 270", 225, 5, 0, 102, 0, 0, 1, -1, -45, 5, -100, 0},
    };
    // A top-bottom mirror is expected as a half-turn with a negative width: cos 180 times -5 keeps
    // x at 5, and cos 180 times 5 makes y -5. At 225 degrees the mirrored baseline points to 135,
    // the half-turn makes that 315, and it is kept as -45.
    for (const Case& c : cases) {
        store::newDrawing(0);
        render::zoom = 1;
        text::TextLineRecord& t = text::textLineAt(1);
        t.text = "A";
        const double r = c.rotation * std::numbers::pi / 180.0;
        const double ux = std::cos(r), uy = std::sin(r), vx = -uy, vy = ux; // baseline and up
        const double slant = c.height * std::tan(c.italic * std::numbers::pi / 180.0);
        t.origin = t.baseStart = {20, 10};
        t.baseEnd = {static_cast<float>(20 + 8 * ux), static_cast<float>(10 + 8 * uy)};
        t.topEnd = {static_cast<float>(t.baseEnd.x + c.height * vx), static_cast<float>(t.baseEnd.y + c.height * vy)};
        t.topEndSlanted = {static_cast<float>(t.topEnd.x + slant * ux), static_cast<float>(t.topEnd.y + slant * uy)};
        t.height = c.height;
        t.widthPercent = 100;
        t.spacing = 2;
        t.italicAngle = c.italic;
        t.rotation = c.rotation;
        // Taken before the transform, which changes the record in place.
        const TextMap before = mapOf(t);
        qmtest::putRows(7, {{-20, 5}, {15, 5}, {25, 5}, {25, 15}, {15, 15}, {1, 1}});
        // The factors come from this box and not from the block's corners: sizing to 80 x 40 on 40
        // x 20 gives 2 and 2.
        selectFigure(7, 12, {0, 0, 40, 20});

        edit::transformFigureRows(0, c.mode, 0, c.argX, c.argY);
        EXPECT_NEAR(t.rotation, c.newRotation, 1e-3) << c.what;
        EXPECT_NEAR(t.height, c.newHeight, 1e-4) << c.what;
        EXPECT_NEAR(t.widthPercent, c.newWidth, 1e-3) << c.what;
        // The spacing follows the width percentage, sign included: 2 becomes 1 at 50 % and -2 at
        // -100 %.
        EXPECT_NEAR(t.spacing, 2 * c.newWidth / 100, 1e-5) << c.what;
        EXPECT_NEAR(t.italicAngle, c.newItalic, 1e-3) << c.what;
        // The glyphs land where the change puts them: the record's map is the change after the old one.
        const TextMap after = mapOf(t);
        EXPECT_NEAR(after.a, c.factorX * before.a, 1e-3) << c.what;
        EXPECT_NEAR(after.b, c.factorX * before.b, 1e-3) << c.what;
        EXPECT_NEAR(after.c, c.factorY * before.c, 1e-3) << c.what;
        EXPECT_NEAR(after.d, c.factorY * before.d, 1e-3) << c.what;
    }
}

// The record's points coincide and its height is 0, so its map is zero and no rotation, width or
// slant could be read back from it. The points still take the factor 80 / 40 = 2, which puts the
// origin's x at 40.
TEST_F(FigureTransform, ATextWithoutHeightKeepsItsFields) {
    text::TextLineRecord& t = text::textLineAt(1);
    t.text = "A";
    t.origin = t.baseStart = t.baseEnd = t.topEnd = t.topEndSlanted = {20, 10};
    t.widthPercent = 100;
    t.rotation = 10;
    qmtest::putRows(7, {{-20, 5}, {20, 10}, {20, 10}, {20, 10}, {20, 10}, {1, 1}});
    selectFigure(7, 12, {0, 0, 40, 20});
    render::zoom = 1;
    edit::transformFigureRows(0, edit::transformSize, 0, 80, -40);
    EXPECT_EQ(t.origin.x, 40.0f);
    EXPECT_EQ(t.height, 0.0f);
    EXPECT_EQ(t.widthPercent, 100.0f);
    EXPECT_EQ(t.rotation, 10.0f);
}

} // namespace
