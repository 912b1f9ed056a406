// The point editor as a user works it on a real X server (Xvfb started by the test, the mouse
// and keys by xdotool): the key of Points > Edit points, a click beside a vertex of a polyline,
// the mouse moved 20 pixels and Enter move the vertex by 20 pixels; one undo puts it back.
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
#include <QGuiApplication>
#include <QWindow>
#include <QPoint>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class PointEditorOnX : public qmtest::QmTest {};

TEST_F(PointEditorOnX, AVertexDraggedAndStoredMovesItsRowAndUndoPutsItBack) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("pointeditor"), "Edit points\n"
                                              "the vertex moved 20 pixels right, 0 up\n"
                                              "after undo: 0 pixels right, 0 up\n");
}

} // namespace

namespace qmtest {

int pointEditorProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    const std::vector<store::Row> figures = {{-2, 3}, {200, 200}, {300, 250}, {400, 200}};
    if (const int failed = userOpensDrawingOnStandardPlate(form, "zigzag.qlo", figures)) return failed;

    // The vertex (300, 250) is row 9 (the outline takes rows 1 to 6, the line's marker row 7).
    const store::Row vertex = store::rowAt(9);
    const double x = render::zoom * vertex.x + render::offX, y = render::offY - render::zoom * vertex.y;
    const QPoint beside = form.tekening->mapToGlobal(QPoint(int(std::lround(x)) + 3, int(std::lround(y)) + 2));
    const QPoint moved = form.tekening->mapToGlobal(QPoint(int(std::lround(x)) + 20, int(std::lround(y))));

    // One run of xdotool: the key of Points > Edit points, whose loop then runs inside this
    // window's event handling, and the mouse and keys on the canvas while it waits.
    QAction* editPoints = form.editmenuItem[0];
    std::printf("%s\n", qPrintable(editPoints->text().section("  ", 0, 0)));
    form.activateWindow();
    commands::lastCommand = 0;
    if (!pumpUntil([&] { return QGuiApplication::focusWindow() == form.windowHandle(); }) ||
        !userDoes(QStringList{"key", "e", "sleep", "1"} << mouseTo(beside) << "click" << "1" << "sleep" << "0.5"
                                                        << mouseTo(moved) << "sleep" << "0.5" << "key" << "Return") ||
        commands::lastCommand != 23) {
        std::fprintf(stderr, "the point editor did not run (last command %d)\n", commands::lastCommand);
        return 6;
    }
    const auto report = [&vertex](const char* when) {
        const store::Row now = store::rowAt(9);
        std::printf("%s %ld pixels right, %ld up\n", when, std::lround((now.x - vertex.x) * render::zoom),
                    std::lround((now.y - vertex.y) * render::zoom));
    };
    report("the vertex moved");

    if (!clickThroughMenus(form.menuBar(), {form.figuurmenuItem[0]}) ||
        !pumpUntil([] { return commands::lastCommand == 140 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "Undo did not run (last command %d)\n", commands::lastCommand);
        return 7;
    }
    report("after undo:");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("pointeditor", qmtest::pointEditorProbe);
