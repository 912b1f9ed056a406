// Reading the panel size as a user does it on a real X server (Xvfb started by the test, clicks
// by xdotool): File > Plot with a cutter on COM2:, whose port the table points at a real
// pseudo-terminal; the peer acknowledges every line and answers the size query.
#include "plot/plotdialog.h"
#include "shared/plottervalues.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "plotdialogonx.h"
#include "serialpeer.h"
#include "setupfiles.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <string>

namespace {

class PanelSizeQueryOnX : public qmtest::QmTest {};

TEST_F(PanelSizeQueryOnX, TheButtonFillsThePanelSizeFromTheCutter) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("panelsizequery"), "before: 100 by 60, the button enabled\n"
                                                 "the cutter got: IN;OH;;\n" // the set-up's "OH;" and terminator
                                                 "after: 102 by 61\n");
}

} // namespace

namespace qmtest {

int panelSizeQueryProbe() {
    const ShippedProgramFolder folder;
    // The set-up's output is the direct port, COM2:, with the size query "OH".
    copyPlotterFixture("setup-panelform.ini", folder.path() + "/qlosetup.ini", {{30, {" 1 ' diskplot  ="}}});
    SerialPeer peer(folder.path());
    peer.answerLinesWith("OH;", "0,0,40800,24400\r");
    plot::comReplyLimitSeconds = 5;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    showSquareOnPlate(form);
    QWidget* dialog = userOpensPlotDialog(form);
    if (!dialog) return 4;
    auto* button = dialog->findChild<QPushButton*>("leespanelmaten");
    auto* x = dialog->findChild<QLineEdit*>("xpanelbox");
    auto* y = dialog->findChild<QLineEdit*>("ypanelbox");
    if (!button || !x || !y) return 5;
    const auto shownSizes = [&] { return x->text().trimmed().toStdString() + " by " + y->text().trimmed().toStdString(); };
    std::printf("before: %s, the button %s\n", shownSizes().c_str(), button->isEnabled() ? "enabled" : "disabled");

    if (!userDoesUntil(clickThen(button, {}), [&] { return plot::panelSizeX == 40800 && !plot::plotSerialPort.isOpen(); })) {
        std::fprintf(stderr, "no size read: %g by %g\n", plot::panelSizeX, plot::panelSizeY);
        return 6;
    }
    std::string got = peer.received();
    if (got.ends_with("\r\n")) got.resize(got.size() - 2);
    std::printf("the cutter got: %s\n", got.c_str());
    if (!pumpUntil([&] { return x->text().trimmed() == "102"; })) std::fprintf(stderr, "fields not refreshed\n");
    std::printf("after: %s\n", shownSizes().c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("panelsizequery", qmtest::panelSizeQueryProbe);
