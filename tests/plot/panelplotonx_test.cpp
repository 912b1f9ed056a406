// The panel choice and test-plot dialogs on a real X server (Xvfb started by the test): a drawing
// wider than the plotter, File > Plot, the panel dialog's list and Enter to cut the selected row
// into a plot file; and with the test-plot dialog open, a left drag on the canvas that moves the
// figure's outline while the dialog keeps the focus.
#include "commands/commandrunner.h"
#include "shared/plottervalues.h"
#include "render/menustate.h"
#include "startup/quillomarkform.h"
#include "plot/outfiledialog.h"
#include "plot/outfileform.h"
#include "plot/plainplotter.h"
#include "shared/outfilelists.h"
#include "platform/canvaswidget.h"
#include "platform/files.h"
#include "shared/choicelist.h"
#include "plot/panelplot.h"
#include "plot/panelplotform.h"
#include "plot/plotdialog.h"
#include "plot/plotjob.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "plot/testplot.h"
#include "plot/testplotform.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Checks two plot dialogs by running a probe on a started screen and comparing its printed lines
// with the expected ones. Both probes share one setup, a plate wider than the plotter, and open
// File > Plot through the menus. One then picks a panel row and follows it into a plot file; the
// other widens the plotter, opens the test-plot dialog and drags on the canvas. They read the
// results from the program's global plot state, and return a nonzero number when a window or an
// expected change fails to appear.
class PanelplotOnX : public qmtest::QmTest {};

TEST_F(PanelplotOnX, EnterCutsTheSelectedPanelIntoAPlotFile) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("panelplot"), "the panel dialog lists the rows with panel 1 selected\n"
                                            "the file dialog proposes the panel's plot file\n"
                                            "the panel is cut into the plot file\n");
}

TEST_F(PanelplotOnX, ADragOnTheCanvasMovesTheTestFigure) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("testplotdrag"), "the test-plot dialog is open\n"
                                               "the drag moved the figure and the dialog kept the focus\n");
}

} // namespace

namespace qmtest {

namespace {

// The plain plotter, 10 cm wide, and a plate 20 x 25 cm: three panel rows.
void setUpWidePlot(commands::QuillomarkForm& form, int16_t output, const char* entry) {
    usePlainPlotter();
    // 400 plotter units make a centimetre, so 4000 is 10 cm. With 1 cm of overlap each further row
    // adds 9 cm: two rows reach 19 cm, three reach 28 cm, enough for the 25 cm plate.
    plot::panelSizeX = 40000;
    plot::panelSizeY = 4000;
    plot::overlap = 10;
    plot::skipplot = 5;
    plot::mescorr = plot::penlift = plot::plotkaderuit = 0;
    // The caller gives the position and text of the output; the entry is set first and then
    // selected.
    plot::setListEntry(plot::outport, output, entry);
    plot::selectListEntry(plot::outport, output);
    store::unitCm = 0.1f;
    store::workAreaLength = 200;
    store::workAreaWidth = 250;
    layOutline(200, 250);
    // The -2 row gives the number of points after it, five here, as the closed square repeats its
    // first corner.
    putRows(7, {{-2, 5}, {20, 20}, {60, 20}, {60, 60}, {20, 60}, {20, 20}});
    store::recountUsedRows();
    // The menu state is refreshed after the rows are counted and before the form shows it, as both
    // probes go on to use the menu.
    commands::refreshMenuState();
    form.showState();
}

} // namespace

int panelplotProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    setUpWidePlot(form, 2, "file");
    if (!clickThroughMenus(form.menuBar(), {form.filemenuitem[9]}) ||
        !pumpUntil([] { return plot::plotform.visible; }, 10000))
        return 4;
    // Called directly instead of through a click on the plot dialog's button, so the input from
    // outside begins with the panel dialog.
    plot::preparePlot("");
    QWidget* panels = plot::panelplotformWindow();
    if (!panels || !pumpUntil([&] { return panels->isVisible() && panels->windowHandle()->isExposed(); }))
        return 5;
    auto* list = panels->findChild<QListWidget*>("List1");
    pumpUntil([&] { return panels->isActiveWindow(); }, 5000);
    // The rows are listed from the highest down, " 3", " 2", " 1", so index 2 is panel 1.
    if (list->count() == 3 && list->item(0)->text() == " 3" && list->currentRow() == 2 && !form.isEnabled())
        std::printf("the panel dialog lists the rows with panel 1 selected\n");
    else
        std::printf("rows %d, selected %d\n", list->count(), list->currentRow());

