// The vectorise dialog as a user reaches it on a real X server (Xvfb started by the test, the
// mouse moved by xdotool): with a picture loaded as the bitmap overlay, Drawing > Bitmap overlay
// > Vectorise bitmap opens the dialog with the picture reduced, Invert inverts it, cancel closes
// the dialog, and the canvas shows the inverted picture with the main window enabled again.
#include "commands/commandrunner.h"
#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "platform/files.h"
#include "render/bitmapoverlay.h"
#include "render/masterpicture.h"
#include "render/menustate.h"
#include "render/pixelplotstate.h"
#include "render/redraw.h"
#include "shared/mainwindowstate.h"
#include "shared/view.h"
#include "startup/quillomarkform.h"
#include "support/childprobe.h"
#include "support/picturefiles.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "overlayfile.h"
#include "trace/scanform.h"
#include "trace/scanformwindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <string>

namespace {

class ScanformOnX : public qmtest::QmTest {};

TEST_F(ScanformOnX, TheUserInvertsTheOverlayAndCancels) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("scanform"), "the canvas shows the picture\n"
                                           "the dialog shows the picture reduced\n"
                                           "Invert inverted the picture\n"
                                           "cancel closed the dialog\n"
                                           "the screen shows the inverted picture\n");
}

} // namespace

namespace qmtest {

namespace {

// A picture (a BMP file) black on its left half and white on its right half.
constexpr int pictureWidth = 400, pictureHeight = 200;

QColor halves(int x, int) {
    return x < pictureWidth / 2 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

// The canvas pixel over the middle of the picture's left and right quarters.
struct Probes {
    QPoint left, right;
};

Probes probesOnCanvas() {
    const double m = static_cast<double>(render::zoom) / render::bitmapScale;
    const double x0 = render::bitmapOriginX * render::zoom + render::offX;
    const double yt = render::offY - render::bitmapOriginY * render::zoom - m * pictureHeight;
    const int y = static_cast<int>(yt + m * pictureHeight / 2);
    return {QPoint(static_cast<int>(x0 + m * pictureWidth / 4), y),
            QPoint(static_cast<int>(x0 + m * pictureWidth * 3 / 4), y)};
}

bool showsColours(const platform::Canvas& c, const Probes& p, int32_t left, int32_t right) {
    return c.getPixel(p.left.x(), p.left.y()) == left && c.getPixel(p.right.x(), p.right.y()) == right;
}

} // namespace

int scanformProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;

    // The picture as a load of the bitmap overlay leaves it, on the plate's lower-left part.
    if (!overlayFromNewFile("halves.bmp", pictureWidth, pictureHeight, halves)) return 4;
    form.showState();
    const Probes probes = probesOnCanvas();
    constexpr int32_t black = 0, white = 0xFFFFFF;
    if (showsColours(platform::tekening, probes, black, white))
        std::printf("the canvas shows the picture\n");
    else
        std::printf("canvas at the picture's quarters: %06x %06x\n", platform::tekening.getPixel(probes.left.x(), probes.left.y()),
                    platform::tekening.getPixel(probes.right.x(), probes.right.y()));

    // Drawing > Bitmap overlay > Vectorise bitmap.
    QWidget* dialog = userOpensVectoriseDialog(form);
    if (dialog == nullptr) return 6;
    namespace sf = trace::scanform;
    const platform::Canvas& shown = sf::displaybox.picture;
    if (!form.isEnabled() && commands::lastCommand == 7008 && shown.width() == 245 && shown.height() == 122 &&
        shown.getPixel(60, 60) == black && shown.getPixel(180, 60) == white)
        std::printf("the dialog shows the picture reduced\n");
    else
        std::printf("dialog: main window %s, command %d, display %d x %d, pixels %06x %06x\n",
                    form.isEnabled() ? "enabled" : "disabled", commands::lastCommand, shown.width(), shown.height(),
                    shown.getPixel(60, 60), shown.getPixel(180, 60));

    auto* invert = dialog->findChild<QPushButton*>("invertbutton");
    auto* cancel = dialog->findChild<QPushButton*>("annuleerbutton");
    if (invert == nullptr || cancel == nullptr) return 8;
    if (!pumpUntil([&] { return invert->isEnabled() && invert->isVisible(); })) return 9;
    if (!userInputDone(clickThen(invert, {}))) return 10;
    if (!pumpUntil([] { return trace::bitmapEdited == 2; })) {
        std::fprintf(stderr, "after the click on Invert: bitmapEdited %d, vectoriseRunning %d\n", trace::bitmapEdited,
                     trace::vectoriseRunning);
        return 11;
    }
    if (render::Masterpicture.getPixel(10, 10) == white && render::Masterpicture.getPixel(390, 10) == black &&
        shown.getPixel(60, 60) == white && shown.getPixel(180, 60) == black)
        std::printf("Invert inverted the picture\n");
    else
        std::printf("after Invert: picture %06x %06x, display %06x %06x\n", render::Masterpicture.getPixel(10, 10),
                    render::Masterpicture.getPixel(390, 10), shown.getPixel(60, 60), shown.getPixel(180, 60));

    if (!userInputDone(clickThen(cancel, {})) || !pumpUntil([&] { return !dialog->isVisible() && form.isEnabled(); }))
        return 11;
    if (commands::mainWindowEnabled && trace::bitmapEdited == 1 && showsColours(platform::tekening, probes, white, black))
        std::printf("cancel closed the dialog\n");
    else
        std::printf("after cancel: enabled %d, edited %d, canvas %06x %06x\n", commands::mainWindowEnabled ? 1 : 0,
                    trace::bitmapEdited, platform::tekening.getPixel(probes.left.x(), probes.left.y()),
                    platform::tekening.getPixel(probes.right.x(), probes.right.y()));

    // What the screen shows over the canvas.
    pumpUntil([] { return false; }, 300);
    const QPoint l = form.tekening->mapToGlobal(probes.left), r = form.tekening->mapToGlobal(probes.right);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QColor a = shot.pixelColor(l), b = shot.pixelColor(r);
    if (a.lightness() > 200 && b.lightness() < 50)
        std::printf("the screen shows the inverted picture\n");
    else
        std::printf("the screen shows %s and %s\n", qPrintable(a.name()), qPrintable(b.name()));
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("scanform", qmtest::scanformProbe);
