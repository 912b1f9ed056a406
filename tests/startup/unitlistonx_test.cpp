// The unit list of the main window on a real X server (Xvfb started by the test): a user picks
// "inch" with the mouse and the keyboard (xdotool), and the unit label, the ruler, the list and
// the menu items that show lengths follow.
#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "shared/units.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/virtualdisplay.h"
#include "support/childprobe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QWindow>

#include <cstdio>

namespace {

class UnitListOnX : public qmtest::QmTest {};

TEST_F(UnitListOnX, AUserPicksInchAndEveryLengthCaptionFollows) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("unitlist"), "list inch\n"
                                           "unit label inch\n"
                                           "ruler inch\n"
                                           "measuring Measure in inch   U\n"
                                           "margin Margin  0.0787   inch\n"
                                           "outline Outline distance  0.0787   inch\n");
}

} // namespace

namespace qmtest {

// In the child on the X display: loads and shows the window with the shipped texts and menus,
// opens the unit list with a click, chooses the next entry with the keyboard and reports what
// the window's widgets show.
int unitListProbe() {
    using namespace commands;
    const ShippedProgramFolder folder;
    QuillomarkForm form;
    form.Form_Load();
    form.show();
    form.resize(800, 560 + form.menuBar()->height());
    if (!pumpUntil([&] { return form.windowHandle()->isExposed() && clientWidth == 800; })) {
        std::fprintf(stderr, "the window did not come up\n");
        return 3;
    }
    const QPoint centre = form.cmlistbox->mapToGlobal(form.cmlistbox->rect().center());
    if (QProcess::execute("xdotool", {"mousemove", QString::number(centre.x()), QString::number(centre.y()),
                                      "click", "1"}) != 0) {
        std::fprintf(stderr, "xdotool could not click\n");
        return 4;
    }
    if (!pumpUntil([] { return QApplication::activePopupWidget() != nullptr; })) {
        std::fprintf(stderr, "the unit list did not open\n");
        return 5;
    }
    if (QProcess::execute("xdotool", {"key", "Down", "Return"}) != 0) {
        std::fprintf(stderr, "xdotool could not type\n");
        return 4;
    }
    if (!pumpUntil([] { return startup::unitName == "inch" && QApplication::activePopupWidget() == nullptr; })) {
        std::fprintf(stderr, "the unit did not change (%s)\n", startup::unitName.c_str());
        return 6;
    }
    pumpUntil([] { return false; }, 200); // let the window show the new state
    std::printf("list %s\n", qPrintable(form.cmlistbox->currentText()));
    std::printf("unit label %s\n", cminchlabel.caption.c_str());
    std::printf("ruler %s\n", qPrintable(form.xlineaallabel[10]->text()));
    std::printf("measuring %s\n", qPrintable(form.menuAction(tekenmenuitem, 0)->text()));
    std::printf("margin %s\n", qPrintable(form.menuAction(optimizeMenuItem, 1)->text()));
    std::printf("outline %s\n", qPrintable(form.menuAction(outlijnmenuItem, 0)->text()));
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("unitlist", qmtest::unitListProbe);
