// Moving and copying the selection as a user does it on a real X server (Xvfb started by the
// test, mouse and keys by xdotool): a drawing opened, Select all, a drag inside the frame moves
// the figures and Undo brings them back; "c" during a drag leaves a moved copy selected.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "shared/drawingname.h"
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

class MoveDragOnX : public qmtest::QmTest {};

TEST_F(MoveDragOnX, ADragInsideTheFrameMovesTheFiguresAndCCopiesThem) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("movedrag"), "opened square.qlo\n"
                                           "selected 1 figures\n"
                                           "dragged: the square moved by 40 x -30 pixels\n"
                                           "undone: the square is back\n"
                                           "c during a drag: 1 copy selected, moved by 40 x -30 pixels\n");
}

} // namespace

namespace qmtest {

namespace {

int32_t pixel(double v) {
    return static_cast<int32_t>(vb::roundHalfEven(v));
}

// The first point of the square in canvas pixels, relative to (x, y) pixels of the canvas.
std::string shiftOf(int32_t row, double x, double y) {
    const store::Row& p = store::rowAt(row);
    const int32_t dx = pixel(render::zoom * p.x + render::offX - x);
    const int32_t dy = pixel(render::offY - render::zoom * p.y - y);
    return std::to_string(dx) + " x " + std::to_string(dy);
}

bool selectAll(commands::QuillomarkForm& form) {
    return runFromMenu(form, {form.figuurmenuItem[4]}, 111);
}

} // namespace

int moveDragProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (const int failed = userOpensSquareOnStandardPlate(form)) return failed;
    std::printf("opened %s\n", files::drawingFileName.c_str());
    if (!selectAll(form)) return 5;
    std::printf("selected %d figures\n", edit::aantalfiguren);

    const int32_t first = static_cast<int32_t>(edit::selectionList[0].startRow) + 1;
    const store::Row start = store::rowAt(first);
    const double x0 = render::zoom * start.x + render::offX, y0 = render::offY - render::zoom * start.y;
    // Inside the frame, away from its middle, which has a mark of its own.
    const int32_t cx = pixel(edit::selectionFrame[0].x) + 30, cy = pixel(edit::selectionFrame[0].y) + 40;
    const auto idle = [] { return commands::commandRunning == 0; };

    userDoesUntil(dragOnWidget(form.tekening, {{cx, cy}, {cx + 20, cy - 15}, {cx + 40, cy - 30}}),
                  [&] { return idle() && store::rowAt(first).x != start.x; });
    pumpUntil(idle);
    std::printf("dragged: the square moved by %s pixels\n", shiftOf(first, x0, y0).c_str());

    if (!clickThroughMenus(form.menuBar(), {form.figuurmenuItem[0]}) ||
        !pumpUntil([&] { return idle() && store::rowAt(first).x == start.x; }))
        std::printf("undo did not bring the square back\n");
    else
        std::printf("undone: the square is back\n");

    if (edit::selektet != 1 && !selectAll(form)) return 6;
    const int32_t mx = pixel(edit::selectionFrame[0].x) + 30, my = pixel(edit::selectionFrame[0].y) + 40;
    const QStringList press = mouseTo(form.tekening->mapToGlobal(QPoint(mx, my))) +
                              QStringList{"mousedown", "1", "sleep", "0.3"};
    const QStringList move = mouseTo(form.tekening->mapToGlobal(QPoint(mx + 20, my - 15))) +
                             QStringList{"sleep", "0.3"} +
                             mouseTo(form.tekening->mapToGlobal(QPoint(mx + 40, my - 30))) +
                             QStringList{"sleep", "0.3", "keydown", "c", "sleep", "0.3", "keyup", "c",
                                         "sleep", "0.3", "mouseup", "1"};
    userDoesUntil(press + move, [&] {
        return idle() && edit::aantalfiguren > 0 && static_cast<int32_t>(edit::selectionList[0].startRow) > first;
    });
    pumpUntil(idle);
    const int32_t copy = static_cast<int32_t>(edit::selectionList[0].startRow) + 1;
    std::printf("c during a drag: %d copy selected, moved by %s pixels\n", edit::aantalfiguren,
                copy > first ? shiftOf(copy, x0, y0).c_str() : "no");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("movedrag", qmtest::moveDragProbe);
