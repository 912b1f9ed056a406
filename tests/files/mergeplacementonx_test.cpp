// Adding a drawing as a user does it on a real X server (Xvfb started by the test): File > Open
// and add, a click on the canvas where the added drawing's origin goes, a horizontal line for
// its length, the drawing chosen in the open dialog, OK, and the drawing added there at that
// size; mouse moves and clicks by xdotool.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "files/drawingfilebuilder.h"
#include "files/filehaalform.h"
#include "files/mergeplacement.h"
#include "files/opendialog.h"
#include "files/opendrawing.h"
#include "platform/canvaswidget.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class MergePlacementOnX : public qmtest::QmTest {};

TEST_F(MergePlacementOnX, TheUserPlacesAndAddsADrawing) {
    std::string why;
    qmtest::VirtualDisplay screen;
    if (!screen.start("", why, "1024x768x24", 96)) GTEST_SKIP() << "no X server can be started here: " << why;
    EXPECT_EQ(screen.runProbe("mergeplacement"), "the File menu is open\n"
                                                 "the point and the line are taken\n"
                                                 "the drawing is added where and as large as shown\n");
}

} // namespace

namespace qmtest {

namespace {

bool near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

} // namespace

// In the child on the X display: a drawing with a plate of 1000 x 500 units in the drawings
// folder, the main window up; the user picks File > Open and add, presses and releases at a
// canvas point, moves 150 pixels to the right and clicks, then picks the drawing in the dialog.
int mergePlacementProbe() {
    const ShippedProgramFolder folder;
    const QString drawings = QString::fromStdString(platform::driveRoot) + "/Quillomark/Drawings";
    QDir().mkpath(drawings);
    DrawingFileParts logo;
    logo.name = "logo.qlo";
    logo.width = 1000;
    logo.height = 500;
    logo.foreground = outlineRows(1000, 500);
    append(logo.foreground, {{-2, 2}, {100, 50}, {600, 300}});
    QFile file(drawings + "/logo.qlo");
    const std::string bytes = buildDrawingFile(logo);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) return 3;
    file.close();

    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 4;
    QWidget* canvas = form.tekening;

    QMenuBar* bar = form.menuBar();
    QAction* fileTitle = bar->actions().value(0);
    QMenu* fileMenu = fileTitle ? fileTitle->menu() : nullptr;
    if (!fileMenu || !userDoesUntil(mouseTo(bar->mapToGlobal(bar->actionGeometry(fileTitle).center())) +
                                        QStringList{"click", "1"},
                                    [&] { return fileMenu->isVisible(); }))
        return 5;
    QAction* openAndAdd = fileMenu->actions().value(2);
    if (openAndAdd && openAndAdd->text().startsWith("Open and add"))
        std::printf("the File menu is open\n");
    else
        std::printf("item 2 of the File menu is '%s'\n", openAndAdd ? qPrintable(openAndAdd->text()) : "");
    if (!openAndAdd) return 6;

    // The item, then the origin and the line on the canvas.
    const QPoint p(150, 300), e(300, 300);
    QWidget* dialog = files::filehaalformWindow();
    const QStringList place =
        mouseTo(fileMenu->mapToGlobal(fileMenu->actionGeometry(openAndAdd).center())) +
        QStringList{"click", "1", "sleep", "1"} + mouseTo(canvas->mapToGlobal(p)) +
        QStringList{"sleep", "0.5", "mousedown", "1", "sleep", "0.5", "mouseup", "1", "sleep", "0.5"} +
        mouseTo(canvas->mapToGlobal(e)) + QStringList{"sleep", "0.5", "mousedown", "1", "sleep", "0.2", "mouseup", "1"};
    if (!dialog || !userDoesUntil(place, [&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); }))
        return 7;
    const float zoom = render::zoom, offX = render::offX, offY = render::offY;
    const float originX = (static_cast<float>(p.x()) - offX) / zoom, originY = (offY - static_cast<float>(p.y())) / zoom;
    const float length = static_cast<float>(e.x() - p.x()) / zoom;
    if (files::addToDrawing == 1 && files::loadMode == 2 && near(files::importScale, length, 1e-3f) &&
        near(-files::importOffsetX, originX, 1e-3f) && near(-files::importOffsetY, originY, 1e-3f))
        std::printf("the point and the line are taken\n");
    else
        std::printf("placement: add %d, mode %d, scale %g (shown %g), origin %g %g (shown %g %g)\n", files::addToDrawing,
                    files::loadMode, files::importScale, length, -files::importOffsetX, -files::importOffsetY, originX,
                    originY);

    // The drawing chosen in the list, then OK.
    auto* list = dialog->findChild<QListWidget*>("filelist");
    const QList<QListWidgetItem*> found = list->findItems("logo.qlo", Qt::MatchExactly);
    if (found.size() != 1) return 8;
    store::recountUsedRows();
    const int32_t first = store::MAXPOINTER;
    QPushButton* ok = dialog->findChild<QPushButton*>("okbutton");
    if (!userDoesUntil(mouseTo(list->viewport()->mapToGlobal(list->visualItemRect(found[0]).center())) +
                           QStringList{"click", "1", "sleep", "1"} + clickThen(ok, {}),
                       [&] { return !dialog->isVisible() && commands::commandRunning == 0; }))
        return 9;
    const float s = length / 1000;
    const store::Row a = store::drawingRows[static_cast<size_t>(first + 8)];
    const store::Row b = store::drawingRows[static_cast<size_t>(first + 9)];
    if (near(a.x, originX + 100 * s, 1e-3f) && near(a.y, originY + 50 * s, 1e-3f) &&
        near(b.x - a.x, 500 * s, 1e-3f) && near(b.y - a.y, 250 * s, 1e-3f) && files::addToDrawing == 0 &&
        render::viewMode == 10)
        std::printf("the drawing is added where and as large as shown\n");
    else
        std::printf("added rows (%g %g) (%g %g), expected (%g %g) and a step of (%g %g); add %d, view %d\n", a.x, a.y,
                    b.x, b.y, originX + 100 * s, originY + 50 * s, 500 * s, 250 * s, files::addToDrawing,
                    render::viewMode);
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("mergeplacement", qmtest::mergePlacementProbe);
