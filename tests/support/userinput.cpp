/*
 * Plays a user's mouse on the main window by running xdotool as a separate process while this
 * process keeps handling the window's events. Screen points are worked out from widget and menu
 * geometry, turned into xdotool arguments, and each step then waits for a visible result: an open
 * menu, a finished command or an opened drawing. The waits lean on shared program state such as
 * the running command, the last command and the drawing's file name. Prepared drawings reach the
 * window through the recent-files list, which is written before the window loads.
 */
#include "support/userinput.h"

#include "commands/commandrunner.h"
#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "files/drawingfilebuilder.h"
#include "shared/drawingname.h"
#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "plot/outfileform.h"
#include "render/menustate.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "support/virtualdisplay.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace qmtest {

bool showMainWindow(commands::QuillomarkForm& form) {
    form.Form_Load();
    form.show();
    // The menu bar takes its height from the form, so it is added on top: a bar of 22 pixels makes
    // the form 582 high and leaves 560 for the client area.
    form.resize(800, 560 + form.menuBar()->height());
    if (!pumpUntil([&] { return form.windowHandle()->isExposed() && commands::clientHeight == 560; })) {
        std::fprintf(stderr, "the window did not come to its size\n");
        return false;
    }
    return true;
}

bool userDoes(const QStringList& args) {
    return userDoesUntil(args, [] { return commands::commandRunning == 0; });
}

bool userDoesUntil(const QStringList& args, const std::function<bool()>& done) {
    QProcess xdotool;
    xdotool.start("xdotool", args);
    if (!xdotool.waitForStarted(5000)) {
        std::fprintf(stderr, "xdotool does not start\n");
        return false;
    }
    // Waiting inside pumpUntil instead of blocking on the process lets the window, which lives in
    // this process, react to the mouse. The condition is asked only once xdotool has ended, so a
    // state that already held before the click does not end the wait early.
    const bool ended = pumpUntil([&] { return xdotool.state() == QProcess::NotRunning && done(); });
    if (!ended) std::fprintf(stderr, "xdotool %s did not end\n", qPrintable(args.join(' ')));
    return ended;
}

bool clickAt(const QPoint& at) {
    return QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                                         "1"}) == 0;
}

bool userInputDone(const QStringList& args) {
    return userDoesUntil(args, [] { return true; });
}

bool runFromMenu(commands::QuillomarkForm& form, const std::vector<QAction*>& path, int16_t command) {
    // Cleared first, so that an earlier run of the same command is not taken for this one.
    commands::lastCommand = 0;
    if (clickThroughMenus(form.menuBar(), path) &&
        pumpUntil([&] { return commands::lastCommand == command && commands::commandRunning == 0; }))
        return true;
    std::fprintf(stderr, "command %d did not run (last command %d)\n", command, commands::lastCommand);
    return false;
}

bool clickThroughMenus(QMenuBar* bar, const std::vector<QAction*>& path) {
    // The menu to open is found from the first action's parent, so the path must not be empty, and
    // an action whose parent is no QMenu gives false.
    auto* menu = qobject_cast<QMenu*>(path.front()->parent());
    if (!menu || !userInputDone(mouseTo(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center())) << "click"
                                                                                                          << "1"))
        return false;
    // Each item is looked for in its own parent menu, so a path into a submenu must name the item
    // that opens it first, as in File's item 12 followed by the first recent file. An item can be
    // clicked only once its menu is visible and has given it a place.
    for (QAction* item : path) {
        menu = qobject_cast<QMenu*>(item->parent());
        if (!pumpUntil([&] { return menu->isVisible() && !menu->actionGeometry(item).isEmpty(); }, 10000)) {
            std::fprintf(stderr, "the menu holding '%s' did not open\n", qPrintable(item->text()));
            return false;
        }
        if (!userInputDone(mouseTo(menu->mapToGlobal(menu->actionGeometry(item).center())) << "click" << "1"))
            return false;
    }
    return true;
}

namespace {
std::string captionOf(const QAction* a) {
    return a->text().trimmed().toStdString();
}
} // namespace

std::string openMenus(const commands::QuillomarkForm& form) {
    std::string path;
    for (QAction* bar : form.menuBar()->actions()) {
        QMenu* menu = bar->menu();
        if (menu == nullptr || !menu->isVisible()) continue;
        path = captionOf(bar);
        QAction* active = menu->activeAction();
        while (active != nullptr) {
            path += " > " + captionOf(active);
            menu = active->menu();
            // A submenu that is open but highlights nothing ends the path at the item that opened
            // it.
            if (menu == nullptr || !menu->isVisible() || menu->activeAction() == nullptr) break;
            active = menu->activeAction();
        }
        // The cursor on the innermost highlighted item.
        QMenu* shown = bar->menu();
        // Walks down the same way again, this time keeping the menu that holds the innermost
        // highlighted item, because the item's rectangle is in that menu's coordinates and must be
        // mapped to the screen before it is compared with the cursor.
        QAction* item = shown->activeAction();
        while (item != nullptr && item->menu() != nullptr && item->menu()->isVisible() &&
               item->menu()->activeAction() != nullptr) {
            shown = item->menu();
            item = shown->activeAction();
        }
        const bool onIt = item != nullptr && QRect(shown->mapToGlobal(shown->actionGeometry(item).topLeft()),
                                                   shown->actionGeometry(item).size())
                                                 .contains(QCursor::pos());
        return path + (onIt ? ", cursor on it" : ", cursor elsewhere");
    }
    return "no menu open";
}