    QWidget* dialog = files::outfileformWindow();
    if (!userDoesUntil({"key", "Return"}, [&] { return dialog && dialog->isVisible(); })) return 6;
    auto* name = dialog->findChild<QLineEdit*>("outnaambox");
    pumpUntil([&] { return name->hasFocus(); }, 5000);
    // The proposal is the drawing's name, an underscore, the panel number and the plot file's
    // extension.
    if (name->text() == "Untitled_1.plt" && !panels->isVisible())
        std::printf("the file dialog proposes the panel's plot file\n");
    else
        std::printf("name box '%s'\n", qPrintable(name->text()));
    // The second Return follows three seconds after the first. The file is read only when the
    // dialog is gone, the main window is enabled and the menus are unlocked again.
    if (!userDoesUntil({"key", "Return", "sleep", "3", "key", "Return"},
                       [&] { return !dialog->isVisible() && form.isEnabled() && commands::menusLocked == 0; }))
        return 7;
    const auto lines = platform::readTextLines(platform::mapWindowsPath(files::outFilePath));
    // The id is 101 for panel 1, as it is 201 for panel 2 and 301 for panel 3. The test for empty
    // must come before front(), which is undefined on an empty vector.
    if (plot::panelId == 101 && !lines.empty() && lines.front() == "IN;")
        std::printf("the panel is cut into the plot file\n");
    else
        std::printf("panel %d, %zu lines in '%s'\n", plot::panelId, lines.size(), files::outFilePath.c_str());
    std::fflush(stdout);
    return 0;
}

int testPlotDragProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    setUpWidePlot(form, 0, "spooler");
    // Overrides the shared setup: at 100 cm the plotter takes the 25 cm plate in one pass, so no
    // panel rows come into play.
    plot::panelSizeY = 40000;
    if (!clickThroughMenus(form.menuBar(), {form.filemenuitem[9]}) ||
        !pumpUntil([] { return plot::plotform.visible; }, 10000))
        return 4;
    plot::plottestbutton_Click();
    QWidget* test = plot::testplotformWindow();
    if (!test || !pumpUntil([&] { return test->isVisible() && test->windowHandle()->isExposed(); })) return 5;
    // Unlike the panel dialog, this one leaves the main window enabled; otherwise the canvas could
    // not receive the drag.
    if (plot::testPlotPlacing == 1 && form.isEnabled() && !plot::plotform.visible)
        std::printf("the test-plot dialog is open\n");
    else
        std::printf("placing %d, window enabled %d\n", plot::testPlotPlacing, form.isEnabled());

    QWidget* canvas = form.tekening;
    const QPoint from = canvas->rect().center();
    // Widget y grows downwards, so this is 60 pixels to the right and 40 up.
    const QPoint to = from + QPoint(60, -40);
    const int16_t startX = plot::testPlotX, startY = plot::testPlotY;
    // Both coordinates must change, so a drag that moved the figure along one axis only ends in a
    // timeout.
    if (!userDoesUntil(dragOnWidget(canvas, {from, from + QPoint(20, -10), to}),
                       [&] { return plot::testPlotX != startX && plot::testPlotY != startY; }))
        return 6;
    // The plate is 200 units long: the figure stays 11 units (1.1 cm) inside it.
    const auto expectedX =
        static_cast<int16_t>(std::min<long>(std::lround((to.x() - render::offX) / render::zoom), 189));
    pumpUntil([&] { return test->isActiveWindow(); }, 3000);
    // The expected x is the pointer's end position turned into drawing units. With an offset of
    // 100 and a zoom of 2, pixel 460 gives 180, while pixel 500 would give 200 and is held to 189.
    // One unit of difference is allowed for rounding.
    if (std::abs(plot::testPlotX - expectedX) <= 1 && plot::testPlotY > 3 && test->isActiveWindow())
        std::printf("the drag moved the figure and the dialog kept the focus\n");
    else
        std::printf("figure at %d,%d (x expected %d), dialog active %d\n", plot::testPlotX, plot::testPlotY, expectedX,
                    test->isActiveWindow());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

// The probes are found by these strings, which must stay the same as in the tests' runProbe()
// calls.
QM_CHILD_PROBE_REGISTER("panelplot", qmtest::panelplotProbe);
QM_CHILD_PROBE_REGISTER("testplotdrag", qmtest::testPlotDragProbe);
