// The magnifier as a user sees it on a real X server (Xvfb started by the test): the window
// shows a picture, the user drags a window on the canvas with the mouse (xdotool), and the
// screen shows its pixels five times enlarged at the canvas's lower-right corner.
#include "commands/commandrunner.h"
#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "render/rubberband.h"
#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "render/canvastools.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

class MagnifierOnX : public qmtest::QmTest {};

TEST_F(MagnifierOnX, TheUserDragsAWindowAndSeesItEnlarged) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("magnifier"), "the dragged window shows five times enlarged\n"
                                            "the rest of the canvas is as it was\n");
}

} // namespace

namespace qmtest {

namespace {

int32_t patternColour(int32_t x, int32_t y) {
    return platform::rgb(x % 256, y % 256, (7 * x + 13 * y) % 256);
}

int32_t canvasColour(QRgb c) {
    return platform::rgb(qRed(c), qGreen(c), qBlue(c));
}

} // namespace

int magnifierProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    QWidget* canvas = form.tekening;
    // The pointer comes onto the canvas first: the window's own answer to that (labels, rulers,
    // a redraw) is over before the pattern is laid.
    if (!userDoes(mouseTo(canvas->mapToGlobal(QPoint(50, 50))) + QStringList{"sleep", "0.5"})) return 4;
    pumpUntil([] { return false; }, 300);
    platform::Canvas& t = platform::tekening;
    for (int32_t y = 0; y < t.height(); ++y)
        for (int32_t x = 0; x < t.width(); ++x)
            t.setPixel(x, y, patternColour(x, y));
    t.refresh();
    const platform::Canvas before = t;

    // The user starts the magnifier with Ctrl+Q and drags on the canvas.
    if (!userDoes(QStringList{"key", "ctrl+q", "sleep", "0.5"} +
                  dragOnWidget(canvas, {{100, 100}, {103, 103}, {130, 130}, {120, 115}})))
        return 4;
    const commands::WindowRect& w = commands::windowRect;
    // The window keeps the canvas's proportions, so its corner may lie between pixels.
    const int32_t x2 = qRound(w.x2), y2 = qRound(w.y2);
    const int32_t cols = std::min(qRound(w.x2 - w.x1), render::magnifierSpan) + 1;
    const int32_t rows = std::min(qRound(w.y2 - w.y1), render::magnifierSpan) + 1;
    if (w.x1 != 100 || w.y1 != 100 || cols < 10 || rows < 10) {
        std::printf("the drag gave the window %g %g %g %g\n", w.x1, w.y1, w.x2, w.y2);
        return 0;
    }

    // What the screen shows of the canvas.
    pumpUntil([] { return false; }, 300);
    const QPoint origin = canvas->mapToGlobal(QPoint(0, 0));
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, origin.x(), origin.y(), t.width(), t.height()).toImage();
    int32_t wrongBlocks = 0, wrongElsewhere = 0;
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t want = before.getPixel(x2 - c, y2 - r);
            for (int32_t j = 0; j < 5; ++j)
                for (int32_t k = 0; k < 5; ++k)
                    if (canvasColour(shot.pixel(t.width() - 1 - 5 * c - j, t.height() - 1 - 5 * r - k)) != want)
                        ++wrongBlocks;
        }
    // The canvas's outermost rows and columns at the top and left may lie under the controls
    // around it.
    for (int32_t y = 10; y < t.height() - 5 * rows; y += 7)
        for (int32_t x = 10; x < t.width(); x += 7)
            if (canvasColour(shot.pixel(x, y)) != before.getPixel(x, y)) ++wrongElsewhere;
    if (wrongBlocks == 0)
        std::printf("the dragged window shows five times enlarged\n");
    else
        std::printf("%d enlarged pixels differ on the screen (%d x %d source pixels)\n", wrongBlocks, cols, rows);
    if (wrongElsewhere == 0)
        std::printf("the rest of the canvas is as it was\n");
    else
        std::printf("%d pixels elsewhere differ\n", wrongElsewhere);
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("magnifier", qmtest::magnifierProbe);
