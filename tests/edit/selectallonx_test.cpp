// Select all as a user does it on a real X server (Xvfb started by the test, the mouse moved by
// xdotool): a drawing opened from the recent-files list, Selection > Select all shows the frame
// and its handles on the screen, and the pointer over the canvas tells what lies under it.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "shared/drawingname.h"
#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <string>

namespace {

class SelectAllOnX : public qmtest::QmTest {};

TEST_F(SelectAllOnX, TheMenuShowsTheFrameAndThePointerFollowsItsHandles) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("selectall"), "opened square.qlo\n"
                                            "selected 2 figures\n"
                                            "8 handles show on the screen\n"
                                            "the screen shows the canvas inside the frame\n"
                                            "inside the frame: four-way\n"
                                            "away from it: arrow\n"
                                            "on its top-right handle: north-east\n"
                                            "away from it: arrow\n"
                                            "on the plate's lower-left corner: north-east\n");
}

} // namespace

namespace qmtest {

namespace {

int32_t pixel(double v) {
    return static_cast<int32_t>(vb::roundHalfEven(v));
}

const char* pointerName(Qt::CursorShape shape) {
    switch (shape) {
    case Qt::SizeAllCursor:
        return "four-way";
    case Qt::SizeBDiagCursor:
        return "north-east";
    case Qt::SizeFDiagCursor:
        return "north-west";
    case Qt::ArrowCursor:
        return "arrow";
    default:
        return "other";
    }
}

// Moves the mouse onto canvas pixel (x, y) and reports the pointer the canvas shows once it has
// changed from the one before (or after a while, when it stays).
void reportPointerAt(commands::QuillomarkForm& form, const char* where, int32_t x, int32_t y) {
    const Qt::CursorShape before = form.tekening->cursor().shape();
    userDoes(mouseTo(form.tekening->mapToGlobal(QPoint(x, y))) + QStringList{"sleep", "0.3"});
    pumpUntil([&] { return form.tekening->cursor().shape() != before; }, 2000);
    std::printf("%s: %s\n", where, pointerName(form.tekening->cursor().shape()));
}

} // namespace

int selectAllProbe() {
    const ShippedProgramFolder folder;
    // A square and a triangle on the standard plate.
    commands::QuillomarkForm form;
    const std::vector<store::Row> figures = {{-2, 5},    {200, 150}, {400, 150}, {400, 350},
                                             {200, 350}, {200, 150}, {-2, 4},    {450, 200},
                                             {600, 200}, {525, 320}, {450, 200}};
    if (const int failed = userOpensDrawingOnStandardPlate(form, "square.qlo", figures)) return failed;
    std::printf("opened %s\n", files::drawingFileName.c_str());

    if (!runFromMenu(form, {form.figuurmenuItem[4]}, 111)) return 5;
    std::printf("selected %d figures\n", edit::aantalfiguren);

    // The screen over the canvas: the handles inverted white on white, black; and every pixel
    // inside the frame as the canvas holds it.
    pumpUntil([] { return false; }, 300);
    const platform::Canvas& t = platform::tekening;
    const QPoint origin = form.tekening->mapToGlobal(QPoint(0, 0));
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, origin.x(), origin.y(), t.width(), t.height())
                            .toImage();
    const int32_t x1 = pixel(edit::selectionFrame[0].x), y1 = pixel(edit::selectionFrame[0].y);
    const int32_t x2 = pixel(edit::selectionFrame[1].x), y2 = pixel(edit::selectionFrame[1].y);
    const int32_t cx = pixel((x1 + x2) / 2.0), cy = pixel((y1 + y2) / 2.0);
    int handlesShown = 0;
    for (const QPoint h : {QPoint(x1, y1), QPoint(x1, y2), QPoint(x2, y1), QPoint(x2, y2), QPoint(cx, y1),
                           QPoint(cx, y2), QPoint(x1, cy), QPoint(x2, cy)}) {
        // Off the frame's dotted lines, inside the handle's square.
        const QPoint in = h + QPoint(h.x() == x2 ? -1 : 1, h.y() == y2 ? -1 : 1);
        if (shot.pixelColor(in) == QColor(0, 0, 0)) ++handlesShown;
    }
    std::printf("%d handles show on the screen\n", handlesShown);
    int differ = 0;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (platform::rgb(c.red(), c.green(), c.blue()) != t.getPixel(x, y)) ++differ;
        }
    if (differ == 0)
        std::printf("the screen shows the canvas inside the frame\n");
    else
        std::printf("%d pixels inside the frame differ from the canvas\n", differ);

    reportPointerAt(form, "inside the frame", x1 + 12, cy + 12);
    reportPointerAt(form, "away from it", x2 + 40, y2 + 30);
    reportPointerAt(form, "on its top-right handle", x2, y1);
    reportPointerAt(form, "away from it", x2 + 40, y2 + 30);
    const store::Row& lowerLeft = store::rowAt(2);
    reportPointerAt(form, "on the plate's lower-left corner",
                    pixel(render::zoom * static_cast<double>(lowerLeft.x) + render::offX),
                    pixel(render::offY - render::zoom * static_cast<double>(lowerLeft.y)));
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("selectall", qmtest::selectAllProbe);
