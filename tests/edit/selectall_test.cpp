// Select all (command 111): every figure lying inside the plate grown by 2 units is selected and
// its frame shown; a figure reaching beyond stays unselected; with nothing inside no frame.
#include "commands/dispatcher.h"
#include "render/selectiontotals.h"
#include "shared/mainwindowstate.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "render/redraw.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"
#include "support/selectionframepixels.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <QImage>

#include <cstdint>

namespace {

class SelectAll : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        store::newDrawing(0);
    }
    static void selectAll() {
        int16_t result = 0;
        commands::dispatchCommand(111, result);
    }
};

TEST_F(SelectAll, FiguresInsideThePlateAreSelectedAndFramedOthersNot) {
    const float l = store::rowAt(3).x;                                        // the plate's length
    qmtest::putRows(7, {{-2, 2}, {100, 100}, {200, 150}});                    // inside
    qmtest::putRows(10, {{-2, 3}, {300, 300}, {l - 80, 200}, {l - 50, 250}}); // inside
    qmtest::putRows(14, {{-2, 2}, {l - 100, 100}, {l + 3, 100}});             // reaches beyond them
    store::recountUsedRows();
    render::redrawCanvas();
    const platform::Canvas plain(platform::tekening);
    const int16_t undoSlot = store::undoSlot;
    commands::editMode = commands::editBox;

    selectAll();
    ASSERT_EQ(edit::aantalfiguren, 2);
    EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{7, 9}));
    EXPECT_EQ(edit::selectionList[1], (edit::SelectionEntry{10, 13}));
    EXPECT_EQ(edit::selektet, 1);
    EXPECT_EQ(edit::selRowTotal, 2 + 3);
    EXPECT_EQ(edit::selectionBox.xmax, l - 50);
    EXPECT_EQ(commands::editMode, commands::editSelect);
    EXPECT_EQ(store::undoSlot, undoSlot); // no undo point
    // The frame and its start marks stand once over the drawing; the search window's is gone.
    EXPECT_EQ(qmtest::frameOnCanvas(plain, 0), qmtest::FrameOnCanvas::shown);
}

TEST_F(SelectAll, ASelectedTextBeforeLeavesNoMarkBehind) {
    // One text of one line selected alone, its frame with the bend circle standing; Select all
    // then takes the square too, and the window frame it showed meanwhile goes whole.
    qmtest::putRows(7, {{-2, 2}, {100, 100}, {200, 150}});
    qmtest::putRows(10, {{-20, 5}, {300, 300}, {360, 300}, {360, 320}, {300, 320}, {1, 1}});
    text::textLineAt(1).text = "A";
    store::recountUsedRows();
    render::redrawCanvas();
    const QImage plain = platform::tekening.image().copy();
    edit::selectionList[0] = {10, 15};
    edit::aantalfiguren = 1;
    edit::selektet = 1;
    edit::recomputeSelectionTotals();
    edit::updateSelectionFrameAndLabels();
    edit::drawSelectionFrame(0);

    selectAll();
    ASSERT_EQ(edit::aantalfiguren, 2);
    edit::drawSelectionFrame(0); // the frame taken off again
    EXPECT_TRUE(platform::tekening.image() == plain);
}

TEST_F(SelectAll, WithNothingInsideNoFrameIsShown) {
    render::redrawCanvas();
    const QImage plain = platform::tekening.image().copy();
    selectAll();
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::aantalfiguren, 0);
    EXPECT_TRUE(platform::tekening.image() == plain);
}

} // namespace