void closeMenus() {
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // The condition never holds, so this just handles events for 100 ms and lets the closing take
    // effect.
    pumpUntil([] { return false; }, 100);
}

int32_t canvasPixelOnScreen(const commands::QuillomarkForm& form, int32_t x, int32_t y) {
    const QPoint at = form.tekening->mapToGlobal(QPoint(x, y));
    // Grabs one pixel of the whole screen (window 0) rather than of the widget, so whatever covers
    // the canvas there is what gets read.
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
    const QColor c = shot.pixelColor(0, 0);
    return platform::rgb(c.red(), c.green(), c.blue());
}

QStringList mouseTo(const QPoint& p) {
    return {"mousemove", QString::number(p.x()), QString::number(p.y())};
}

// Null entries are passed over, and the first match wins: looking for "Save" finds "Save as" if
// that stands earlier in the list.
QAction* menuItemCaptioned(const std::vector<QAction*>& items, const QString& caption) {
    for (QAction* a : items)
        if (a != nullptr && a->text().startsWith(caption)) return a;
    return nullptr;
}

bool findMenuItems(std::initializer_list<MenuItemWanted> wanted) {
    bool all = true;
    for (const MenuItemWanted& w : wanted) {
        // Assigned before the check, so every wanted item is set, to null where missing, even
        // after an earlier one failed. The entry is const, but its reference still writes to the
        // caller's variable.
        w.item = menuItemCaptioned(w.menu, w.caption);
        all = all && w.item != nullptr;
    }
    if (!all) std::printf("the menus lack their items\n");
    return all;
}

QPoint drawingPointOnScreen(const commands::QuillomarkForm& form, float x, float y) {
    // Converts the function's own copies of x and y in place, from drawing units to canvas pixels.
    render::worldToScreen(x, y);
    return form.tekening->mapToGlobal(
        QPoint(static_cast<int>(vb::roundHalfEven(x)), static_cast<int>(vb::roundHalfEven(y))));
}

QStringList clickThen(QWidget* button, const QStringList& rest) {
    return mouseTo(button->mapToGlobal(button->rect().center())) + QStringList{"click", "1", "sleep", "0.5"} + rest;
}

// Needs at least one point. Three points give a press at the first, moves to the second and third,
// and a release at the third; the pauses keep the steps apart in time.
QStringList dragOnWidget(QWidget* widget, const std::vector<QPoint>& points) {
    QStringList args = mouseTo(widget->mapToGlobal(points.front())) + QStringList{"mousedown", "1", "sleep", "0.3"};
    for (size_t i = 1; i < points.size(); ++i)
        args += mouseTo(widget->mapToGlobal(points[i])) + QStringList{"sleep", "0.3"};
    return args + QStringList{"mouseup", "1"};
}

void putInRecentFiles(const std::string& name, const std::string& bytes) {
    const std::string path = platform::currentFolder() + "/" + name;
    platform::writeFileAtomically(path, bytes);
    // Ten lines are written, the last nine empty, which leaves one entry in the list.
    platform::writeTextLines("recent.ini", {path + "' 0", "", "", "", "", "", "", "", "", ""});
}

int userOpensDrawingOnStandardPlate(commands::QuillomarkForm& form, const std::string& name,
                                    const std::vector<store::Row>& rows,
                                    const std::vector<text::TextLineRecord>& textLines) {
    DrawingFileParts drawing;
    drawing.name = name;
    // The plate's outline rows come first and the caller's rows follow them.
    drawing.foreground = outlineRows(786, 563);
    append(drawing.foreground, rows);
    drawing.textLines = textLines;
    putInRecentFiles(drawing.name, buildDrawingFile(drawing));
    if (!showMainWindow(form)) return 3;
    if (!userOpensFirstRecentFile(form, name)) return 4;
    return 0;
}

int userOpensExportOnARectangle(commands::QuillomarkForm& form, QWidget*& dialog) {
    // The 5 in the first row matches the five points after it. The last point repeats the first
    // and closes the rectangle: 100 to 400 across is 300, 100 to 300 down is 200.
    const store::Row figure[] = {{-2, 5}, {100, 100}, {400, 100}, {400, 300}, {100, 300}, {100, 100}};
    for (int32_t k = 0; k < 6; ++k)
        store::drawingRows[static_cast<size_t>(store::firstFigureRow + k)] = figure[k];
    // The rows were put straight into the store without a command, so the row count and the menu
    // state are brought up to date here before the menu is used.
    store::recountUsedRows();
    commands::refreshMenuState();
    form.showState();

    // File > Export.
    if (!clickThroughMenus(form.menuBar(), {form.filemenuitem[8]})) return 4;
    dialog = files::outfileformWindow();
    if (!dialog || !pumpUntil([&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "the export dialog did not come up\n");
        return 7;
    }
    return 0;
}

int userOpensSquareOnStandardPlate(commands::QuillomarkForm& form) {
    const std::vector<store::Row> square = {{-2, 5},    {200, 150}, {400, 150},
                                            {400, 350}, {200, 350}, {200, 150}};
    return userOpensDrawingOnStandardPlate(form, "square.qlo", square);
}

bool userOpensFirstRecentFile(commands::QuillomarkForm& form, const std::string& name) {
    // Both conditions are needed: the name alone could already be set while the opening command is
    // still running.
    if (clickThroughMenus(form.menuBar(), {form.filemenuitem[12], form.recentfileitem[0]}) &&
        pumpUntil([&] { return files::drawingFileName == name && commands::commandRunning == 0; }))
        return true;
    std::fprintf(stderr, "the drawing did not open from the recent-files list\n");
    return false;
}

} // namespace qmtest
