// Drawing a line as a new user does on a real X server (Xvfb started by the test, mouse and keys
// by xdotool): the new-line tool's button, or "New line" from the Points menu, then clicks at three
// points and Enter write the polyline through them; Selection > Undo takes it away again. The
// clicks come whole (press and release together) while the tool waits between its looks, and each
// still adds its point.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "platform/canvaswidget.h"
#include "pointedit/figurechaining.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class NewLineOnX : public qmtest::QmTest {};

TEST_F(NewLineOnX, TheToolButtonOrThePointsMenuAndThreeClicksDrawThePolylineThatUndoTakesAway) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    const std::string drawnAndUndone = "new line: -2 of 3 points: (200, 300) (300, 300) (300, 200)\n"
                                       "undo: the line is gone\n";
    EXPECT_EQ(screen.runProbe("newline"), drawnAndUndone);
    EXPECT_EQ(screen.runProbe("newline-menu"), drawnAndUndone);
}

} // namespace

namespace qmtest {

namespace {

// The line the tool wrote last: its code, count and points in canvas pixels.
std::string lastLine() {
    const int32_t row = pointedit::lastLineRow;
    const store::Row marker = store::drawingRows[static_cast<size_t>(row)];
    char text[80];
    std::snprintf(text, sizeof text, "%g of %g points:", marker.x, marker.y);
    std::string s = text;
    for (int32_t i = 1; i <= static_cast<int32_t>(marker.y); ++i) {
        store::Row p = store::drawingRows[static_cast<size_t>(row + i)];
        render::worldToScreen(p.x, p.y);
        std::snprintf(text, sizeof text, " (%ld, %ld)", std::lround(p.x), std::lround(p.y));
        s += text;
    }
    return s;
}

// The user starts the tool with the first steps (whose click runs it), then clicks at three
// points of the canvas and presses Enter with the mouse further on, all in one run of xdotool;
// then Selection > Undo.
int drawThreePointsAndUndo(commands::QuillomarkForm& form, const QStringList& startTool) {
    QWidget* canvas = form.tekening;
    QStringList steps = startTool;
    for (const QPoint& p : {QPoint(200, 300), QPoint(300, 300), QPoint(300, 200)})
        steps += mouseTo(canvas->mapToGlobal(p)) + QStringList{"sleep", "0.3", "click", "1", "sleep", "0.3"};
    steps += mouseTo(canvas->mapToGlobal(QPoint(350, 150))) + QStringList{"sleep", "0.3", "key", "Return"};
    if (!userDoes(steps) ||
        !pumpUntil([] { return commands::lastCommand == 57 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "the line was not drawn (last command %d)\n", commands::lastCommand);
        return 4;
    }
    std::printf("new line: %s\n", lastLine().c_str());
    const int32_t row = pointedit::lastLineRow;
    commands::lastCommand = 0;
    if (clickThroughMenus(form.menuBar(), {form.figuurmenuItem[0]}) &&
        pumpUntil([] { return commands::lastCommand == 140 && commands::commandRunning == 0; }) &&
        store::drawingRows[static_cast<size_t>(row)].x == 0)
        std::printf("undo: the line is gone\n");
    std::fflush(stdout);
    return 0;
}

// The main window shown with the keyboard; 0 when it is, else the probe's exit code.
int showWithKeyboard(commands::QuillomarkForm& form) {
    if (!showMainWindow(form)) return 3;
    commands::lastCommand = 0;
    form.activateWindow();
    if (!pumpUntil([&] { return QGuiApplication::focusWindow() == form.windowHandle(); })) {
        std::fprintf(stderr, "the window did not get the keyboard\n");
        return 5;
    }
    return 0;
}

} // namespace

// The tool's button; the first press on the canvas runs the tool.
int newLineProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (const int failed = showWithKeyboard(form)) return failed;
    return drawThreePointsAndUndo(form, clickThen(form.controlWidget("Picture52"), {"sleep", "0.3"}));
}

// Points > New line: the item's click runs the tool, which waits for the first press.
int newLineFromMenuProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (const int failed = showWithKeyboard(form)) return failed;
    QAction* item = form.editmenuItem[13];
    auto* menu = qobject_cast<QMenu*>(item->parent());
    QMenuBar* bar = form.menuBar();
    if (menu == nullptr ||
        !userInputDone(mouseTo(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center())) +
                       QStringList{"click", "1"}) ||
        !pumpUntil([&] { return menu->isVisible() && !menu->actionGeometry(item).isEmpty(); }, 10000)) {
        std::fprintf(stderr, "the Points menu did not open\n");
        return 6;
    }
    return drawThreePointsAndUndo(form, mouseTo(menu->mapToGlobal(menu->actionGeometry(item).center())) +
                                            QStringList{"click", "1", "sleep", "0.5"});
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("newline", qmtest::newLineProbe);
QM_CHILD_PROBE_REGISTER("newline-menu", qmtest::newLineFromMenuProbe);
