// The open dialog as a user meets it on a real X server (Xvfb started by the test): File > Open
// in the main window, a drawing clicked in the file list and previewed, OK, and the drawing open
// in the window; mouse moves and clicks by xdotool. No text shown names a path the Windows way.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "files/drawingfilebuilder.h"
#include "shared/drawingname.h"
#include "files/filehaalform.h"
#include "files/opendialog.h"
#include "platform/systemcolours.h"
#include "shared/infowindow.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/virtualdisplay.h"
#include "support/windowspaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QWindow>

#include <cstdio>
#include <string>

namespace {

class OpenDialogOnX : public qmtest::QmTest {};

TEST_F(OpenDialogOnX, TheUserOpensADrawingThroughTheDialog) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("opendialog"), "the dialog holds the window and lists the drawing\n"
                                             "the drawing is previewed\n"
                                             "the drawing is open\n");
}

} // namespace

namespace qmtest {

namespace {

// Moves the mouse to the widget's point and clicks, while the windows handle their events.
bool clickAt(const QWidget* w, const QPoint& local) {
    const QPoint p = w->mapToGlobal(local);
    QProcess xdotool;
    xdotool.start("xdotool", {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
    if (!xdotool.waitForStarted(5000)) {
        std::fprintf(stderr, "xdotool does not start\n");
        return false;
    }
    return pumpUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 10000);
}

bool click(const QWidget* w) {
    return clickAt(w, w->rect().center());
}

// Pixels of the thumbnail on the screen in the window-text colour.
int textColouredPixels(QWidget* picture) {
    const QImage shot = picture->grab().toImage();
    const int32_t c = platform::systemWindowTextColour();
    const QColor text(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == text) ++n;
    return n;
}

} // namespace

// In the child on the X display: a drawing in the data folder's drawings folder, the main
// window up; the user opens the File menu, clicks Open, clicks the drawing in the dialog's
// list, sees its preview and clicks OK.
int openDialogProbe() {
    const ShippedProgramFolder folder;
    const QString drawings = QString::fromStdString(platform::driveRoot) + "/Quillomark/Drawings";
    QDir().mkpath(drawings);
    qmtest::DrawingFileParts sign;
    sign.name = "sign.qlo";
    sign.foreground = {{-2, 3}, {100, 100}, {700, 500}, {700, 100}};
    QFile file(drawings + "/sign.qlo");
    const std::string bytes = buildDrawingFile(sign);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) return 3;
    file.close();

    const WindowsPathWatch paths;
    commands::QuillomarkForm form;
    form.Form_Load();
    form.show();
    form.resize(800, 560 + form.menuBar()->height());
    if (!pumpUntil([&] { return form.windowHandle()->isExposed() && commands::clientHeight == 560; })) {
        std::fprintf(stderr, "the window did not come up\n");
        return 4;
    }

    // File > Open.
    QMenuBar* bar = form.menuBar();
    QAction* fileTitle = bar->actions().value(0);
    if (!fileTitle || !clickAt(bar, bar->actionGeometry(fileTitle).center())) return 5;
    QMenu* fileMenu = fileTitle->menu();
    if (!fileMenu || !pumpUntil([&] { return fileMenu->isVisible(); }, 5000)) {
        std::fprintf(stderr, "the File menu did not open\n");
        return 6;
    }
    QWidget* dialog = files::filehaalformWindow();
    if (!dialog || !clickAt(fileMenu, fileMenu->actionGeometry(fileMenu->actions().value(1)).center())) return 7;
    if (!pumpUntil([&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "the open dialog did not come up\n");
        return 8;
    }
    auto* list = dialog->findChild<QListWidget*>("filelist");
    const QList<QListWidgetItem*> found = list->findItems("sign.qlo", Qt::MatchExactly);
    if (!form.isEnabled() && dialog->windowTitle() == "Open drawing" && found.size() == 1)
        std::printf("the dialog holds the window and lists the drawing\n");
    else
        std::printf("dialog '%s', main window enabled %d, %lld entries named sign.qlo\n",
                    qPrintable(dialog->windowTitle()), form.isEnabled(), static_cast<long long>(found.size()));
    if (found.size() != 1) return 9;

    // The drawing clicked in the list: its name in the box, its thumbnail and its header.
    if (!clickAt(list->viewport(), list->visualItemRect(found[0]).center())) return 10;
    auto* name = dialog->findChild<QLineEdit*>("filenaam");
    QWidget* picture = dialog->findChild<QWidget*>("Picture1");
    pumpUntil([&] { return name->text() == "sign.qlo" && textColouredPixels(picture) > 50; }, 10000);
    const int drawn = textColouredPixels(picture);
    if (name->text() == "sign.qlo" && drawn > 50 && startup::infoText.find("`sign.qlo`") != std::string::npos)
        std::printf("the drawing is previewed\n");
    else
        std::printf("name box '%s', %d pixels drawn, info '%s'\n", qPrintable(name->text()), drawn,
                    startup::infoText.c_str());

    // OK.
    if (!click(dialog->findChild<QPushButton*>("okbutton"))) return 11;
    pumpUntil([&] { return !dialog->isVisible() && commands::commandRunning == 0 && form.isEnabled(); });
    if (!dialog->isVisible() && form.isEnabled() && store::drawingRows[1].x == -2.0f &&
        store::drawingRows[2].x == 100.0f && files::drawingFileName == "sign.qlo")
        std::printf("the drawing is open\n");
    else
        std::printf("dialog shown %d, main window enabled %d, row 1 %g, name '%s'\n", dialog->isVisible(),
                    form.isEnabled(), store::drawingRows[1].x, files::drawingFileName.c_str());
    paths.print();
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("opendialog", qmtest::openDialogProbe);
