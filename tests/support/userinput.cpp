#include "support/userinput.h"

#include "commands/commandrunner.h"
#include "commands/mainwindowstate.h"
#include "commands/quillomarkform.h"
#include "support/virtualdisplay.h"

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
    form.resize(800, 560 + form.menuBar()->height());
    if (!pumpUntil([&] { return form.windowHandle()->isExposed() && commands::clientHeight == 560; })) {
        std::fprintf(stderr, "the window did not come to its size\n");
        return false;
    }
    return true;
}

QMenu* openBarMenu(commands::QuillomarkForm& form, int title) {
    QMenuBar* bar = form.menuBar();
    QAction* action = bar->actions().value(title);
    if (!action || !userDoes(mouseTo(bar->mapToGlobal(bar->actionGeometry(action).center())) << "click" << "1"))
        return nullptr;
    QMenu* menu = action->menu();
    if (!menu || !pumpUntil([&] { return menu->isVisible(); }, 5000)) {
        std::fprintf(stderr, "the menu %d did not open\n", title);
        return nullptr;
    }
    return menu;
}

QStringList clickMenuItem(QMenu* menu, int item) {
    return mouseTo(menu->mapToGlobal(menu->actionGeometry(menu->actions().value(item)).center())) << "click" << "1";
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
    const bool ended = pumpUntil([&] { return xdotool.state() == QProcess::NotRunning && done(); });
    if (!ended) std::fprintf(stderr, "xdotool %s did not end\n", qPrintable(args.join(' ')));
    return ended;
}

QStringList mouseTo(const QPoint& p) {
    return {"mousemove", QString::number(p.x()), QString::number(p.y())};
}

QStringList clickThen(QWidget* button, const QStringList& rest) {
    return mouseTo(button->mapToGlobal(button->rect().center())) + QStringList{"click", "1", "sleep", "0.5"} + rest;
}

QStringList dragOnWidget(QWidget* widget, const std::vector<QPoint>& points) {
    QStringList args = mouseTo(widget->mapToGlobal(points.front())) + QStringList{"mousedown", "1", "sleep", "0.3"};
    for (size_t i = 1; i < points.size(); ++i)
        args += mouseTo(widget->mapToGlobal(points[i])) + QStringList{"sleep", "0.3"};
    return args + QStringList{"mouseup", "1"};
}

} // namespace qmtest
