// Painting and reversing as a user does it on a real X server (Xvfb started by the test, the
// mouse moved by xdotool): a clockwise square opened from the recent-files list, colour view,
// Select all and a palette box fill it on the screen and turn it counter-clockwise; Drawing >
// Reverse cut direction turns it back.
#include "commands/commandrunner.h"
#include "shared/palette.h"
#include "startup/quillomarkform.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "render/figuredrawing.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class FillDirectionOnX : public qmtest::QmTest {};

TEST_F(FillDirectionOnX, APaletteBoxFillsTheSquareAndReversingTurnsItBack) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    // The probe's whole output is compared, so its printf texts have to stay the same as these
    // lines, and the name given here must match the registration at the end.
    EXPECT_EQ(screen.runProbe("filldirection"), "opened, clockwise\n"
                                                "selected 1 figures\n"
                                                "the screen shows the box's colour inside the square\n"
                                                "the square runs counter-clockwise\n"
                                                "reversed: the square runs clockwise\n");
}

} // namespace

namespace qmtest {

namespace {

// The sense of the square, the drawing's one segment, from its rows.
const char* senseOfSquare() {
    // The finder works through shared state: the search starts at searchFrom, and the marker it
    // finds is read from searchFrom, nextMarkerType and nextMarkerCount.
    store::searchFrom = store::firstFigureRow;
    store::findNextMarker();
    // Painting puts a box record of five rows before the figure, so the first marker may be the
    // record's. Skipping those rows lets this work both before and after the painting.
    if (store::nextMarkerType == store::figureBoxCode) {
        store::searchFrom += 5;
        store::findNextMarker();
    }
    store::figStart = store::searchFrom;
    store::figEnd = store::figStart + store::nextMarkerCount + 1;
    int16_t turning = 0;
    // The figure is passed through figStart and figEnd, which therefore have to be set first. A
    // positive angle means clockwise, and 0 is reported as an outline that does not close.
    render::computeFigureTurningAngle(turning);
    return turning > 0 ? "clockwise" : turning < 0 ? "counter-clockwise" : "not closed";
}

} // namespace

int fillDirectionProbe() {
    // Declared before the form so that it is destroyed after it.
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    // The points go up the left side first, which makes the square clockwise with y upward.
    const std::vector<store::Row> figures = {{-2, 5},    {200, 150}, {200, 350},
                                             {400, 350}, {400, 150}, {200, 150}};
    if (const int failed = userOpensDrawingOnStandardPlate(form, "square.qlo", figures)) return failed;
    std::printf("opened, %s\n", senseOfSquare());
    if (!runFromMenu(form, {form.schermmenuItem[0]}, 121)) return 5;
    if (!runFromMenu(form, {form.figuurmenuItem[4]}, 111)) return 6;
    std::printf("selected %d figures\n", edit::aantalfiguren);

    // Cleared so that a 21 left by an earlier command cannot end the wait below. The wait also
    // needs commandRunning at 0, so nothing is read while a command is still at work.
    commands::lastCommand = 0;
    if (!userDoes(clickThen(form.controlWidget("filcol(1)"), {})) ||
        !pumpUntil([] { return commands::lastCommand == 21 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "the palette box did not paint (last command %d)\n", commands::lastCommand);
        return 7;
    }
    // The condition is never true, so this just lets events run until the limit of 300 is over,
    // giving the fill time to reach the screen before the grab.
    pumpUntil([] { return false; }, 300);
    // The drawing point (300, 250) is the middle of the square, well clear of its outline. Its y
    // is subtracted because the canvas counts downward.
    const QPoint inside(static_cast<int>(std::lround(render::zoom * 300 + render::offX)),
                        static_cast<int>(std::lround(render::offY - render::zoom * 250)));
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, form.tekening->mapToGlobal(inside).x(), form.tekening->mapToGlobal(inside).y(), 1, 1)
                            .toImage();
    const QColor c = shot.pixelColor(0, 0);
    // The value 16777215 is white, full in all three channels. On a white background such a match
    // would not prove a fill, so it does not count.
    if (platform::rgb(c.red(), c.green(), c.blue()) == commands::currentColour && commands::currentColour != 16777215)
        std::printf("the screen shows the box's colour inside the square\n");
    else
        std::printf("inside the square the screen shows %d, the box's colour is %d\n",
                    platform::rgb(c.red(), c.green(), c.blue()), commands::currentColour);
    std::printf("the square runs %s\n", senseOfSquare());

    if (!runFromMenu(form, {form.tekenmenuitem[10]}, 43)) return 8;
    std::printf("reversed: the square runs %s\n", senseOfSquare());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("filldirection", qmtest::fillDirectionProbe);
