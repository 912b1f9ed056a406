// The main window on a real X server (Xvfb started by the test): every control lies on the
// screen where the layout put it, and the cursor mapping lands on the canvas's pixels.
#include "startup/quillomarkform.h"

#include "shared/inputstate.h"
#include "commands/mainwindowlayout.h"
#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "shared/view.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/virtualdisplay.h"
#include "support/childprobe.h"

#include <QCursor>
#include <QMenuBar>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

using namespace commands;

class MainWindowOnX : public qmtest::QmTest {};

TEST_F(MainWindowOnX, ControlsLieWhereTheLayoutPutThemAndTheCursorMapsOntoTheCanvas) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("mainwindow"), "client 800 560\n"
                                             "controls on their places\n"
                                             "canvas 42 64 745 467\n"
                                             "cursor on canvas 10 20\n"
                                             "cursor read 10 20\n");
}

// Where the layout puts a control on the screen: its frame's place plus its own, twips inside a
// frame taken to pixels.
QRect laidOutOnScreen(const NamedControl& c, const std::map<std::string, QRect>& placed, QPoint clientOrigin) {
    const ControlState& s = *c.control;
    const float tpp = twipsPerPixel;
    if (c.frame.empty()) return QRect(clientOrigin + QPoint(s.left, s.top), QSize(s.width, s.height));
    auto px = [tpp](int32_t tw) { return static_cast<int>(std::lround(tw / tpp)); };
    return QRect(placed.at(c.frame).topLeft() + QPoint(px(s.left), px(s.top)), QSize(px(s.width), px(s.height)));
}

} // namespace

namespace qmtest {

// In the child on the X display: loads and shows the window with an 800 x 560 client area and
// reports where its controls are and where the cursor lands.
int mainWindowProbe() {
    const ShippedProgramFolder folder;
    QuillomarkForm form;
    form.Form_Load();
    form.show();
    const int menu = form.menuBar()->height();
    form.resize(800, 560 + menu);
    if (!pumpUntil([&] {
            return form.windowHandle()->isExposed() && clientWidth == 800 && clientHeight == 560 &&
                   form.clientArea()->height() == 560;
        })) {
        std::fprintf(stderr, "the window did not come to 800 x 560 (client %d x %d)\n", clientWidth, clientHeight);
        return 3;
    }
    std::printf("client %d %d\n", clientWidth, clientHeight);

    const QPoint clientOrigin = form.clientArea()->mapToGlobal(QPoint(0, 0));
    std::map<std::string, QRect> placed;
    int wrong = 0;
    for (const NamedControl& c : mainWindowControls()) {
        const QRect expected = laidOutOnScreen(c, placed, clientOrigin);
        placed[c.name] = expected;
        const QWidget* w = form.controlWidget(c.name);
        const QRect actual(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (actual != expected || w->isVisibleTo(&form) != c.control->visible) {
            ++wrong;
            std::printf("%s at %d,%d %dx%d visible %d, laid out at %d,%d %dx%d visible %d\n", c.name.c_str(),
                        actual.x(), actual.y(), actual.width(), actual.height(), w->isVisibleTo(&form),
                        expected.x(), expected.y(), expected.width(), expected.height(), c.control->visible);
        }
    }
    if (wrong == 0) std::printf("controls on their places\n");
    std::printf("canvas %d %d %d %d\n", tekeningPlace.left, tekeningPlace.top, render::canvasWidth,
                render::canvasHeight);

    cursorOp(4, 10, 20);
    QPoint onCanvas;
    pumpUntil([&] {
        onCanvas = form.tekening->mapFromGlobal(QCursor::pos());
        return onCanvas == QPoint(10, 20);
    }, 5000);
    std::printf("cursor on canvas %d %d\n", onCanvas.x(), onCanvas.y());
    mouseX = mouseY = 0;
    cursorOp(3);
    std::printf("cursor read %d %d\n", mouseX, mouseY);
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("mainwindow", qmtest::mainWindowProbe);
