// The window cut as a user makes it on a real X server (Xvfb started by the test, mouse by
// xdotool): a drawing opened from the recent-files list, Lines > Window cut and a window dragged
// across a line leave its two outer pieces in the rows and a hole on the canvas; Selection >
// Undo brings the line back.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "render/rubberband.h"
#include "files/drawingfilebuilder.h"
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

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class WindowCutOnX : public qmtest::QmTest {};

// The steps run in a child process on the virtual screen, and the test compares the text that the
// child prints. Without a screen the test is skipped, not failed.
TEST_F(WindowCutOnX, AWindowDraggedAcrossALineCutsAHoleThatUndoFills) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("windowcut"), "records: 2\n"
                                            "left piece: (200, 250) to the window's left edge\n"
                                            "right piece: the window's right edge to (600, 250)\n"
                                            "canvas: a hole inside, the line outside\n"
                                            "undo: 1 record of 2 points\n");
}

} // namespace

namespace qmtest {

namespace {

struct Record {
    store::Row first, last;
};

// Walks the rows from marker to marker: x -2 marks a polyline and y is its number of points. A
// marker at row 7 with y 2 gives rows 8 and 9 as first and last; r then becomes 9 and the loop's
// own step goes on at 10, so the points of a polyline are not tested as markers.
std::vector<Record> records() {
    std::vector<Record> found;
    for (int32_t r = store::firstFigureRow; r < store::MAXPOINTER; ++r) {
        const store::Row m = store::rowAt(r);
        if (m.x != -2) continue;
        const auto n = static_cast<int32_t>(m.y);
        found.push_back({store::rowAt(r + 1), store::rowAt(r + n)});
        r += n;
    }
    return found;
}

// worldToScreen changes its arguments in place, here the function's own copies. The result is
// rounded to the nearest whole pixel for the mouse and getPixel.
QPoint onCanvas(float x, float y) {
    render::worldToScreen(x, y);
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

// Looks one pixel above and below as well, because rounding can put the horizontal line a row off
// the computed point. A colour other than pure white counts as ink.
bool inkAt(QPoint p) {
    for (int dy = -1; dy <= 1; ++dy)
        if (platform::tekening.getPixel(p.x(), p.y() + dy) != platform::rgb(255, 255, 255)) return true;
    return false;
}

} // namespace

// Prints the lines the test compares. A step that cannot be carried out ends the probe with its
// own code: 3 no main window, 4 drawing not opened, 5 no cut, 6 no undo.
int windowCutProbe() {
    const ShippedProgramFolder folder;
    DrawingFileParts drawing;
    drawing.name = "line.qlo";
    drawing.foreground = outlineRows(786, 563);
    append(drawing.foreground, {{-2, 2}, {200, 250}, {600, 250}});
    putInRecentFiles(drawing.name, buildDrawingFile(drawing));
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    if (!userOpensFirstRecentFile(form, "line.qlo")) return 4;

    // Cleared so that the wait for command 97 below cannot be met by a number left from before.
    commands::lastCommand = 0;
    // Opposite corners of the window: its sides at x 300 and 500 cross the line, whose y of 250 is
    // midway between 150 and 350.
    const QPoint a = onCanvas(300, 150), b = onCanvas(500, 350);
    // The item's click starts the command, whose own loop takes the drag: one run of xdotool
    // does both.
    QAction* item = form.lijnmenuItem[7];
    auto* menu = qobject_cast<QMenu*>(item->parent());
    QMenuBar* bar = form.menuBar();
    // The chain stops at the first step that fails, so a null menu is not used. The item can be
    // clicked once the menu is visible and has given it a place; commandRunning back at 0 tells
    // that the cut has ended and the rows can be read.
    if (menu == nullptr ||
        !userInputDone(mouseTo(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center())) << "click"
                                                                                                  << "1") ||
        !pumpUntil([&] { return menu->isVisible() && !menu->actionGeometry(item).isEmpty(); }, 10000) ||
        !userDoes(mouseTo(menu->mapToGlobal(menu->actionGeometry(item).center())) +
                  QStringList{"click", "1", "sleep", "0.5"} +
                  dragOnWidget(form.tekening, {a, a + QPoint(5, -5), (a + b) / 2, b})) ||
        !pumpUntil([] { return commands::lastCommand == 97 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "the window cut did not run (last command %d)\n", commands::lastCommand);
        return 5;
    }
    const std::vector<Record> cut = records();
    std::printf("records: %zu\n", cut.size());
    // The code below indexes two pieces; with another number the text ends here and the comparison
    // fails.
    if (cut.size() != 2) return 0;
    // windowRect is left grown by 0.001 on every side.
    const float left = commands::windowRect.x1 + 0.001f, right = commands::windowRect.x2 - 0.001f;
    // The drag lands on whole pixels, so the cut is compared with the window's real edges and not
    // with 300 and 500. The 0.01 absorbs float rounding.
    const auto near = [](float u, float v) { return std::fabs(u - v) < 0.01f; };
    std::printf("left piece: (%g, %g) to %s\n", cut[0].first.x, cut[0].first.y,
                near(cut[0].last.x, left) && cut[0].last.y == 250 ? "the window's left edge" : "elsewhere");
    std::printf("right piece: %s to (%g, %g)\n",
                near(cut[1].first.x, right) && cut[1].first.y == 250 ? "the window's right edge" : "elsewhere",
                cut[1].last.x, cut[1].last.y);
    // x 400 is the middle of the hole; 250 and 550 lie about midway along the two outer pieces.
    const bool hole = !inkAt(onCanvas(400, 250)), kept = inkAt(onCanvas(250, 250)) && inkAt(onCanvas(550, 250));
    std::printf("canvas: %s, %s\n", hole ? "a hole inside" : "the line inside", kept ? "the line outside" : "no line outside");

    commands::lastCommand = 0;
    if (!clickThroughMenus(form.menuBar(), {form.figuurmenuItem[0]}) ||
        !pumpUntil([] { return commands::lastCommand == 140 && commands::commandRunning == 0; }))
        return 6;
    const std::vector<Record> undone = records();
    // The points figure is 2 when one record is left with its ends at x 200 and 600, and 0
    // otherwise.
    std::printf("undo: %zu record of %d points\n", undone.size(),
                undone.size() == 1 && undone[0].first.x == 200 && undone[0].last.x == 600 ? 2 : 0);
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("windowcut", qmtest::windowCutProbe);
