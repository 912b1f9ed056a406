// Redrawing the figures around a changed area in colour view: the overlap test, the two passes
// that take in the neighbours of the changed figures, the order of drawing, the modes, figure
// box records as the figures' boxes, and a large selection left as it was.
#include "edit/arearedraw.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace {

using platform::rgb;
using platform::tekening;

constexpr int32_t white = 0xFFFFFF, black = 0;
constexpr int32_t red = rgb(255, 0, 0), green = rgb(0, 255, 0), blue = rgb(0, 0, 255);

class AreaRedraw : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480; // canvas (x, 480 - y)
        render::viewMode = 10;
        tekening.reset(640, 480);
        qmtest::layOutline(600, 400);
        row_ = 7;
    }
    struct Box {
        float xmin, ymin, xmax, ymax;
    };
    // A filled square figure behind its box record; the record's box is the square's unless
    // another is given.
    void laySquare(Box b, int32_t fill) { laySquare(b, fill, b); }
    void laySquare(Box b, int32_t fill, Box recorded) {
        qmtest::putRows(row_, {{-30, 4},
                               {recorded.xmin, recorded.ymin},
                               {recorded.xmax, recorded.ymax},
                               {1, static_cast<float>(fill)},
                               {1, 5},
                               {-2, 5},
                               {b.xmin, b.ymin},
                               {b.xmax, b.ymin},
                               {b.xmax, b.ymax},
                               {b.xmin, b.ymax},
                               {b.xmin, b.ymin}});
        row_ += 11;
        store::recountUsedRows();
    }
    static int32_t at(float x, float y) {
        return tekening.getPixel(static_cast<int32_t>(x), static_cast<int32_t>(480 - y));
    }
    static void paintCanvas(int32_t colour) { tekening.filledBox(0, 0, 639, 479, colour); }
    int32_t row_ = 7;
};

TEST_F(AreaRedraw, BoxOverlapsWindowOnlyWhereBothAxesCrossStrictly) {
    struct Case {
        store::FigureBox box; // xmin, xmax, ymin, ymax
        bool overlaps;
    } cases[] = {
        {{120, 180, 120, 180}, true},  // inside
        {{50, 250, 50, 250}, true},    // around it
        {{150, 250, 150, 250}, true},  // over one corner
        {{100, 200, 120, 180}, false}, // both x edges on the window's
        {{50, 100, 120, 180}, false},  // touching its left edge
        {{20, 90, 120, 180}, false},   // left of it
        {{120, 180, 250, 300}, false}, // above it
        {{120, 180, 200, 300}, false}, // on its top edge
    };
    for (const Case& c : cases) {
        store::figureBox = c.box;
        EXPECT_EQ(edit::boxOverlapsWindow(100, 200, 100, 200), c.overlaps)
            << c.box.xmin << " " << c.box.xmax << " " << c.box.ymin << " " << c.box.ymax;
    }
}

TEST_F(AreaRedraw, NeighboursOfTheChangedFiguresAreDrawnInRowOrderOthersLeftAlone) {
    laySquare({100, 100, 150, 150}, red);   // the changed figure
    laySquare({140, 140, 200, 200}, green); // overlaps it
    laySquare({190, 190, 250, 250}, blue);  // overlaps only the green one
    laySquare({400, 300, 450, 350}, black); // overlaps neither
    int16_t mode = 2;
    edit::redrawFiguresInWindow(mode, 100, 150, 100, 150);
    EXPECT_EQ(at(110, 110), red);
    EXPECT_EQ(at(170, 170), green);
    EXPECT_EQ(at(240, 240), blue);  // in the second pass
    EXPECT_EQ(at(145, 145), green); // later rows paint over earlier ones
    EXPECT_EQ(at(195, 195), blue);
    EXPECT_EQ(at(420, 320), white); // untouched
}

TEST_F(AreaRedraw, ModesEraseTheCoveredAreaDrawOrEraseTheFigures) {
    laySquare({100, 100, 150, 150}, red);
    laySquare({140, 140, 200, 200}, green);
    laySquare({190, 190, 250, 250}, blue);
    struct Case {
        int16_t mode, texts, modeAfter;
        int32_t figure, gap, beyond; // colours at (110, 110), (190, 110) and (300, 300)
    } cases[] = {
        {3, 0, 2, red, black, black}, // no text selected: only drawn
        {3, 1, 0, red, white, black}, // a text among them: the covered area erased first
        {0, 0, 0, red, white, black}, // (190, 110) lies in the union of the red and green boxes
        {2, 0, 2, red, black, black}, {1, 0, 1, white, black, black}, // the figures painted white
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.texts);
        paintCanvas(black);
        edit::tekstgeselekteerd = c.texts;
        int16_t mode = c.mode;
        edit::redrawFiguresInWindow(mode, 100, 150, 100, 150);
        EXPECT_EQ(mode, c.modeAfter);
        EXPECT_EQ(at(110, 110), c.figure);
        EXPECT_EQ(at(190, 110), c.gap);
        EXPECT_EQ(at(300, 300), c.beyond);
        EXPECT_EQ(at(240, 240), c.mode == 1 ? white : blue);
    }
}

TEST_F(AreaRedraw, NothingOverlappingErasesNothing) {
    laySquare({100, 100, 150, 150}, red);
    paintCanvas(black);
    const QImage before = tekening.image().copy();
    int16_t mode = 0;
    edit::redrawFiguresInWindow(mode, 400, 450, 300, 350);
    EXPECT_TRUE(tekening.image() == before);
}

TEST_F(AreaRedraw, AFigureIsJudgedByItsBoxRecordNotItsPoints) {
    render::viewMode = 0;                                       // outlines, where the points lie
    laySquare({100, 100, 150, 150}, red, {400, 300, 450, 350}); // a record that disagrees
    int16_t mode = 2;
    edit::redrawFiguresInWindow(mode, 100, 150, 100, 150);
    EXPECT_EQ(at(100, 120), white);
    edit::redrawFiguresInWindow(mode, 400, 450, 300, 350);
    EXPECT_NE(at(100, 120), white);
}

TEST_F(AreaRedraw, ALargeSelectionKeepsEveryEntry) {
    // 20,000 selected lines, every one crossing the changed area.
    render::viewMode = 0;
    constexpr int32_t n = 20000;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t r = 7 + 3 * j;
        qmtest::putRows(r, {{-2, 2}, {110, 110}, {190, 190}});
        edit::selectionList[static_cast<size_t>(j)] = {static_cast<float>(r), static_cast<float>(r + 2)};
    }
    edit::aantalfiguren = n;
    edit::selektet = 1;
    store::recountUsedRows();
    const auto before = edit::selectionList;
    int16_t mode = 2;
    edit::redrawFiguresInWindow(mode, 100, 200, 100, 200);
    EXPECT_TRUE(before == edit::selectionList);
    EXPECT_EQ(edit::aantalfiguren, n);
    EXPECT_NE(at(150, 150), white); // the lines were drawn
}

} // namespace
