// Stretching and turning the selection as a new user does it on a real X server (Xvfb started
// by the test, mouse by xdotool): Select all, drag the right-middle handle, click the centre for
// the rotate frame, drag a corner; Undo takes back each step.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "shared/drawingname.h"
#include "platform/canvaswidget.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QMenuBar>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class HandleDragOnX : public qmtest::QmTest {};

TEST_F(HandleDragOnX, StretchTurnAndUndoEachStep) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("handledrag"), "opened square.qlo\n"
                                             "selected 1 figures\n"
                                             "stretched: the square is 40 pixels wider, as high as before\n"
                                             "centre clicked: the rotate frame shows\n"
                                             "turned: the square turned clockwise, its size kept\n"
                                             "undone: the turn is taken back\n"
                                             "undone: the stretch is taken back\n");
}

} // namespace

namespace qmtest {

namespace {

int32_t pixel(double v) {
    return static_cast<int32_t>(vb::roundHalfEven(v));
}

std::vector<store::Row> squareRows(int32_t first) {
    return {store::drawingRows.begin() + first, store::drawingRows.begin() + first + 5};
}

// Width and height of the square's points in canvas pixels.
double widthOf(const std::vector<store::Row>& p) {
    return render::zoom * (p[1].x - p[0].x);
}
double heightOf(const std::vector<store::Row>& p) {
    return render::zoom * (p[2].y - p[1].y);
}

} // namespace

int handleDragProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (const int failed = userOpensSquareOnStandardPlate(form)) return failed;
    std::printf("opened %s\n", files::drawingFileName.c_str());
    if (!runFromMenu(form, {form.figuurmenuItem[4]}, 111)) return 5;
    std::printf("selected %d figures\n", edit::aantalfiguren);

    const int32_t first = static_cast<int32_t>(edit::selectionList[0].startRow) + 1;
    const std::vector<store::Row> original = squareRows(first);
    const auto idle = [] { return commands::commandRunning == 0; };
    const auto at = [&](double x, double y) { return QPoint(pixel(x), pixel(y)); };

    // The right-middle handle, 40 pixels to the right.
    const edit::FramePoint p1 = edit::selectionFrame[0], p2 = edit::selectionFrame[1];
    const double my = (p1.y + p2.y) / 2.0;
    userDoesUntil(dragOnWidget(form.tekening, {at(p2.x, my), at(p2.x + 20, my), at(p2.x + 40, my)}),
                  [&] { return idle() && squareRows(first) != original; });
    pumpUntil(idle);
    const std::vector<store::Row> stretched = squareRows(first);
    std::printf("stretched: the square is %d pixels wider, %s\n", pixel(widthOf(stretched) - widthOf(original)),
                pixel(heightOf(stretched)) == pixel(heightOf(original)) ? "as high as before" : "higher");

    const edit::FramePoint q1 = edit::selectionFrame[0], q2 = edit::selectionFrame[1];
    const double cx = (q1.x + q2.x) / 2.0, cy = (q1.y + q2.y) / 2.0;
    if (!clickAt(form.tekening->mapToGlobal(at(cx, cy))) || !pumpUntil([&] { return idle() && edit::selektet == 2; }))
        std::printf("centre clicked: the frame stays %d\n", edit::selektet);
    else
        std::printf("centre clicked: the rotate frame shows\n");

    // The right-bottom corner 30 degrees clockwise about the frame's centre, in steps.
    const edit::FramePoint corner = edit::selectionFrame[2];
    std::vector<QPoint> path;
    for (int degrees = 0; degrees <= 30; degrees += 6) {
        const double a = degrees * M_PI / 180, vx = corner.x - cx, vy = corner.y - cy;
        path.push_back(at(cx + vx * std::cos(a) - vy * std::sin(a), cy + vx * std::sin(a) + vy * std::cos(a)));
    }
    userDoesUntil(dragOnWidget(form.tekening, path), [&] { return idle() && squareRows(first) != stretched; });
    pumpUntil(idle);
    const std::vector<store::Row> turned = squareRows(first);
    // Clockwise with y upward: from the first side's direction before to after, the cross
    // product is negative; the side keeps its length.
    const double bx = stretched[1].x - stretched[0].x, by = stretched[1].y - stretched[0].y;
    const double ax = turned[1].x - turned[0].x, ay = turned[1].y - turned[0].y;
    const bool clockwise = bx * ay - by * ax < 0;
    const bool kept = std::fabs(std::hypot(ax, ay) - std::hypot(bx, by)) < 0.01;
    std::printf("turned: the square turned %s, %s\n", clockwise ? "clockwise" : "not clockwise",
                kept ? "its size kept" : "its size changed");

    const auto undoUntil = [&](const std::vector<store::Row>& rows) {
        return clickThroughMenus(form.menuBar(), {form.figuurmenuItem[0]}) &&
               pumpUntil([&] { return idle() && squareRows(first) == rows; });
    };
    std::printf(undoUntil(stretched) ? "undone: the turn is taken back\n" : "undo left the turn\n");
    std::printf(undoUntil(original) ? "undone: the stretch is taken back\n" : "undo left the stretch\n");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("handledrag", qmtest::handleDragProbe);
