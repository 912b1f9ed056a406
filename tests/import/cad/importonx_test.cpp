// Importing a picture as a user does it on a real X server (Xvfb started by the test): File >
// Import with the GIF row and a picture chosen makes a new drawing showing the picture fitted to
// the plate, the bitmap overlay ticked and the picture in the recent files; File > Import and add
// places it by the frame dragged on the canvas. Mouse moves and clicks by xdotool; the import
// dialog answers with the row and file set in its stand-in state.
#include "commands/commandrunner.h"
#include "files/mergeplacement.h"
#include "import/cad/importform.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "render/bitmapoverlay.h"
#include "shared/inputstate.h"
#include "shared/view.h"
#include "startup/quillomarkform.h"
#include "store/workarea.h"
#include "platform/canvaswidget.h"
#include "support/childprobe.h"
#include "support/picturefiles.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class ImportOnX : public qmtest::QmTest {};

TEST_F(ImportOnX, TheUserImportsAPictureAndAddsItByAFrame) {
    std::string why;
    qmtest::VirtualDisplay screen;
    if (!screen.start("", why, "1024x768x24", 96)) GTEST_SKIP() << "no X server can be started here: " << why;
    EXPECT_EQ(screen.runProbe("importpicture"), "the picture is the overlay of a new drawing, fitted and shown\n"
                                                "the overlay item is ticked and the picture is a recent file\n"
                                                "the added picture lies in the frame\n");
}

} // namespace

namespace qmtest {

namespace {

bool near(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance;
}

QAction* itemCaptioned(const std::vector<QAction*>& items, const QString& caption) {
    for (QAction* a : items)
        if (a->text().trimmed() == caption) return a;
    return nullptr;
}

// The canvas colour at picture pixel (x, y) of the overlay, as the redraw drew it.
int32_t canvasAtPicturePixel(double x, double y) {
    const double dx = render::bitmapOriginX + (x + 0.5) / render::bitmapScale;
    const double dy = render::bitmapOriginY + (render::Masterpicture.height() - y - 0.5) / render::bitmapScale;
    return platform::tekening.getPixel(static_cast<int32_t>(std::lround(dx * render::zoom + render::offX)),
                                       static_cast<int32_t>(std::lround(render::offY - dy * render::zoom)));
}

} // namespace

// In the child on the X display: a GIF of 40 x 20 pixels, red on the left, blue on the right.
int importPictureProbe() {
    const ShippedProgramFolder folder;
    constexpr int width = 40, height = 20;
    const QColor red(200, 0, 0), blue(0, 0, 200);
    std::vector<int> indexes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indexes.push_back(x < width / 2 ? 1 : 3);
    const std::string bytes = gifBytes(width, height, {QColor(255, 255, 255), red, QColor(0, 90, 0), blue}, indexes);
    const std::string path = platform::programFolder + "/sign.gif";
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) return 3;
    file.close();

    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 4;
    QAction* import = itemCaptioned(form.filemenuitem, "Import");
    QAction* importAndAdd = itemCaptioned(form.filemenuitem, "Import and add");
    if (!import || !importAndAdd) return 5;

    // File > Import, the GIF row and the picture chosen, OK.
    cad::importform::standInChoice = {path, 9};
    if (!runFromMenu(form, {import}, 1002)) return 6;
    const double fitted = std::max(static_cast<double>(height / store::workAreaWidth), static_cast<double>(width / store::workAreaLength));
    const bool shown = canvasAtPicturePixel(5, 10) == canvasColourOf(red) &&
                       canvasAtPicturePixel(35, 10) == canvasColourOf(blue);
    if (render::bitmapPath == path && render::Masterpicture.width() == width && near(render::bitmapScale, fitted, 1e-6) &&
        render::bitmapOriginX == 0.0f && render::bitmapOriginY == 0.0f && shown)
        std::printf("the picture is the overlay of a new drawing, fitted and shown\n");
    else
        std::printf("overlay '%s' %d wide, scale %g (fitted %g), origin %g %g, canvas %06x %06x\n",
                    render::bitmapPath.c_str(), render::Masterpicture.width(), render::bitmapScale, fitted,
                    render::bitmapOriginX, render::bitmapOriginY, canvasAtPicturePixel(5, 10),
                    canvasAtPicturePixel(35, 10));
    QAction* overlayOnOff = form.bitmapmenuitem.at(1);
    QAction* firstRecent = form.recentfileitem.at(0);
    if (overlayOnOff->isChecked() && firstRecent->isVisible() && firstRecent->text().contains("sign.gif"))
        std::printf("the overlay item is ticked and the picture is a recent file\n");
    else
        std::printf("overlay item ticked %d; first recent file '%s' shown %d\n", overlayOnOff->isChecked(),
                    qPrintable(firstRecent->text()), firstRecent->isVisible());

    // File > Import and add: the frame's corner pressed and released, its width clicked 200
    // pixels to the right, then the picture chosen.
    cad::importform::standInChoice = {path, 9};
    QWidget* canvas = form.tekening;
    const QPoint p(200, 400), e(400, 400);
    // One run of xdotool from the item on: the placement waits for the clicks inside the command.
    QMenuBar* bar = form.menuBar();
    auto* fileMenu = qobject_cast<QMenu*>(importAndAdd->parent());
    if (!fileMenu || !userDoesUntil(mouseTo(bar->mapToGlobal(bar->actionGeometry(fileMenu->menuAction()).center())) +
                                        QStringList{"click", "1"},
                                    [&] { return fileMenu->isVisible(); }))
        return 7;
    const QStringList frame = mouseTo(fileMenu->mapToGlobal(fileMenu->actionGeometry(importAndAdd).center())) +
                              QStringList{"click", "1", "sleep", "1"} + mouseTo(canvas->mapToGlobal(p)) +
                              QStringList{"sleep", "0.5", "mousedown", "1", "sleep", "0.5", "mouseup", "1", "sleep", "0.5"} +
                              mouseTo(canvas->mapToGlobal(e)) +
                              QStringList{"sleep", "0.5", "mousedown", "1", "sleep", "0.2", "mouseup", "1"};
    commands::lastCommand = 0;
    if (!userDoesUntil(frame, [] { return commands::lastCommand == 1002 && commands::commandRunning == 0; })) return 8;
    const double zoom = render::zoom;
    const double originX = (p.x() - render::offX) / zoom, originY = (render::offY - p.y()) / zoom;
    const double frameWidth = (e.x() - p.x()) / zoom;
    if (near(render::bitmapScale, width / frameWidth, 1e-4) && near(render::bitmapOriginX, originX, 1e-3) &&
        near(render::bitmapOriginY, originY, 1e-3) && canvasAtPicturePixel(5, 10) == canvasColourOf(red) &&
        files::addToDrawing == 1)
        std::printf("the added picture lies in the frame\n");
    else
        std::printf("added: scale %g (frame %g), origin %g %g (frame %g %g), add %d\n", render::bitmapScale,
                    width / frameWidth, render::bitmapOriginX, render::bitmapOriginY, originX, originY,
                    files::addToDrawing);
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("importpicture", qmtest::importPictureProbe);
