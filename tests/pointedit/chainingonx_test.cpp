// Joining the lines of each figure and the drawing check on a real X server (Xvfb started by the
// test, clicks and keys by xdotool): a drawing opened from the recent-files list whose square is
// four scattered, partly reversed lines becomes one run of rows through Drawing > Optimise >
// "Join the lines of each figure"; Ctrl+Shift+E on a bad row shows the message box and the debug
// window.
#include "commands/commandrunner.h"
#include "commands/debugbox.h"
#include "commands/debugboxform.h"
#include "startup/quillomarkform.h"
#include "files/drawingfilebuilder.h"
#include "shared/drawingname.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class ChainingOnX : public qmtest::QmTest {};

TEST_F(ChainingOnX, TheMenuJoinsAScatteredSquareAndCtrlShiftEReportsABadRow) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("chaining"),
              "opened square.qlo\n"
              // The square's lines from row 7 in chain order, each turned to follow the last;
              // the triangle that stood between them after them.
              "rows 7: -2 2 | 200 200 | 100 200 | -2 2 | 100 200 | 100 100 | -2 2 | 100 100 | 200 100 | "
              "-2 2 | 200 100 | 200 200 | -2 4 | 300 300 | 400 300 | 350 380 | 300 300 | 0 0\n"
              "message: error in  24in fily1 = <>0  <>0 \n"
              "debug window shown\n");
}

} // namespace

namespace qmtest {

// In the child on the X display: the window with the drawing in its recent-files list; reports
// the opened name, the rows after the menu's chaining, and the drawing check's message.
int chainingProbe() {
    const ShippedProgramFolder folder;
    platform::headlessDialogs = false; // the message box of the check is a real one

    // The square (100, 100)-(200, 200) as four lines, two of them reversed, with a closed
    // triangle among them.
    DrawingFileParts square;
    square.name = "square.qlo";
    square.foreground = outlineRows(786, 563);
    append(square.foreground, {{-2, 2}, {200, 200}, {100, 200}, {-2, 4}, {300, 300}, {400, 300}, {350, 380}, {300, 300},
                             {-2, 2}, {100, 100}, {200, 100}, {-2, 2}, {100, 100}, {100, 200}, {-2, 2}, {200, 200},
                             {200, 100}});
    putInRecentFiles(square.name, buildDrawingFile(square));

    commands::QuillomarkForm form;
    form.Form_Load();
    form.show();
    form.resize(800, 560 + form.menuBar()->height());
    form.activateWindow();
    if (!pumpUntil([&] { return form.windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "the window did not show\n");
        return 3;
    }

    if (!userOpensFirstRecentFile(form, "square.qlo")) return 4;
    std::printf("opened %s\n", files::drawingFileName.c_str());

    // Joined: the command runs 4005 and ends with the Info window, the square being closed.
    commands::lastCommand = 0;
    if (!clickThroughMenus(form.menuBar(), {form.tekenmenuitem[3], form.optimizeMenuItem[2]}) ||
        !pumpUntil([] { return commands::lastCommand == 4005 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "the menu did not join the lines (last command %d)\n", commands::lastCommand);
        return 5;
    }
    std::string rows = "rows 7:";
    for (int32_t r = 7; r <= 24; ++r) {
        const store::Row& row = store::drawingRows[static_cast<size_t>(r)];
        char cell[64];
        std::snprintf(cell, sizeof cell, "%s %g %g", r == 7 ? "" : " |", row.x, row.y);
        rows += cell;
    }
    std::printf("%s\n", rows.c_str());

    // A stray point row after the figures, then Ctrl+Shift+E in the window. The message box is
    // read and closed with its OK button as a user would.
    store::drawingRows[24] = {5, 5};
    std::string message;
    bool debugShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !message.empty()) return;
        message = box->text().toStdString();
        debugShown = commands::debugboxVisible && form.debugbox()->isVisible();
        const QAbstractButton* ok = box->button(QMessageBox::Ok);
        // Blocking: the box's own event loop is running under this timer.
        QProcess::execute("xdotool", mouseTo(ok->mapToGlobal(ok->rect().center())) << "click" << "1");
    });
    watch.start(50);
    form.activateWindow();
    if (!pumpUntil([&] { return QGuiApplication::focusWindow() == form.windowHandle(); }) ||
        QProcess::execute("xdotool", {"key", "ctrl+shift+e"}) != 0 ||
        !pumpUntil([&] { return !message.empty() && !QApplication::activeModalWidget(); })) {
        std::fprintf(stderr, "the drawing check showed no message\n");
        return 6;
    }
    std::printf("message: %s\n", message.c_str());
    if (debugShown) std::printf("debug window shown\n");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("chaining", qmtest::chainingProbe);
