// Drawing shapes as a new user does on a real X server (Xvfb started by the test, mouse and keys
// by xdotool): the box tool's button and a drag on the canvas draw a box; the short-cut "c" and a
// drag with Ctrl held draw a circle; Selection > Undo takes each away again.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "shared/selection.h"
#include "platform/canvaswidget.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QMenuBar>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class ShapesOnX : public qmtest::QmTest {};

TEST_F(ShapesOnX, TheBoxToolAndTheCircleShortCutDrawShapesThatUndoTakesAway) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("shapes"), "box tool: -2 of 5 points from (200, 300) over (300, 220)\n"
                                         "undo: the box is gone\n"
                                         "c with Ctrl: -3 of 3 points from (240, 300) over (240, 220)\n"
                                         "undo: the circle is gone\n");
}

} // namespace

namespace qmtest {

namespace {

// The segment the drawing tools wrote last, its code, count and its first point and the point
// after it in canvas pixels.
std::string lastShape() {
    const auto row = static_cast<int32_t>(edit::selectionList[0].startRow);
    const store::Row marker = store::drawingRows[static_cast<size_t>(row)];
    store::Row a = store::drawingRows[static_cast<size_t>(row + 1)];
    store::Row b = store::drawingRows[static_cast<size_t>(row + (marker.y > 3 ? 3 : 2))];
    render::worldToScreen(a.x, a.y);
    render::worldToScreen(b.x, b.y);
    char text[160];
    std::snprintf(text, sizeof text, "%g of %g points from (%ld, %ld) over (%ld, %ld)", marker.x, marker.y,
                  std::lround(a.x), std::lround(a.y), std::lround(b.x), std::lround(b.y));
    return text;
}

bool undoFromMenu(commands::QuillomarkForm& form, int32_t shapeRow) {
    commands::lastCommand = 0;
    if (clickThroughMenus(form.menuBar(), {form.figuurmenuItem[0]}) &&
        pumpUntil([] { return commands::lastCommand == 140 && commands::commandRunning == 0; }))
        return store::drawingRows[static_cast<size_t>(shapeRow)].x == 0;
    std::fprintf(stderr, "undo did not run (last command %d)\n", commands::lastCommand);
    return false;
}

} // namespace

int shapesProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    QWidget* canvas = form.tekening;

    // The box tool's button, then a drag on the canvas from (200, 300) to (300, 220).
    commands::lastCommand = 0;
    if (!userDoes(clickThen(form.controlWidget("Picture53"), {"sleep", "0.3"}) +
                  dragOnWidget(canvas, {{200, 300}, {203, 303}, {260, 260}, {300, 220}})) ||
        !pumpUntil([] { return commands::lastCommand == 66 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "the box tool did not run (last command %d)\n", commands::lastCommand);
        return 4;
    }
    std::printf("box tool: %s\n", lastShape().c_str());
    if (undoFromMenu(form, static_cast<int32_t>(edit::selectionList[0].startRow)))
        std::printf("undo: the box is gone\n");

    // "c" starts the circle or ellipse tool; Ctrl held through the drag squares the box, so the
    // drag to (300, 240) gives a circle of side 80.
    commands::lastCommand = 0;
    form.activateWindow();
    if (!userDoes(QStringList{"key", "c", "sleep", "0.3", "keydown", "ctrl", "sleep", "0.2"} +
                  dragOnWidget(canvas, {{200, 300}, {203, 303}, {260, 260}, {300, 240}}) +
                  QStringList{"sleep", "0.2", "keyup", "ctrl"}) ||
        !pumpUntil([] { return commands::lastCommand == 90 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "the circle tool did not run (last command %d)\n", commands::lastCommand);
        return 5;
    }
    std::printf("c with Ctrl: %s\n", lastShape().c_str());
    if (undoFromMenu(form, static_cast<int32_t>(edit::selectionList[0].startRow)))
        std::printf("undo: the circle is gone\n");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("shapes", qmtest::shapesProbe);
