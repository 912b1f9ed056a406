// What the plot dialog's tests on a real X server share: the drawing they cut and the user
// opening the dialog from the main window.
#pragma once

#include "render/menustate.h"
#include "startup/quillomarkform.h"
#include "plot/plotform.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QWindow>

namespace qmtest {

// A 200 by 150 mm plate with a 40 mm square on it, shown in the window.
inline void showSquareOnPlate(commands::QuillomarkForm& form) {
    store::unitCm = 0.1f;
    store::workAreaLength = 200;
    store::workAreaWidth = 150;
    layOutline(200, 150);
    putRows(7, {{-2, 5}, {20, 20}, {60, 20}, {60, 60}, {20, 60}, {20, 20}});
    store::recountUsedRows();
    commands::refreshMenuState();
    form.showState();
}

// The user picks File > Plot; the plot dialog's window once it shows, else null.
inline QWidget* userOpensPlotDialog(commands::QuillomarkForm& form) {
    QWidget* dialog = plot::plotformWindow();
    if (!dialog || !clickThroughMenus(form.menuBar(), {form.filemenuitem[9]}) ||
        !pumpUntil([&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); }))
        return nullptr;
    return dialog;
}

} // namespace qmtest
