// The main window's keys and mouse on a real X server (Xvfb started by the test, keys and clicks
// by xdotool): keys that are menu accelerators and key rules act once, Space and Shift+1 open the
// menu item they name with the cursor on it, and the canvas and the labels take the mouse.
#include "commands/commandrunner.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "commands/menuitems.h"
#include "startup/quillomarkform.h"
#include "commands/windowinput.h"
#include "shared/windowsettings.h"
#include "platform/canvaswidget.h"
#include "platform/files.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScrollBar>
#include <QWindow>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class WindowInputOnX : public qmtest::QmTest {};

TEST_F(WindowInputOnX, KeysActOnceSpaceReopensTheLastMenuItemAndTheMouseReachesTheRules) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("windowinput"),
              "ctrl+q: 20001\n"
              "F8: 1000\n"
              "F11: 10002\n"
              "F12: 10001\n"
              "space after 0: File > New, cursor on it\n"
              "space after 9: File > Plot               F6, cursor on it\n"
              "space after 44: Selection > Select all, cursor on it\n"
              "space after 3007: Lines > Outline settings > Max. angle for flattening  80   degrees, cursor on it\n"
              "space after 1013: File > Recent files > (D:\\d.qlo as shown), cursor on it\n"
              "shift+1: Drawing > Optimise > Compact and repair drawing, cursor on it\n"
              "canvas click: 300\n"
              "move: at 60 70, buttons 0, label x=\n"
              "file-name label click: 100\n"
              "scroll: the drawing moved left, redrawn 1\n");
}

std::vector<int16_t> recorded;
void recordCommand(int16_t command, int16_t&) {
    recorded.push_back(command);
}

bool type(const QString& chord) {
    return QProcess::execute("xdotool", {"key", chord}) == 0;
}

} // namespace

namespace qmtest {

// In the child on the X display: the window with the shipped texts and menus and ten recent
// files; each step types or clicks with xdotool and reports what it started or opened.
int windowInputProbe() {
    using namespace commands;
    const ShippedProgramFolder folder;
    std::vector<std::string> recent;
    for (char c = 'a'; c < 'a' + 10; ++c)
        recent.push_back(std::string("D:\\") + c + ".qlo'0");
    platform::writeTextLines("recent.ini", recent);
    QuillomarkForm form;
    form.Form_Load();
    form.show();
    form.resize(800, 560 + form.menuBar()->height());
    form.activateWindow();
    form.tekening->setFocus();
    if (!pumpUntil([&] {
            return form.windowHandle()->isExposed() && clientWidth == 800 &&
                   QGuiApplication::focusWindow() == form.windowHandle();
        })) {
        std::fprintf(stderr, "the window did not come up with the focus\n");
        return 3;
    }
    dispatchFunction = recordCommand;

    for (const char* chord : {"ctrl+q", "F8", "F11", "F12"}) {
        recorded.clear();
        if (!type(chord)) return 4;
        pumpUntil([] { return !recorded.empty(); });
        pumpUntil([] { return false; }, 300); // a second action would come now
        std::string line = std::string(chord) + ":";
        for (int16_t c : recorded)
            line += " " + std::to_string(c);
        std::printf("%s\n", line.c_str());
    }

    const auto reopen = [&](const std::string& what, const QString& chord) {
        if (!type(chord)) return false;
        pumpUntil([] { return QApplication::activePopupWidget() != nullptr; });
        pumpUntil([] { return false; }, 300);
        // A recent file's entry shows where the file lies on disk, which differs from run to run.
        std::string menus = openMenus(form);
        const std::string entry = "Recent files > ";
        if (const auto at = menus.find(entry); at != std::string::npos) {
            const auto end = menus.find("/d.qlo", at);
            if (end != std::string::npos && menus[at + entry.size()] == '/')
                menus.replace(at + entry.size(), end + 6 - at - entry.size(), "(D:\\d.qlo as shown)");
        }
        std::printf("%s: %s\n", what.c_str(), menus.c_str());
        closeMenus();
        return true;
    };
    for (int16_t position : {0, 9, 44, 3007, 1013}) {
        lastMenuPosition = position;
        if (!reopen("space after " + std::to_string(position), "space")) return 4;
    }
    if (!reopen("shift+1", "shift+1")) return 4;

    // The canvas and a label, idle in the select tool.
    editMode = editSelect;
    recorded.clear();
    if (!clickAt(form.tekening->mapToGlobal(QPoint(30, 30)))) return 4;
    pumpUntil([] { return !recorded.empty(); });
    std::printf("canvas click: %d\n", recorded.empty() ? -1 : recorded.front());
    pumpUntil([] { return mouseButton == 0; }, 5000);
    cursorlabelx.caption.clear();
    const QPoint inside = form.tekening->mapToGlobal(QPoint(60, 70));
    QProcess::execute("xdotool", {"mousemove", QString::number(inside.x()), QString::number(inside.y())});
    pumpUntil([] { return mouseX == 60 && mouseY == 70; }, 5000);
    std::printf("move: at %d %d, buttons %d, label %s\n", mouseX, mouseY, mouseButton,
                cursorlabelx.caption.substr(0, 2).c_str());
    const QWidget* label = form.controlWidget("filenamebox");
    if (!clickAt(label->mapToGlobal(label->rect().center()))) return 4;
    pumpUntil([] { return mouseButton == clickOutsideCanvas; }, 5000);
    std::printf("file-name label click: %d\n", mouseButton);

    // The scroll bar's right arrow pans; the canvas is redrawn when the cursor, pulled inside
    // it, moves over it.
    const float offX = render::offX;
    const int32_t redraws = render::redrawCanvasCalls;
    QWidget* bar = form.tekeningxScroll;
    if (!clickAt(bar->mapToGlobal(QPoint(bar->width() - 4, bar->height() / 2)))) return 4;
    pumpUntil([&] { return render::offX != offX && scrollRedrawPending == 0; }, 5000);
    std::printf("scroll: %s, redrawn %d\n", render::offX < offX ? "the drawing moved left" : "no pan",
                render::redrawCanvasCalls - redraws);
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("windowinput", qmtest::windowInputProbe);
