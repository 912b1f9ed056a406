// The select tool as a user works it on a real X server (Xvfb started by the test, mouse and
// keys by xdotool): a click on one square, a Shift click on a second, a window dragged around a
// third with Shift held, Delete: the three are gone; Undo brings them back.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "shared/selection.h"
#include "files/drawingfilebuilder.h"
#include "platform/canvaswidget.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QMenuBar>

#include <cstdio>
#include <string>

namespace {

// Plays a user's mouse and key input against the real program on its own X screen and compares the
// text that comes back. The test starts the screen, skips if it cannot, and runs the probe
// registered as selecttool; the probe opens a drawing of three squares through the recent files
// and prints one line after each step. The two halves meet only in that printed text, so a changed
// printf needs the same change in the expected string. The steps build on one another: each Shift
// step adds to the selection left by the step before, and Delete takes what they gathered.
class SelectToolOnX : public qmtest::QmTest {};

TEST_F(SelectToolOnX, ClickShiftClickAndAShiftWindowSelectThreeFiguresThatDeleteRemoves) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("selecttool"), "click: 1 selected\n"
                                             "shift click: 2 selected\n"
                                             "shift window: 3 selected\n"
                                             "delete: 0 squares left\n"
                                             "undo: 3 squares back\n");
}

} // namespace

namespace qmtest {

namespace {

// The squares' first points: (100, 100), (300, 100), (500, 300), each 100 wide.
constexpr float squareX[3] = {100, 300, 500};
constexpr float squareY[3] = {100, 100, 300};

// x and y are copies which worldToScreen overwrites with canvas pixels; mapToGlobal then adds the
// canvas position, because the mouse is moved in screen coordinates.
QPoint onScreen(const commands::QuillomarkForm& form, float x, float y) {
    render::worldToScreen(x, y);
    return form.tekening->mapToGlobal(
        QPoint(static_cast<int>(vb::roundHalfEven(x)), static_cast<int>(vb::roundHalfEven(y))));
}

// The squares still in the drawing: a polyline marker whose first point is a square's.
int squaresLeft() {
    int n = 0;
    // The loop stops one row short of MAXPOINTER because the check also reads row r + 1.
    for (int32_t r = store::firstFigureRow; r < store::MAXPOINTER; ++r)
        for (int i = 0; i < 3; ++i)
            if (store::markerCode(store::rowAt(r)) == -2 && store::rowAt(r + 1).x == squareX[i] &&
                store::rowAt(r + 1).y == squareY[i])
                ++n;
    return n;
}

} // namespace

int selectToolProbe() {
    const ShippedProgramFolder folder;
    DrawingFileParts parts;
    parts.name = "squares.qlo";
    parts.foreground = outlineRows(786, 563);
    for (int i = 0; i < 3; ++i) {
        const float x = squareX[i], y = squareY[i];
        // The fifth point repeats the first to close the square: for i = 2 it runs (500, 300),
        // (600, 300), (600, 400), (500, 400), (500, 300).
        append(parts.foreground, {{-2, 5}, {x, y}, {x + 100, y}, {x + 100, y + 100}, {x, y + 100}, {x, y}});
    }
    putInRecentFiles(parts.name, buildDrawingFile(parts));

    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    if (!userOpensFirstRecentFile(form, parts.name)) return 4;
    // Each wait asks for this as well as for the count, so a step does not begin while the
    // previous command is still running.
    const auto idle = [] { return commands::commandRunning == 0; };

    const QStringList click = {"click", "1", "sleep", "0.3"};
    userDoesUntil(mouseTo(onScreen(form, 100, 100)) + click, [&] { return idle() && edit::aantalfiguren == 1; });
    std::printf("click: %d selected\n", edit::aantalfiguren);

    userDoesUntil(mouseTo(onScreen(form, 300, 100)) + QStringList{"keydown", "shift", "sleep", "0.3"} + click +
                      QStringList{"keyup", "shift", "sleep", "0.3"},
                  [&] { return idle() && edit::aantalfiguren == 2; });
    std::printf("shift click: %d selected\n", edit::aantalfiguren);

    // The window reaches 20 units beyond the third square, 480..620 by 280..420, and stays clear
    // of the other two, whose tops are at y 200.
    const QPoint from = onScreen(form, 480, 420), to = onScreen(form, 620, 280);
    // Shift goes down before the button and comes up after it, so it is held for the whole drag.
    userDoesUntil(QStringList{"keydown", "shift", "sleep", "0.3"} + mouseTo(from) +
                      QStringList{"mousedown", "1", "sleep", "0.3"} + mouseTo(from + QPoint(20, 20)) +
                      QStringList{"sleep", "0.3"} + mouseTo(to) +
                      QStringList{"sleep", "0.3", "mouseup", "1", "sleep", "0.3", "keyup", "shift", "sleep", "0.3"},
                  [&] { return idle() && edit::aantalfiguren == 3; });
    std::printf("shift window: %d selected\n", edit::aantalfiguren);

    userDoesUntil({"key", "Delete", "sleep", "0.3"}, [&] { return idle() && squaresLeft() == 0; });
    std::printf("delete: %d squares left\n", squaresLeft());

    // When the menu click fails, the || skips the wait; the line then printed differs from the
    // expected text, so the test fails.
    if (!clickThroughMenus(form.menuBar(), {form.figuurmenuItem[0]}) ||
        !pumpUntil([&] { return idle() && squaresLeft() == 3; }))
        std::printf("undo did not bring the squares back: %d\n", squaresLeft());
    else
        std::printf("undo: %d squares back\n", squaresLeft());

    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("selecttool", qmtest::selectToolProbe);
