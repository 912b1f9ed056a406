// A plot into a plot file as a user makes it on a real X server (Xvfb started by the test): File
// > Plot in the main window with a plot-file set-up, the plot file named in the output file
// dialog, Enter, the closing message answered, and the file written as the plain plotter writes
// it. The plot dialog has no window of its own yet: its Plot button is pressed in code.
#include "commands/commandrunner.h"
#include "shared/plottervalues.h"
#include "render/menustate.h"
#include "startup/quillomarkform.h"
#include "plot/outfiledialog.h"
#include "plot/outfileform.h"
#include "plot/plainplotter.h"
#include "shared/outfilelists.h"
#include "platform/files.h"
#include "shared/choicelist.h"
#include "plot/plotdialog.h"
#include "plot/plotjob.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QLineEdit>
#include <QWindow>

#include <cstdio>
#include <string>

namespace {

class PlotJobOnX : public qmtest::QmTest {};

TEST_F(PlotJobOnX, TheUserPlotsTheDrawingIntoAPlotFile) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("plotjob"), "the Plot command holds the window with the plot dialog\n"
                                          "the file dialog proposes the drawing's name for the plot file\n"
                                          "the plot file is written and the window given back\n");
}

} // namespace

namespace qmtest {

int plotJobProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    // The plain plotter of the golden file, its output the plot file.
    usePlainPlotter();
    plot::panelSizeX = plot::panelSizeY = 40000;
    plot::skipplot = 5;
    plot::mescorr = plot::penlift = plot::plotkaderuit = plot::overlap = 0;
    plot::setListEntry(plot::outport, 2, "file");
    plot::selectListEntry(plot::outport, 2);
    // The drawing of the golden file: a 200 x 150 mm plate with a square, an arc and a curve.
    store::unitCm = 0.1f;
    store::workAreaLength = 200;
    store::workAreaWidth = 150;
    layOutline(200, 150);
    putRows(7, {{-2, 5}, {20, 20}, {60, 20}, {60, 60}, {20, 60}, {20, 20}});
    putRows(13, {{-3, 3}, {100, 20}, {130, 50}, {160, 20}});
    putRows(17, {{-1, 4}, {20, 100}, {60, 130}, {100, 100}, {140, 130}});
    store::recountUsedRows();
    commands::refreshMenuState();
    form.showState();

    // File > Plot.
    if (!clickThroughMenus(form.menuBar(), {form.filemenuitem[9]}) ||
        !pumpUntil([] { return plot::plotform.visible; }, 10000))
        return 6;
    if (plot::plotform.visible && commands::menusLocked == 1 && plot::DISKPLOT == 1)
        std::printf("the Plot command holds the window with the plot dialog\n");
    else
        std::printf("plot dialog %d, menus locked %d, output %d\n", plot::plotform.visible,
                    commands::menusLocked, plot::DISKPLOT);

    // The plot dialog's Plot.
    plot::preparePlot("");
    QWidget* dialog = files::outfileformWindow();
    if (!dialog || !pumpUntil([&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "the file dialog did not come up\n");
        return 7;
    }
    auto* name = dialog->findChild<QLineEdit*>("outnaambox");
    pumpUntil([&] { return name->hasFocus(); }, 5000);
    if (!form.isEnabled() && name->text() == "Untitled.plt")
        std::printf("the file dialog proposes the drawing's name for the plot file\n");
    else
        std::printf("main window enabled %d, name box '%s'\n", form.isEnabled(), qPrintable(name->text()));

    // A name of the user's own and Enter for OK; the closing message is answered with Enter once
    // it has come up. The window stays held meanwhile, so only xdotool's end is waited for first.
    if (!userDoesUntil(clickThen(name, {"key", "ctrl+a", "type", "--delay", "20", "sign"}),
                       [] { return true; }))
        return 8;
    if (!userDoesUntil({"key", "Return", "sleep", "3", "key", "Return"}, [&] {
            return !dialog->isVisible() && form.isEnabled() && commands::menusLocked == 0;
        })) {
        std::fprintf(stderr, "file dialog %d, window enabled %d, menus locked %d, output '%s', message %d\n",
                     dialog->isVisible(), form.isEnabled(), commands::menusLocked, files::outFilePath.c_str(),
                     startup::usermsg.form.visible);
        return 9;
    }
    const std::string written = platform::readWholeFile(platform::mapWindowsPath(files::outFilePath));
    const std::string golden = platform::readWholeFile(std::string(QM_FIXTURE_DIR) + "/plot/plain.plt");
    if (written == golden && !plot::plotform.visible && form.isEnabled())
        std::printf("the plot file is written and the window given back\n");
    else
        std::printf("file '%s' of %zu bytes (golden %zu), plot dialog %d, window enabled %d\n",
                    files::outFilePath.c_str(), written.size(), golden.size(), plot::plotform.visible,
                    form.isEnabled());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("plotjob", qmtest::plotJobProbe);
