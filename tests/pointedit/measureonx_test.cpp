// Measuring as a user does on a real X server (Xvfb started by the test, mouse and keys by
// xdotool): Drawing > "Measure in cm.", two clicks on the canvas, and twice the length the dialog
// shows typed into it double the drawing unit.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "platform/canvaswidget.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "shared/usermessage.h"
#include "shared/usermsgform.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <string>

namespace {

class MeasureOnX : public qmtest::QmTest {};

TEST_F(MeasureOnX, TwiceTheShownLengthTypedIntoTheDialogDoublesTheUnit) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("measure"), "dialog: a length in cm.\n"
                                          "unit: 2.000 times what it was\n");
}

} // namespace

namespace qmtest {

int measureProbe() {
    const ShippedProgramFolder folder;
    platform::headlessDialogs = false;
    commands::QuillomarkForm form;
    if (const int failed = userOpensDrawingOnStandardPlate(form, "measure.qlo", {{-2, 2}, {100, 100}, {300, 100}}))
        return failed;
    const float unitBefore = store::unitCm;

    // Once the dialog is up and has the keyboard: twice the length it shows, and Enter.
    std::string asked;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        QWidget* dialog = startup::usermsgWindow();
        if (!asked.empty() || !dialog || !dialog->isVisible() || !dialog->windowHandle()->isExposed() ||
            !dialog->isActiveWindow())
            return;
        asked = startup::usermsg.Label1.caption;
        const size_t open = asked.find('<');
        const double shown = open == std::string::npos ? 0 : vb::val(asked.substr(open + 1));
        char twice[32];
        std::snprintf(twice, sizeof twice, "%.2f", 2 * shown);
        QProcess::execute("xdotool", {"type", twice});
        QProcess::execute("xdotool", {"key", "Return"});
    });
    typing.start(50);

    // The item's click starts the tool, whose own loop takes the two clicks: one run of xdotool
    // does them all.
    commands::lastCommand = 0;
    QAction* item = form.tekenmenuitem[0];
    auto* menu = qobject_cast<QMenu*>(item->parent());
    QMenuBar* bar = form.menuBar();
    const QPoint a = form.tekening->mapToGlobal(QPoint(200, 300)), b = form.tekening->mapToGlobal(QPoint(500, 300));
    if (menu == nullptr ||
        !userInputDone(mouseTo(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center())) << "click"
                                                                                                  << "1") ||
        !pumpUntil([&] { return menu->isVisible() && !menu->actionGeometry(item).isEmpty(); }, 10000) ||
        !userDoes(mouseTo(menu->mapToGlobal(menu->actionGeometry(item).center())) +
                  QStringList{"click", "1", "sleep", "0.5"} + mouseTo(a) + QStringList{"sleep", "0.3", "click", "1"} +
                  QStringList{"sleep", "0.3"} + mouseTo((a + b) / 2) + QStringList{"sleep", "0.3"} + mouseTo(b) +
                  QStringList{"sleep", "0.3", "click", "1"}) ||
        !pumpUntil([] { return commands::lastCommand == 48 && commands::commandRunning == 0; })) {
        std::fprintf(stderr, "the measure did not run (last command %d)\n", commands::lastCommand);
        return 5;
    }
    std::printf("dialog: %s\n", asked.find(" >  cm.") != std::string::npos ? "a length in cm." : asked.c_str());
    std::printf("unit: %.3f times what it was\n", store::unitCm / unitBefore);
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("measure", qmtest::measureProbe);
