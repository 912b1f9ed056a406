// The outline's distance chosen with the mouse and the align-left button, as a user gives them on
// a real X server (Xvfb started by the test, mouse by xdotool): with nothing selected, Selection >
// Outline of selection, a click on a square's edge and a click below its corner build the outline
// that far outside; Select all and the align-left button line two squares up; Selection > Undo
// takes back each.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QMenu>
#include <QMenuBar>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class OutlineAlignOnX : public qmtest::QmTest {};

TEST_F(OutlineAlignOnX, TheMouseSetsTheOutlineDistanceTheButtonAlignsAndUndoTakesBackEach) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("outlinealign"), "selected before: 0\n"
                                               "outline: 1 record, closed, at the mouse's distance outside\n"
                                               "undo: no outline\n"
                                               "align left: left edges 200 and 200\n"
                                               "undo: left edges 200 and 350\n");
}

} // namespace

namespace qmtest {

namespace {

// Squares A from (200, 150) and B from (350, 300), anticlockwise, in rows 7..12 and 13..18.
const std::vector<store::Row> squares = {{-2, 5},    {200, 150}, {300, 150}, {300, 250}, {200, 250}, {200, 150},
                                         {-2, 5},    {350, 300}, {500, 300}, {500, 400}, {350, 400}, {350, 300}};
constexpr int32_t afterSquares = 19;

QPointF onCanvas(float x, float y) {
    render::worldToScreen(x, y);
    return {x, y};
}

QPoint whole(QPointF p) {
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

// The -2 records after the squares, as their lowest and leftmost point and whether they close.
struct Outline {
    float xmin = 1e9f, ymin = 1e9f;
    bool closed = false;
};
std::vector<Outline> outlines() {
    std::vector<Outline> found;
    for (int32_t r = afterSquares; r < store::MAXPOINTER; ++r) {
        const store::Row m = store::rowAt(r);
        if (m.x != -2) continue;
        const auto n = static_cast<int32_t>(m.y);
        Outline o;
        for (int32_t k = r + 1; k <= r + n; ++k)
            o.xmin = std::min(o.xmin, store::rowAt(k).x), o.ymin = std::min(o.ymin, store::rowAt(k).y);
        o.closed = store::rowAt(r + 1).x == store::rowAt(r + n).x && store::rowAt(r + 1).y == store::rowAt(r + n).y;
        found.push_back(o);
        r += n;
    }
    return found;
}

bool undo(commands::QuillomarkForm& form) {
    commands::lastCommand = 0;
    return clickThroughMenus(form.menuBar(), {form.figuurmenuItem[0]}) &&
           pumpUntil([] { return commands::lastCommand == 140 && commands::commandRunning == 0; });
}

} // namespace

int outlineAlignProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (const int failed = userOpensDrawingOnStandardPlate(form, "squares.qlo", squares)) return failed;
    std::printf("selected before: %d\n", edit::aantalfiguren);

    // The item's click starts the command, whose own loops take the clicks on the canvas: one
    // run of xdotool does them all. A click beside A's first corner (too far from its lines for
    // the pick to follow them) picks A there; the mouse then goes 24 pixels below that corner.
    const QPointF corner = onCanvas(200, 150);
    const QPoint pick = whole(corner + QPointF(-8, 8)), below = whole(corner + QPointF(0, 24));
    const double mouseDistance = std::hypot(below.x() - corner.x(), below.y() - corner.y()) / render::zoom;
    QAction* item = form.figuurmenuItem[3];
    auto* menu = qobject_cast<QMenu*>(item->parent());
    QMenuBar* bar = form.menuBar();
    commands::lastCommand = 0;
    if (menu == nullptr ||
        !userInputDone(mouseTo(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center())) << "click"
                                                                                                  << "1") ||
        !pumpUntil([&] { return menu->isVisible() && !menu->actionGeometry(item).isEmpty(); }, 10000) ||
        !userDoes(mouseTo(menu->mapToGlobal(menu->actionGeometry(item).center())) +
                  QStringList{"click", "1", "sleep", "0.5"} + mouseTo(form.tekening->mapToGlobal(pick)) +
                  QStringList{"click", "1", "sleep", "0.5"} + mouseTo(form.tekening->mapToGlobal(below)) +
                  QStringList{"sleep", "0.5", "click", "1", "sleep", "0.3"}) ||
        !pumpUntil([] { return commands::lastCommand == 52 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "the outline did not run (last command %d)\n", commands::lastCommand);
        return 5;
    }
    const std::vector<Outline> built = outlines();
    const bool atMouse = built.size() == 1 && std::fabs(150 - built[0].ymin - mouseDistance) < 0.02 &&
                         std::fabs(200 - built[0].xmin - mouseDistance) < 0.02;
    std::printf("outline: %zu record, %s, %s\n", built.size(),
                !built.empty() && built[0].closed ? "closed" : "open",
                atMouse ? "at the mouse's distance outside" : "elsewhere");
    if (!built.empty() && !atMouse)
        std::fprintf(stderr, "outline low-left (%g, %g), mouse distance %g\n", built[0].xmin, built[0].ymin,
                     mouseDistance);
    if (!undo(form)) return 6;
    std::printf("undo: %s\n", outlines().empty() ? "no outline" : "an outline stays");

    if (!runFromMenu(form, {form.figuurmenuItem[4]}, 111)) return 7;
    commands::lastCommand = 0;
    if (!userDoes(clickThen(form.controlWidget("Picture101"), {})) ||
        !pumpUntil([] { return commands::lastCommand == 401 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "align left did not run (last command %d)\n", commands::lastCommand);
        return 8;
    }
    std::printf("align left: left edges %g and %g\n", store::rowAt(8).x, store::rowAt(14).x);
    if (!undo(form)) return 9;
    std::printf("undo: left edges %g and %g\n", store::rowAt(8).x, store::rowAt(14).x);
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("outlinealign", qmtest::outlineAlignProbe);
