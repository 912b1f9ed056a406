// The typed settings on a real X server (Xvfb started by the test, clicks and keys by xdotool):
// the user chooses them from the menus, types a value or Esc into the message dialog, and the
// setting is stored; after the margin the drawing menu stands open again on the margin item.
#include "commands/commandrunner.h"
#include "commands/dispatcher.h"
#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "shared/selection.h"
#include "platform/dialogs.h"
#include "shared/usermessage.h"
#include "shared/usermsgform.h"
#include "store/workarea.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class TypedSettingsOnX : public qmtest::QmTest {};

TEST_F(TypedSettingsOnX, TheUserTypesSettingsChosenFromTheMenusAndTheMarginMenuOpensAgain) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("typedsettings"),
              "margin, typed 5: 0.5 cm; Drawing > Optimise > Margin  5        mm., cursor on it\n"
              "margin, Esc: 0.5 cm; Drawing > Optimise > Margin  5        mm., cursor on it\n"
              "outline distance, typed -3: -0.3 cm; no menu open\n"
              "flattening angle, typed 45: 45; no menu open\n");
}

} // namespace

namespace qmtest {

// In the child on the X display: the window with the shipped texts and menus; each setting is
// chosen from the menus and answered in the dialog once it shows and has the focus.
int typedSettingsProbe() {
    using namespace commands;
    const ShippedProgramFolder folder;
    platform::headlessDialogs = false;
    QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    form.activateWindow();
    if (!pumpUntil([&] { return form.isActiveWindow(); })) {
        std::fprintf(stderr, "the window did not become active\n");
        return 3;
    }

    // The commands the clicks run (the submenu's title runs one of its own).
    static std::vector<int16_t> ran;
    dispatchFunction = [](int16_t c, int16_t& r) {
        ran.push_back(c);
        dispatchCommand(c, r);
    };
    // The keys for the dialog, typed once it is up and has the focus.
    QStringList keys;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        QWidget* dialog = startup::usermsgWindow();
        if (keys.isEmpty() || !dialog || !dialog->isVisible() || !dialog->windowHandle()->isExposed() ||
            !dialog->isActiveWindow())
            return;
        QProcess::execute("xdotool", keys);
        keys.clear();
    });
    typing.start(50);

    struct Step {
        const char* what;
        std::vector<QAction*> path;
        int16_t command;
        QStringList keys;
        std::function<std::string()> stored;
    };
    const auto margin = [] { return std::to_string(store::workAreaMargin).substr(0, 3) + " cm"; };
    const Step steps[] = {
        {"margin, typed 5", {form.tekenmenuitem[3], form.optimizeMenuItem[1]}, 3005, {"key", "5", "Return"}, margin},
        {"margin, Esc", {form.tekenmenuitem[3], form.optimizeMenuItem[1]}, 3005, {"key", "Escape"}, margin},
        {"outline distance, typed -3", {form.lijnmenuItem[2], form.outlijnmenuItem[0]}, 2007,
         {"key", "minus", "3", "Return"}, [] { return std::to_string(edit::outlineDistance).substr(0, 4) + " cm"; }},
        {"flattening angle, typed 45", {form.lijnmenuItem[2], form.outlijnmenuItem[1]}, 3007,
         {"key", "4", "5", "Return"}, [] { return std::to_string(static_cast<int>(edit::outlineMaxAngle)); }},
    };
    for (const Step& s : steps) {
        ran.clear();
        keys = s.keys;
        if (!clickThroughMenus(form.menuBar(), s.path)) return 4;
        const bool menuExpected = s.command == 3005;
        if (!pumpUntil([&] {
                return std::find(ran.begin(), ran.end(), s.command) != ran.end() && commandRunning == 0 &&
                       keys.isEmpty() &&
                       (!menuExpected || QApplication::activePopupWidget() != nullptr);
            }, 20000)) {
            std::fprintf(stderr, "%s did not end\n", s.what);
            return 5;
        }
        pumpUntil([] { return false; }, 300);
        std::printf("%s: %s; %s\n", s.what, s.stored().c_str(), openMenus(form).c_str());
        closeMenus();
    }
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("typedsettings", qmtest::typedSettingsProbe);
