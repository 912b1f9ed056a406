// The plotter panel of a new user's first start on a real X server (Xvfb started by the test;
// clicks and keys by xdotool): Esc pressed while the Output port list is open closes that list
// only; the panel stays, and a plotter chosen there and OK write the set-up.
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/userfolders.h"
#include "startup/menustart.h"
#include "startup/menustartform.h"
#include "startup/plotterframeform.h"
#include "startup/plotterpanel.h"
#include "support/childprobe.h"
#include "support/newuser.h"
#include "support/startdialog.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>

namespace {

// The work is split over two processes: the test body starts the display and a child runs the
// probe at the end of the file, so the only things that come back to the test are the lines the
// probe prints.
class PlotterPanelListOnX : public qmtest::QmTest {};

TEST_F(PlotterPanelListOnX, EscInTheOpenPortListClosesTheListOnly) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    // The whole output is compared, so a probe that gives up early fails the test by its missing
    // lines, and the last line present shows how far it came.
    EXPECT_EQ(screen.runProbe("panelportlist", qmtest::newUserEnvironment(dir)),
              "plotter panel shown\n"
              "Esc in the open port list: the list closed, the panel open\n"
              "a plotter chosen and OK: set-up written\n");
}

} // namespace

namespace qmtest {

int panelPortListProbe() {
    // Line buffering hands over each line as soon as it is complete, also into a pipe, so the
    // steps already reported survive a crash of the probe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    prepareStartDialog();
    startup::MenustartForm menustart;
    startup::menustart_Load();
    if (!pumpUntil([&] { return menustart.isVisible(); })) return fail(3, "the start dialog did not come up");
    // OK, English, OK: no plotter yet, so the panel opens.
    if (!clickWidget(menustart.startbutton) || !pumpUntil([&] { return menustart.talen->isVisible(); }))
        return fail(4, "OK did not open the language list");
    QListWidget* talen = menustart.talen;
    // visualItemRect answers in the viewport's coordinates, so the viewport and not the list
    // itself maps the point to the screen. The count is tested first because item(0) is null in an
    // empty list.
    if (talen->count() < 1 ||
        !userInputDone(mouseTo(talen->viewport()->mapToGlobal(talen->visualItemRect(talen->item(0)).center()))
                       << "click"
                       << "1") ||
        !pumpUntil([] { return platform::fileExists("qlotext.ini"); }))
        return fail(4, "choosing a language copied none");
    if (!clickWidget(menustart.startbutton) ||
        !pumpUntil([&] { return menustart.Plotterframe->isVisible(); }))
        return fail(5, "OK did not open the plotter panel");
    std::printf("plotter panel shown\n");

    plot::PlotterframeForm& panel = *menustart.Plotterframe;
    QAbstractItemView* ports = panel.plotpoortbox->view();
    if (!clickWidget(panel.plotpoortbox) || !pumpUntil([&] { return ports->isVisible(); }))
        return fail(6, "the port list did not open");
    userDoesUntil({"key", "Escape"}, [&] { return !ports->isVisible(); });
    // Both the widget and the program's own record of the panel must still say open. Otherwise the
    // flags are printed, a line that cannot match the expected text and so shows in the failure
    // what happened.
    if (!ports->isVisible() && panel.isVisible() && plot::Plotterframe.visible)
        std::printf("Esc in the open port list: the list closed, the panel open\n");
    else
        std::printf("Esc in the open port list: list shown %d, panel shown %d\n", ports->isVisible(),
                    panel.isVisible());

    // Without a panel there is nothing left to click. Returning 0 is enough, since the output
    // already differs from what the test expects.
    if (!panel.isVisible()) return 0;
    QAbstractItemView* plotters = panel.plotlist->view();
    if (!clickWidget(panel.plotlist) || !pumpUntil([&] { return plotters->isVisible(); }))
        return fail(7, "the plotter list did not open");
    const QRect first = plotters->visualRect(plotters->model()->index(0, 0));
    userInputDone(mouseTo(plotters->viewport()->mapToGlobal(first.center())) << "click"
                                                                             << "1");
    // The wait looks at the program's list state, not at the widget, so OK is pressed only after
    // the choice has reached the plotter code.
    if (!pumpUntil([] { return plot::plotlist.listIndex == 0; }))
        return fail(7, "no plotter could be chosen");
    if (clickWidget(panel.plotOKbutton) && pumpUntil([] { return platform::fileExists("qlosetup.ini"); }))
        std::printf("a plotter chosen and OK: set-up written\n");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

// The name must stay equal to the one given to runProbe above.
QM_CHILD_PROBE_REGISTER("panelportlist", qmtest::panelPortListProbe);
