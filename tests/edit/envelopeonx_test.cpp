// The envelope and the turn of the whole drawing as a user does them on a real X server (Xvfb
// started by the test, the mouse and keys through xdotool): a square opened from the
// recent-files list and selected with Select all, Selection > Envelope deform, corner 3 dragged
// out and Enter;
// Drawing > Rotate drawing right; Selection > Undo takes each back.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "edit/envelope.h"
#include "shared/selection.h"
#include "platform/canvaswidget.h"
#include "platform/canvas.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/workarea.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class EnvelopeOnX : public qmtest::QmTest {};

TEST_F(EnvelopeOnX, DraggingACornerDeformsTheSquareAndTurningTurnsThePlateBothUndone) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("envelope"), "selected 1 figures\n"
                                           "the envelope ran\n"
                                           "the top-right point followed the corner, the bottom edge stayed\n"
                                           "undo: the square is back\n"
                                           "turned: length and width changed places, one unit added\n"
                                           "undo: the plate is back\n");
}

} // namespace

namespace qmtest {

namespace {

// Rows 7.. of the square as they stand.
std::vector<store::Row> squareRows() {
    return {store::drawingRows.begin() + 7, store::drawingRows.begin() + 17};
}

} // namespace

int envelopeProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    const std::vector<store::Row> figures = {{-2, 9},    {200, 150}, {300, 150}, {400, 150}, {400, 250},
                                             {400, 350}, {300, 350}, {200, 350}, {200, 250}, {200, 150}};
    if (const int failed = userOpensDrawingOnStandardPlate(form, "square.qlo", figures)) return failed;
    if (!runFromMenu(form, {form.figuurmenuItem[4]}, 111)) return 5;
    std::printf("selected %d figures\n", edit::aantalfiguren), std::fflush(stdout);
    const std::vector<store::Row> before = squareRows();

    // Corner 3 of the envelope is the right-top corner of the selection box.
    float cx = edit::selectionBox.xmax, cy = edit::selectionBox.ymax;
    render::worldToScreen(cx, cy);
    const QPoint from(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)));
    const QPoint to = from + QPoint(60, -20);

    // The envelope's loop holds the window from the menu click on, so the drag and Enter are
    // started from inside it, by a timer, once the envelope is on the canvas; Enter goes to the
    // main window, which a closed menu may have left without the keyboard.
    QAction* item = form.figuurmenuItem[14];
    QMenuBar* bar = form.menuBar();
    QAction* title = nullptr;
    for (QAction* a : bar->actions())
        if (a->menu() && a->menu()->actions().contains(item)) title = a;
    if (!title || !userDoesUntil(mouseTo(bar->mapToGlobal(bar->actionGeometry(title).center())) + QStringList{"click", "1"},
                                 [&] { return title->menu()->isVisible(); }))
        return 6;
    QWidget* canvas = form.tekening;
    const QStringList drag = QStringList{"sleep", "1"} + mouseTo(canvas->mapToGlobal(from)) +
                             QStringList{"sleep", "0.5", "mousedown", "1", "sleep", "0.3"} +
                             mouseTo(canvas->mapToGlobal(from + QPoint(20, -5))) + QStringList{"sleep", "0.3"} +
                             mouseTo(canvas->mapToGlobal(to)) + QStringList{"sleep", "0.3", "mouseup", "1", "sleep", "0.5", "windowfocus", "--sync",
                                         QString::number(form.winId()), "key", "Return"};
    bool dragStarted = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (dragStarted || edit::selektet != 9 || commands::commandRunning == 0) return;
        dragStarted = true;
        QProcess::startDetached("xdotool", drag);
    });
    driver.start(200);
    commands::lastCommand = 0;
    if (!userDoesUntil(mouseTo(title->menu()->mapToGlobal(title->menu()->actionGeometry(item).center())) + QStringList{"click", "1"},
                       [] { return commands::lastCommand == 68 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "the envelope did not run (last command %d)\n", commands::lastCommand);
        return 7;
    }
    driver.stop();
    std::printf("the envelope ran\n");
    float x = static_cast<float>(to.x()), y = static_cast<float>(to.y());
    render::screenToWorld(x, y);
    const std::vector<store::Row> after = squareRows();
    const bool cornerFollowed = std::fabs(after[5].x - x) < 1e-2f && std::fabs(after[5].y - y) < 1e-2f;
    bool bottomStayed = true;
    for (int i : {1, 2, 3, 9}) bottomStayed = bottomStayed && after[static_cast<size_t>(i)].x == before[static_cast<size_t>(i)].x &&
                                               after[static_cast<size_t>(i)].y == before[static_cast<size_t>(i)].y;
    if (cornerFollowed && bottomStayed)
        std::printf("the top-right point followed the corner, the bottom edge stayed\n"), std::fflush(stdout);
    else
        std::printf("top-right point at (%g, %g), the corner at (%g, %g); bottom edge %s\n", after[5].x, after[5].y, x, y,
                    bottomStayed ? "stayed" : "moved");

    if (!runFromMenu(form, {form.figuurmenuItem[0]}, 140)) return 9;
    const std::vector<store::Row> undone = squareRows();
    bool same = true;
    for (size_t i = 0; i < before.size(); ++i) same = same && undone[i].x == before[i].x && undone[i].y == before[i].y;
    std::printf("undo: %s\n", same ? "the square is back" : "the square is not back"), std::fflush(stdout);

    const float length = store::workAreaLength, width = store::workAreaWidth;
    if (!runFromMenu(form, {form.tekenmenuitem[5]}, 7)) return 10;
    std::printf("turned: %s\n", store::workAreaLength == width && store::workAreaWidth == length + 1
                                    ? "length and width changed places, one unit added"
                                    : "the plate did not turn");
    if (!runFromMenu(form, {form.figuurmenuItem[0]}, 140)) return 11;
    std::printf("undo: %s\n", store::workAreaLength == length && store::workAreaWidth == width
                                  ? "the plate is back"
                                  : "the plate is not back");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("envelope", qmtest::envelopeProbe);
