// A cutter on the serial port as a user drives it on a real X server (Xvfb started by the test,
// mouse by xdotool): File > Plot, the plot dialog's run to the end and back, then Plot; the
// plotter is a real pseudo-terminal whose peer acknowledges every line.
#include "commands/commandrunner.h"
#include "shared/plottervalues.h"
#include "render/menustate.h"
#include "startup/quillomarkform.h"
#include "shared/choicelist.h"
#include "plot/commandwriter.h"
#include "plot/plotdialog.h"
#include "plot/plotform.h"
#include "render/plotmoves.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "serialpeer.h"
#include "plotdialogonx.h"
#include "setupfiles.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QComboBox>
#include <QPushButton>
#include <QWindow>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class SerialPlotOnX : public qmtest::QmTest {};

TEST_F(SerialPlotOnX, TheUserRunsTheCutterOutAndBackThenCutsTheDrawing) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("serialplot"), "the plot dialog offers the cutter on COM2:\n"
                                             "the run to the end and back reaches the cutter with the knife up\n"
                                             "the plot reaches the cutter line by line and the window is given back\n");
}

} // namespace

namespace qmtest {

namespace {

std::vector<std::string> receivedLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(bytes.substr(from, at - from));
    return lines;
}

int startingWith(const std::vector<std::string>& lines, const std::string& word) {
    int n = 0;
    for (const std::string& l : lines)
        n += l.rfind(word, 0) == 0 ? 1 : 0;
    return n;
}

} // namespace

int serialPlotProbe() {
    const ShippedProgramFolder folder;
    // The set-up's output is the direct port, COM2:; the port table points it at the terminal.
    copyPlotterFixture("setup-panelform.ini", folder.path() + "/qlosetup.ini", {{30, {" 1 ' diskplot  ="}}});
    SerialPeer peer(folder.path());
    plot::comReplyLimitSeconds = 5;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    showSquareOnPlate(form);
    QWidget* dialog = userOpensPlotDialog(form);
    if (!dialog) return 4;
    if (plot::outport.listIndex == 1 && plot::DISKPLOT == 26 && plot::THISPLOTDEVICE.rfind("COM2:", 0) == 0)
        std::printf("the plot dialog offers the cutter on COM2:\n");
    else
        std::printf("output entry %d, mode %d, device '%s'\n", plot::outport.listIndex, plot::DISKPLOT,
                    plot::THISPLOTDEVICE.c_str());

    // The run to the end and back: the knife goes up to the end of the material and home.
    auto* runOut = dialog->findChild<QPushButton*>("naareindbutton");
    if (!runOut || !userDoesUntil(clickThen(runOut, {}), [&] {
            const std::vector<std::string> lines = receivedLines(peer.received());
            return plot::plottingActive == 0 && !lines.empty() && lines.back() == "PU0,0;";
        }))
        return 5;
    const std::vector<std::string> runLines = receivedLines(peer.received());
    const int knifeUp = startingWith(runLines, plot::penUpCommand);
    if (knifeUp >= 3 && startingWith(runLines, plot::penDownCommand) == 0 && dialog->isVisible())
        std::printf("the run to the end and back reaches the cutter with the knife up\n");
    else
        std::printf("run-out: %zu lines, %d knife up, dialog %d\n", runLines.size(), knifeUp, dialog->isVisible());

    // Plot: the job goes out line by line, each waiting for the cutter's answer.
    if (!pumpUntil([&] { return dialog->windowHandle()->isExposed(); })) return 6;
    auto* plotButton = dialog->findChild<QPushButton*>("plotbutton");
    if (!plotButton || !userDoesUntil(clickThen(plotButton, {}), [&] {
            return !dialog->isVisible() && form.isEnabled() && commands::menusLocked == 0 &&
                   plot::plottingActive == 0;
        }))
        return 7;
    const std::vector<std::string> all = receivedLines(peer.received());
    const std::vector<std::string> plotted(all.begin() + static_cast<long>(runLines.size()), all.end());
    const int cuts = startingWith(plotted, plot::penDownCommand);
    if (!plotted.empty() && plotted.front().rfind("IN;", 0) == 0 && cuts >= 8 && !peer.lineBeforeAnswer())
        std::printf("the plot reaches the cutter line by line and the window is given back\n");
    else
        std::printf("plot: %zu lines, first '%s', %d cuts, a line before its answer %d\n", plotted.size(),
                    plotted.empty() ? "" : plotted.front().c_str(), cuts, peer.lineBeforeAnswer());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("serialplot", qmtest::serialPlotProbe);
