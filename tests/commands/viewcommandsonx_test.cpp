// The view commands as a user gives them, on a real X server (Xvfb started by the test): the
// zoom-out, window-zoom and pan buttons of the main window's tool bar, with the mouse moved,
// pressed and released by xdotool.
#include "commands/commandrunner.h"
#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "render/rubberband.h"
#include "platform/canvaswidget.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "support/childprobe.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

class ViewCommandsOnX : public qmtest::QmTest {};

TEST_F(ViewCommandsOnX, TheUserZoomsAndPansFromTheToolBar) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("viewcommands"), "zoom out halves the zoom\n"
                                               "window zoom shows the dragged window\n"
                                               "pan moves the drawing 30 right and 20 up\n"
                                               "the canvas followed the mouse and came back\n");
}

} // namespace

namespace qmtest {

int viewCommandsProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    QWidget* canvas = form.tekening;

    // Zoom out: the tool button Picture6.
    const float fitted = render::zoom;
    const int32_t redraws = render::redrawCanvasCalls;
    if (!userDoes(clickThen(form.controlWidget("Picture6"), {}))) return 4;
    if (std::fabs(render::zoom - fitted / 2) < 0.006f && render::redrawCanvasCalls > redraws)
        std::printf("zoom out halves the zoom\n");
    else
        std::printf("zoom out: %g -> %g\n", fitted, render::zoom);

    // Window zoom: Picture5, then a window dragged on the canvas; it keeps the canvas's
    // proportions, so its width follows its height here.
    const float before = render::zoom;
    if (!userDoes(clickThen(form.controlWidget("Picture5"), dragOnWidget(canvas, {{100, 100}, {110, 105}, {200, 180}, {300, 250}}))))
        return 5;
    const commands::WindowRect& w = commands::windowRect;
    const double f = std::min((render::canvasWidth - 22.0) / (w.x2 - w.x1), (render::canvasHeight - 30.0) / (w.y2 - w.y1));
    if (w.x1 == 100 && w.y1 == 100 && w.y2 == 250 && std::fabs(render::zoom - before * f) < 0.006)
        std::printf("window zoom shows the dragged window\n");
    else
        std::printf("window zoom: %g -> %g, window %g %g %g %g\n", before, render::zoom, w.x1, w.y1, w.x2, w.y2);

    // Pan: Picture8, then the drawing dragged by (+30, -20) pixels; the canvas's place on the
    // window is watched while it happens.
    const float offX = render::offX, offY = render::offY;
    const QPoint home = canvas->pos();
    std::vector<QPoint> places;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { places.push_back(canvas->pos() - home); });
    watch.start(10);
    if (!userDoes(clickThen(form.controlWidget("Picture8"), dragOnWidget(canvas, {{200, 200}, {215, 190}, {230, 180}}))))
        return 6;
    watch.stop();
    if (std::fabs(render::offX - offX - 30) < 0.01f && std::fabs(render::offY - offY + 20) < 0.01f)
        std::printf("pan moves the drawing 30 right and 20 up\n");
    else
        std::printf("pan: offsets %g %g -> %g %g\n", offX, offY, render::offX, render::offY);
    if (std::find(places.begin(), places.end(), QPoint(30, -20)) != places.end() && canvas->pos() == home)
        std::printf("the canvas followed the mouse and came back\n");
    else
        std::printf("the canvas did not follow the mouse (%zu places seen)\n", places.size());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("viewcommands", qmtest::viewCommandsProbe);
