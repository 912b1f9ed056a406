// A line operation of the point editor as a user runs it on a real X server (Xvfb started by the
// test, the mouse and keys by xdotool): Points > Make arc, a click beside an inner vertex of a
// polyline and Enter split the polyline into a polyline, an arc around the vertex and a polyline.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "platform/canvaswidget.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class LineOperationsOnX : public qmtest::QmTest {};

TEST_F(LineOperationsOnX, MakeArcOnAnInnerVertexSplitsThePolyline) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("makearc"), "Make arc\n"
                                          "-2 of 2 points from (200, 200)\n"
                                          "-3 of 3 points from (250, 250)\n"
                                          "-2 of 2 points from (350, 250)\n");
}

} // namespace

namespace qmtest {

int makeArcProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    const std::vector<store::Row> figures = {{-2, 5}, {200, 200}, {250, 250}, {300, 200}, {350, 250}, {400, 200}};
    if (const int failed = userOpensDrawingOnStandardPlate(form, "zigzag.qlo", figures)) return failed;

    QAction* item = nullptr;
    for (QAction* a : form.editmenuItem)
        if (a != nullptr && a->text().startsWith("Make arc")) item = a;
    auto* menu = item != nullptr ? qobject_cast<QMenu*>(item->parent()) : nullptr;
    if (menu == nullptr) {
        std::fprintf(stderr, "no Make arc item in the Points menu\n");
        return 5;
    }
    std::printf("%s\n", qPrintable(item->text().trimmed()));

    // The vertex (300, 200) is row 10 (the outline takes rows 1 to 6, the line's marker row 7).
    float x = store::rowAt(10).x, y = store::rowAt(10).y;
    render::worldToScreen(x, y);
    const QPoint beside = form.tekening->mapToGlobal(QPoint(int(std::lround(x)) + 3, int(std::lround(y)) + 2));

    // The item's click starts the editor, whose own loop takes the click on the canvas and the
    // key: one run of xdotool does all.
    commands::lastCommand = 0;
    QMenuBar* bar = form.menuBar();
    if (!userInputDone(mouseTo(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center())) << "click"
                                                                                                  << "1") ||
        !pumpUntil([&] { return menu->isVisible() && !menu->actionGeometry(item).isEmpty(); }, 10000) ||
        !userDoes(mouseTo(menu->mapToGlobal(menu->actionGeometry(item).center())) +
                  QStringList{"click", "1", "sleep", "0.5"} + mouseTo(beside) +
                  QStringList{"click", "1", "sleep", "0.5", "key", "Return"}) ||
        !pumpUntil([] { return commands::lastCommand == 28 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "Make arc did not run (last command %d)\n", commands::lastCommand);
        return 6;
    }
    for (int32_t r = store::firstFigureRow; r < store::MAXPOINTER; ++r) {
        const store::Row m = store::rowAt(r);
        if (!store::isMarker(m)) continue;
        const auto n = static_cast<int32_t>(m.y);
        std::printf("%g of %d points from (%g, %g)\n", m.x, n, store::rowAt(r + 1).x, store::rowAt(r + 1).y);
        r += n;
    }
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("makearc", qmtest::makeArcProbe);
