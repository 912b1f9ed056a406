// The message dialog and the Info window with the main window on a real X server (Xvfb started
// by the test, keys and clicks by xdotool): the dialog stands 3000 twips right of and below the
// main window while every other window is disabled, a typed letter presses its button, and then
// each window has its enabled state back and the focus is on the window that was active; the
// Info window, loaded as the program loads it, never takes the focus, not even when clicked.
#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "platform/dialogs.h"
#include "platform/formwindows.h"
#include "shared/infowindow.h"
#include "shared/labelform.h"
#include "shared/usermessage.h"
#include "shared/usermsgform.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/virtualdisplay.h"
#include "support/childprobe.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <string>

namespace {

class MessageDialogOnX : public qmtest::QmTest {};

TEST_F(MessageDialogOnX, TheDialogHoldsTheOtherWindowsAndGivesThemBackAndTheInfoWindowNeverTakesTheFocus) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("messagedialog"),
              "Info window loaded: hidden, disabled\n"
              "Info window shown: focus on the main window\n"
              "click on the Info window: focus on the main window\n"
              // From the main window, the Info window disabled.
              "dialog at the main window + 3000 3000 twips, focused\n"
              "while asked: main off, Info off, plot off\n"
              "typed d: answer 2\n"
              "after: main on, Info off, plot on; activeFormId 99; focus on the main window\n"
              // From the plot dialog, the Info window enabled.
              "dialog at the main window + 3000 3000 twips, focused\n"
              "while asked: main off, Info off, plot off\n"
              "typed s: answer 1\n"
              "after: main on, Info on, plot on; activeFormId 99; focus on the plot window\n");
}

// The window that has the X input focus, as the X server says.
WId xFocus() {
    QProcess xdotool;
    xdotool.start("xdotool", {"getwindowfocus", "-f"});
    xdotool.waitForFinished(10000);
    return static_cast<WId>(xdotool.readAllStandardOutput().trimmed().toULongLong());
}

// The window under the mouse pointer, as the X server says.
WId xWindowUnderPointer() {
    QProcess xdotool;
    xdotool.start("xdotool", {"getmouselocation", "--shell"});
    xdotool.waitForFinished(10000);
    for (const QByteArray& line : xdotool.readAllStandardOutput().split('\n'))
        if (line.startsWith("WINDOW=")) return static_cast<WId>(line.mid(7).toULongLong());
    return 0;
}

// The windows of the probe: the main window, the Info window and one standing in for the plot
// dialog (form 9).
struct Windows {
    QWidget* main;
    QWidget* info;
    QWidget* plot;

    // Each window's enabled state as the window itself has it.
    std::string enabledStates() const {
        const auto onOff = [](const QWidget* w) { return w->isEnabled() ? "on" : "off"; };
        return std::string("main ") + onOff(main) + ", Info " + onOff(info) + ", plot " + onOff(plot);
    }

    const char* nameOf(WId window) const {
        if (window == main->winId()) return "the main window";
        if (window == info->winId()) return "the Info window";
        if (window == plot->winId()) return "the plot window";
        return "another window";
    }
};

// Lets the X server's answers to what was just done arrive.
void settle() {
    qmtest::pumpUntil([] { return false; }, 500);
}

// Asks a yes/no question with the captions "Save" and "Discard" and types letter into the
// dialog once it is shown and has the focus; reports what it saw.
void askAndType(const char* letter, const Windows& windows, const QWidget* expectFocus) {
    bool typed = false;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        QWidget* dialog = startup::usermsgWindow();
        if (typed || !dialog || !dialog->windowHandle()->isExposed() || !dialog->isActiveWindow()) return;
        typed = true;
        // Against the main window's outer corner as the program records it (mainWindowLeft, Top).
        const float tpp = commands::twipsPerPixel;
        const QPoint place = dialog->frameGeometry().topLeft();
        std::printf("dialog at the main window + %g %g twips, %s\n",
                    place.x() * tpp - commands::mainWindowLeft, place.y() * tpp - commands::mainWindowTop,
                    xFocus() == dialog->winId() ? "focused" : "not focused");
        std::printf("while asked: %s\n", windows.enabledStates().c_str());
        QProcess::execute("xdotool", {"key", letter});
    });
    typing.start(50);
    // A dialog that never comes up ends as cancelled instead of holding the probe.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { startup::dialogResult = startup::answerCancelled; });
    giveUp.start(20000);

    std::string first = "Save", second = "Discard";
    const int16_t answer =
        startup::showUserMessage("Save the drawing first?", startup::messageYesNo, "", first, second, 1);
    const int16_t idAfter = commands::activeFormId;
    std::printf("typed %s: answer %d\n", letter, answer);
    qmtest::pumpUntil([&] { return QApplication::activeWindow() == expectFocus; }, 5000);
    settle();
    std::printf("after: %s; activeFormId %d; focus on %s\n", windows.enabledStates().c_str(), idAfter,
                windows.nameOf(xFocus()));
}

} // namespace

namespace qmtest {

// In the child on the X display: the main window and the Info window loaded as the program
// loads them, and a window standing in for the plot dialog (form 9).
int messageDialogProbe() {
    const ShippedProgramFolder folder; // with headless boxes: nothing on the load's way asks
    commands::QuillomarkForm main;
    main.Form_Load();
    startup::loadLabelForm();
    main.show();
    main.activateWindow();
    if (!pumpUntil([&] { return main.windowHandle()->isExposed() && main.isActiveWindow(); })) {
        std::fprintf(stderr, "the main window did not come up active\n");
        return 3;
    }
    platform::headlessDialogs = false;

    QWidget* info = startup::labelWindow();
    if (!info) {
        std::fprintf(stderr, "the Info window is not loaded\n");
        return 3;
    }
    if (platform::formWindowLoaded(5) && !info->isVisible() && !info->isEnabled())
        std::printf("Info window loaded: hidden, disabled\n");
    QWidget plot;
    const Windows windows{&main, info, &plot};

    startup::infoText = "reading\r\ndrawing.qlo";
    startup::showInfoWindow();
    pumpUntil([&] { return info->windowHandle()->isExposed(); }, 5000);
    settle();
    std::printf("Info window shown: focus on %s\n", windows.nameOf(xFocus()));

    const QPoint middle = info->frameGeometry().center();
    QProcess::execute("xdotool",
                      {"mousemove", "--sync", QString::number(middle.x()), QString::number(middle.y())});
    if (xWindowUnderPointer() != info->winId()) std::printf("the pointer is not on the Info window\n");
    QProcess::execute("xdotool", {"click", "1"});
    settle();
    std::printf("click on the Info window: focus on %s\n", windows.nameOf(xFocus()));

    plot.setWindowTitle("plot");
    plot.setGeometry(600, 500, 200, 120);
    plot.show();
    platform::registerFormWindow(9, &plot);
    pumpUntil([&] { return plot.windowHandle()->isExposed(); }, 5000);

    main.activateWindow();
    pumpUntil([&] { return main.isActiveWindow(); }, 5000);
    commands::activeFormId = commands::mainFormId;
    askAndType("d", windows, &main);

    platform::setFormWindowEnabled(5, true);
    plot.activateWindow();
    pumpUntil([&] { return plot.isActiveWindow(); }, 5000);
    commands::activeFormId = 9;
    askAndType("s", windows, &plot);
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("messagedialog", qmtest::messageDialogProbe);
