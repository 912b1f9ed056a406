// Reordering the figures as a user does it on a real X server (Xvfb started by the test, clicks
// by xdotool): Drawing > Optimise > the plot order puts the figure nearest the origin first and
// prints the pen-up travel before and after on the canvas.
#include "commands/commandrunner.h"
#include "render/menustate.h"
#include "startup/quillomarkform.h"
#include "platform/canvas.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <cstdio>
#include <string>

namespace {

// Has a child probe reorder a drawing in the real main window and compares the text it prints with
// fixed lines. The test starts the display and runs the probe by its registered name; the probe
// lays two figures, clicks through the menus, waits for the command to end and prints the rows and
// the canvas texts. What it prints is the whole result, so a changed printf has to be matched in
// the expected text.
class PlotOrderOnX : public qmtest::QmTest {};

TEST_F(PlotOrderOnX, TheMenuPutsTheNearestFigureFirstAndPrintsTheTravel) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    // Before, the pen travels 150.33 units to (150,10) and 160 from (170,10) to (10,10): 310.33
    // units, 31 cm at 0.1 cm a unit. After, it travels 14.14 + 50 = 64.14 units, 6 cm.
    EXPECT_EQ(screen.runProbe("plotorder"), "rows 7: -2 2 | 10 10 | 100 10 | -2 2 | 150 10 | 170 10\n"
                                            "printed at 100: Pen-up travel before: 31 cm.\n"
                                            "printed: Pen-up travel after: 6 cm.\n"
                                            "printed: Saved: 25 cm.\n");
}

} // namespace

namespace qmtest {

int plotOrderProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    store::unitCm = 0.1f;
    store::workAreaLength = 200;
    store::workAreaWidth = 150;
    layOutline(200, 150);
    putRows(7, {{-2, 2}, {150, 10}, {170, 10}, {-2, 2}, {10, 10}, {100, 10}});
    store::recountUsedRows();
    commands::refreshMenuState();
    form.showState();

    // Cleared so that the wait below ends on this click's command and not on an earlier one;
    // commandRunning must also be 0 before the rows are read.
    commands::lastCommand = 0;
    if (!clickThroughMenus(form.menuBar(), {form.tekenmenuitem[3], form.optimizeMenuItem[3]}) ||
        !pumpUntil([] { return commands::lastCommand == 5005 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "the menu did not reorder (last command %d)\n", commands::lastCommand);
        return 4;
    }
    std::string rows = "rows 7:";
    for (int32_t r = 7; r <= 12; ++r) {
        const store::Row& row = store::drawingRows[static_cast<size_t>(r)];
        char cell[64];
        std::snprintf(cell, sizeof cell, "%s %g %g", r == 7 ? "" : " |", row.x, row.y);
        rows += cell;
    }
    std::printf("%s\n", rows.c_str());
    for (const auto& p : platform::tekening.printedTexts) {
        if (p.y == 100) std::printf("printed at 100: %s\n", p.text.c_str());
        else std::printf("printed: %s\n", p.text.c_str());
    }
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("plotorder", qmtest::plotOrderProbe);
