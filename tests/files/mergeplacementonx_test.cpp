// Adding a drawing as a user does it on a real X server (Xvfb started by the test): File > Open
// and add, a click on the canvas where the added drawing's origin goes, a horizontal line for
// its length, the drawing chosen in the open dialog, OK, and the drawing added there at that
// size; mouse moves and clicks by xdotool.
#include "commands/commandrunner.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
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

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

class MergePlacementOnX : public qmtest::QmTest {};

TEST_F(MergePlacementOnX, TheUserPlacesAndAddsADrawing) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("mergeplacement"), "the File menu is open\n"
                                                 "the point and the line are taken\n"
                                                 "the drawing is added where and as large as shown\n");
}

TEST_F(MergePlacementOnX, EveryWayThroughThePlacementAndTheDialogGivesTheWindowBack) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("mergeroutes"),
              "quick clicks: the drawing is added where and as large as shown\n"
              "quick clicks: a menu opens\n"
              "a click on the ruler: the dialog comes\n"
              "a click on the ruler: a menu opens\n"
              "Esc, then Cancel after the main window was clicked: a menu opens\n"
              "two quick clicks at rest 150 ms apart: the dialog comes\n"
              "two quick clicks at rest 150 ms apart, then Esc in the dialog: a menu opens\n"
              "two quick clicks at rest 0 ms apart: the dialog comes\n"
              "two quick clicks at rest 0 ms apart, then Esc in the dialog: a menu opens\n");
}

} // namespace

namespace qmtest {

namespace {

bool near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

// logo.qlo in the drawings folder: a plate of 1000 x 500 units with a line from (100, 50) to
// (600, 300).
bool writeLogoDrawing() {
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
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), static_cast<qint64>(bytes.size())) >= 0;
}

// A probe that would hang reports where it hangs and ends, so the test fails instead of waiting.
// Every route gives itself the time again: on a machine under load each route is slower and the
// routes together can take longer than the limit, but only a route that does not end within it
// hangs.
std::atomic<int64_t> hangDeadline{0}; // steady-clock milliseconds; 0 before the first route

int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void endProbeIfItHangs(int seconds) {
    if (hangDeadline.exchange(steadyMilliseconds() + seconds * int64_t{1000}) != 0) return;
    std::thread([] {
        while (steadyMilliseconds() < hangDeadline.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::printf("the program hangs: command running %d, mouse button %d\n", commands::commandRunning,
                    commands::mouseButton);
        std::fflush(stdout);
        std::_Exit(0);
    }).detach();
}

// The File menu opens on a click on its title and closes again: the window is the user's.
bool aMenuOpens(commands::QuillomarkForm& form) {
    QMenuBar* bar = form.menuBar();
    QAction* fileTitle = bar->actions().value(0);
    QMenu* fileMenu = fileTitle->menu();
    const bool opened =
        userInputDone(mouseTo(bar->mapToGlobal(bar->actionGeometry(fileTitle).center())) + QStringList{"click", "1"}) &&
        pumpUntil([&] { return fileMenu->isVisible(); }, 5000);
    closeMenus();
    return opened && commands::commandRunning == 0 && commands::mainWindowEnabled;
}

// File > Open and add, chosen with the mouse: the placement runs once the item is clicked.
QStringList openAndAddThen(commands::QuillomarkForm& form, const QStringList& rest) {
    QMenuBar* bar = form.menuBar();
    QAction* fileTitle = bar->actions().value(0);
    QMenu* fileMenu = fileTitle->menu();
    QAction* item = form.filemenuitem[2];
    if (!userDoesUntil(mouseTo(bar->mapToGlobal(bar->actionGeometry(fileTitle).center())) + QStringList{"click", "1"},
                       [&] { return fileMenu->isVisible() && !fileMenu->actionGeometry(item).isEmpty(); }))
        return {};
    return mouseTo(fileMenu->mapToGlobal(fileMenu->actionGeometry(item).center())) +
           QStringList{"click", "1", "sleep", "0.5"} + rest;
}

} // namespace

