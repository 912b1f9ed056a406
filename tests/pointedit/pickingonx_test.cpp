// The ruler origin on the nearest drawing point on a real X server (Xvfb started by the test,
// clicks by xdotool): on a drawing opened from the recent-files list, a click on the box where
// the rulers meet and a right click a few pixels beside a point make the rulers count from it.
#include "startup/quillomarkform.h"
#include "platform/dialogs.h"
#include "platform/canvaswidget.h"
#include "render/rulers.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QPoint>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class PickingOnX : public qmtest::QmTest {};

// xdotool's click presses and releases at once: the command's wait for a press sees it all the
// same. The origin is the point's pixel, so it lies within half a pixel of the point.
TEST_F(PickingOnX, ARightClickBesideAPointPutsTheRulersZeroOnIt) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("picking"), "origin 0 0 pixels from the point\n");
}

} // namespace

namespace qmtest {

int pickingProbe() {
    const ShippedProgramFolder folder;
    platform::headlessDialogs = false;
    commands::QuillomarkForm form;
    const std::vector<store::Row> figures = {{-2, 3}, {200, 200}, {300, 250}, {400, 200}};
    if (const int failed = userOpensDrawingOnStandardPlate(form, "points.qlo", figures)) return failed;

    // The point (300, 250) on the canvas, and the right click 3 pixels right and 2 below it.
    const int x = static_cast<int>(std::lround(render::zoom * 300 + render::offX)) + 3;
    const int y = static_cast<int>(std::lround(render::offY - render::zoom * 250)) + 2;
    const QPoint beside = form.tekening->mapToGlobal(QPoint(x, y));
    // The corner box starts the command, whose cross-hair then waits for the right click.
    if (!userDoes(clickThen(form.controlWidget("lineaalmovebox"),
                            QStringList{"sleep", "0.5"} << mouseTo(beside) << "click" << "3"))) {
        std::fprintf(stderr, "the ruler origin command did not end\n");
        return 5;
    }
    std::printf("origin %ld %ld pixels from the point\n", std::lround((render::rulerOriginX - 300) * render::zoom),
                std::lround((render::rulerOriginY - 250) * render::zoom));
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("picking", qmtest::pickingProbe);
