// The pixel plot as a user makes it on a real X server (Xvfb started by the test, the mouse moved
// by xdotool): with a grey ramp as the bitmap overlay, Drawing > Bitmap overlay > Vectorise
// bitmap, "go to Pixelplot", the thickest width one step up and the smallest one step down by
// the scroll bars' arrows, mirror horizontal ticked, Contrast with a click on the dark end and
// one on the light end of the picture, Make Vectors: the bands are in the drawing and on the
// canvas, and one Edit > Undo removes them all.
#include "commands/commandrunner.h"
#include "platform/canvas.h"
#include "render/bitmapoverlay.h"
#include "render/pixelplotstate.h"
#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/picturefiles.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "overlayfile.h"
#include "trace/pixelplotdialog.h"
#include "trace/scanform.h"
#include "trace/scanformwindow.h"

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>

#include <cstdio>
#include <string>

namespace {

class PixelplotOnX : public qmtest::QmTest {};

TEST_F(PixelplotOnX, TheUserPicksTheContrastOnAGreyRampPlotsBandsAndUndoesThem) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("pixelplot"), "the Pixelplot layout shows the grey preview\n"
                                            "the widths are .3 and 2.1 mm\n"
                                            "the preview is mirrored\n"
                                            "the contrast is dark and light\n"
                                            "bands in the drawing and on the canvas\n"
                                            "undo removed them all\n");
}

} // namespace

namespace qmtest {

namespace {

// A ramp from black on the left to white on the right, 300 x 150 pixels.
constexpr int pictureWidth = 300, pictureHeight = 150;

QColor ramp(int x, int) {
    const int g = x * 255 / (pictureWidth - 1);
    return QColor(g, g, g);
}

int figuresInDrawing() {
    int n = 0;
    for (int32_t r = store::firstFigureRow; r < static_cast<int32_t>(store::drawingRows.size()); ++r)
        n += store::drawingRows[static_cast<size_t>(r)].x == -2 ? 1 : 0;
    return n;
}

// A click on the scroll bar's upper or lower arrow.
QStringList clickArrow(QWidget* bar, bool up) {
    const QPoint at = bar->mapToGlobal(QPoint(bar->width() / 2, up ? 4 : bar->height() - 5));
    return mouseTo(at) << "click" << "1";
}

} // namespace

int pixelplotProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    if (!overlayFromNewFile("ramp.bmp", pictureWidth, pictureHeight, ramp)) return 4;
    render::bitmapScale = 5; // 60 by 30 mm: 25 bands of 2.4 mm
    form.showState();
    pumpUntil([] { return false; }, 300);
    const QImage before = platform::tekening.image().copy();

    QWidget* dialog = userOpensVectoriseDialog(form);
    if (dialog == nullptr) return 6;
    namespace sf = trace::scanform;
    QPushButton* pix = readyButton(dialog, "pixbutton");
    if (pix == nullptr) return 7;
    if (!userInputDone(clickThen(pix, {})) || !pumpUntil([] { return trace::pixelplotMode == 1 && sf::doepixbutton.visible; }))
        return 8;
    const platform::Canvas& preview = sf::scanbox.picture;
    const auto grey = [&](int x, int y) { return preview.getPixel(x, y) & 0xFF; };
    const int w = preview.width(), h = preview.height();
    if (sf::scanbox.visible && w == 245 && grey(5, h / 2) < 30 && grey(w - 6, h / 2) > 220)
        std::printf("the Pixelplot layout shows the grey preview\n");
    else
        std::printf("preview %d x %d, shown %d, greys %d %d\n", w, h, sf::scanbox.visible ? 1 : 0, grey(5, h / 2),
                    grey(w - 6, h / 2));

    auto* thick = dialog->findChild<QScrollBar*>("thickScroll");
    auto* small = dialog->findChild<QScrollBar*>("smallScroll");
    auto* mirror = dialog->findChild<QCheckBox*>("mirrorhorcheck");
    auto* contrast = dialog->findChild<QPushButton*>("contrastbutton");
    auto* make = dialog->findChild<QPushButton*>("doepixbutton");
    QWidget* display = dialog->findChild<QWidget*>("displayboxPicture");
    if (thick == nullptr || small == nullptr || mirror == nullptr || contrast == nullptr || make == nullptr ||
        display == nullptr)
        return 9;
    if (userInputDone(clickArrow(thick, true)) && userInputDone(clickArrow(small, false)) &&
        pumpUntil([] { return sf::thickScroll.value == 21 && sf::smallScroll.value == 3; }, 5000) &&
        sf::thickbox.caption == " 2.1" && sf::smallbox.caption == " .3")
        std::printf("the widths are .3 and 2.1 mm\n");
    else
        std::printf("widths: %d %d, boxes '%s' '%s'\n", sf::smallScroll.value, sf::thickScroll.value,
                    sf::smallbox.caption.c_str(), sf::thickbox.caption.c_str());

    if (userInputDone(clickThen(mirror, {})) &&
        pumpUntil([&] { return sf::mirrorhorcheck.value == 1 && grey(5, h / 2) > 220; }, 5000) && grey(w - 6, h / 2) < 30)
        std::printf("the preview is mirrored\n");
    else
        std::printf("mirror %d, greys %d %d\n", sf::mirrorhorcheck.value, grey(5, h / 2), grey(w - 6, h / 2));

    // Contrast, then a click on the dark end and one on the light end of the picture.
    const QPoint dark = display->mapToGlobal(QPoint(20, 60)), light = display->mapToGlobal(QPoint(225, 60));
    QStringList picking = mouseTo(dark);
    picking.prepend("0.5");
    picking.prepend("sleep");
    picking << "click" << "1" << "sleep" << "0.5" << mouseTo(light) << "click" << "1";
    if (!userInputDone(clickThen(contrast, picking)) ||
        !pumpUntil([] { return !sf::Contrastframe.visible && sf::doepixbutton.enabled; }, 10000))
        return 10;
    if (trace::pixelBlack < 30 && trace::pixelWhite > 220)
        std::printf("the contrast is dark and light\n");
    else
        std::printf("contrast: black %d, white %d\n", trace::pixelBlack, trace::pixelWhite);

    if (!pumpUntil([&] { return make->isEnabled() && make->isVisible(); })) return 11;
    if (!userInputDone(clickThen(make, {})) || !pumpUntil([&] { return !dialog->isVisible() && form.isEnabled(); }, 30000))
        return 12;
    pumpUntil([] { return false; }, 300);
    const int figures = figuresInDrawing();
    const int changed = changedPixels(before, platform::tekening.image());
    // 60 mm at 2.4 mm a band: 25 positions, bands 1 to 24 and three foot figures.
    if (figures >= 27 && changed > 500 && commands::mainWindowEnabled && trace::pixelplotMode == 0)
        std::printf("bands in the drawing and on the canvas\n");
    else
        std::printf("%d figures, %d canvas pixels changed, main window %d\n", figures, changed,
                    commands::mainWindowEnabled ? 1 : 0);

    // Edit > Undo.
    if (!clickThroughMenus(form.menuBar(), {form.figuurmenuItem[0]}) ||
        !pumpUntil([] { return commands::commandRunning == 0 && figuresInDrawing() == 0; }))
        std::printf("undo left %d figures\n", figuresInDrawing());
    else
        std::printf("undo removed them all\n");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("pixelplot", qmtest::pixelplotProbe);