// In the child on the X display: a drawing with a plate of 1000 x 500 units in the drawings
// folder, the main window up; the user picks File > Open and add, presses and releases at a
// canvas point, moves 150 pixels to the right and clicks, then picks the drawing in the dialog.
int mergePlacementProbe() {
    const ShippedProgramFolder folder;
    if (!writeLogoDrawing()) return 3;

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

// In the child on the X display: the routes a new user takes through Open and add, each one
// ending with the window usable. Quick clicks come as xdotool sends them, press and release at
// once right behind the move.
int mergeRoutesProbe() {
    const ShippedProgramFolder folder;
    if (!writeLogoDrawing()) return 3;

    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 4;
    endProbeIfItHangs(90);
    QWidget* canvas = form.tekening;
    QWidget* dialog = files::filehaalformWindow();
    auto* list = dialog->findChild<QListWidget*>("filelist");
    auto* cancel = dialog->findChild<QPushButton*>("anuleerbutton");
    auto* ok = dialog->findChild<QPushButton*>("okbutton");
    const auto dialogShows = [&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); };
    const auto report = [](bool done, const char* what) {
        if (done)
            std::printf("%s\n", what);
        else
            std::printf("not so: %s (command running %d, main window enabled %d)\n", what, commands::commandRunning,
                        commands::mainWindowEnabled);
        std::fflush(stdout);
    };

    // 1. Quick clicks for the origin and the end of the line, then the drawing chosen and OK.
    const QPoint p(150, 300), e(300, 300);
    bool shown = userDoesUntil(openAndAddThen(form, mouseTo(canvas->mapToGlobal(p)) + QStringList{"click", "1", "sleep", "0.5"} +
                                                        mouseTo(canvas->mapToGlobal(e)) + QStringList{"click", "1"}),
                               dialogShows);
    const float zoom = render::zoom, offX = render::offX, offY = render::offY;
    const float originX = (static_cast<float>(p.x()) - offX) / zoom, originY = (offY - static_cast<float>(p.y())) / zoom;
    const float length = static_cast<float>(e.x() - p.x()) / zoom;
    store::recountUsedRows();
    const int32_t first = store::MAXPOINTER;
    const QList<QListWidgetItem*> found = list->findItems("logo.qlo", Qt::MatchExactly);
    shown = shown && found.size() == 1 &&
            userDoesUntil(mouseTo(list->viewport()->mapToGlobal(list->visualItemRect(found[0]).center())) +
                              QStringList{"click", "1", "sleep", "1"} + clickThen(ok, {}),
                          [&] { return !dialog->isVisible() && commands::commandRunning == 0; });
    const float s = length / 1000;
    const store::Row a = store::drawingRows[static_cast<size_t>(first + 8)];
    report(shown && near(a.x, originX + 100 * s, 1e-3f) && near(a.y, originY + 50 * s, 1e-3f),
           "quick clicks: the drawing is added where and as large as shown");
    report(aMenuOpens(form), "quick clicks: a menu opens");

    endProbeIfItHangs(90);
    // 2. A click on the ruler above the canvas: a click outside the canvas, whose release no window
    // reports. Esc takes the point back, Esc again shows the dialog, Cancel leaves it.
    QWidget* ruler = form.xlineaalbox;
    shown = userDoesUntil(openAndAddThen(form, mouseTo(ruler->mapToGlobal(ruler->rect().center())) +
                                                   QStringList{"click", "1", "sleep", "0.5", "key", "Escape", "sleep",
                                                               "0.5", "key", "Escape"}),
                          dialogShows);
    report(shown, "a click on the ruler: the dialog comes");
    shown = shown && userDoesUntil(clickThen(cancel, {}), [&] { return !dialog->isVisible() && commands::commandRunning == 0; });
    report(shown && aMenuOpens(form), "a click on the ruler: a menu opens");

    endProbeIfItHangs(90);
    // 3. Esc at once: the dialog. The user clicks the main window's menu bar (busy, it opens no
    // menu) and presses Esc there, then takes Cancel.
    QMenuBar* bar = form.menuBar();
    QAction* fileTitle = bar->actions().value(0);
    shown = userDoesUntil(openAndAddThen(form, {"key", "Escape"}), dialogShows) &&
            userInputDone(mouseTo(bar->mapToGlobal(bar->actionGeometry(fileTitle).center())) +
                          QStringList{"click", "1", "sleep", "0.5", "key", "Escape", "sleep", "0.5"}) &&
            userDoesUntil(clickThen(cancel, {"sleep", "1"}),
                          [&] { return !dialog->isVisible() && commands::commandRunning == 0; });
    report(shown && aMenuOpens(form), "Esc, then Cancel after the main window was clicked: a menu opens");

    // 4. Two quick clicks at rest: the first places the origin and puts the pointer on the end of
    // a line of 200 pixels, the second closes it there. The clicks come a double click's time
    // apart, and one right behind the other, before the program can have put the pointer there.
    // Esc in the dialog cancels it.
    for (const char* gap : {"150", "0"}) {
        endProbeIfItHangs(90);
        const std::string clicks = std::string("two quick clicks at rest ") + gap + " ms apart";
        shown = userDoesUntil(openAndAddThen(form, mouseTo(canvas->mapToGlobal(p)) +
                                                       QStringList{"sleep", "0.5", "click", "--repeat", "2",
                                                                   "--delay", gap, "1"}),
                              dialogShows);
        report(shown && near(files::importScale, 200 / render::zoom, 1e-3f), (clicks + ": the dialog comes").c_str());
        shown = shown && userDoesUntil({"key", "Escape"},
                                       [&] { return !dialog->isVisible() && commands::commandRunning == 0; });
        report(shown && aMenuOpens(form), (clicks + ", then Esc in the dialog: a menu opens").c_str());
    }
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("mergeplacement", qmtest::mergePlacementProbe);
QM_CHILD_PROBE_REGISTER("mergeroutes", qmtest::mergeRoutesProbe);
