// The file dialogs on a real X server under openbox, each opened twice from the File menu and left
// with Cancel: every opening shows the window at the same size, its frame's corner at the place
// the dialog gives it, also when the window had another size the time before.
#include "commands/commandrunner.h"
#include "files/filehaalform.h"
#include "files/opendialog.h"
#include "plot/outfiledialog.h"
#include "plot/outfileform.h"
#include "render/menustate.h"
#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/startdialog.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QEvent>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <string>

namespace {

class FileDialogPlaceOnX : public qmtest::QmTest {};

TEST_F(FileDialogPlaceOnX, EachOpeningShowsTheDialogAtOneSizeAndPlace) {
    qmtest::VirtualDisplay screen;
    qmtest::Openbox openbox;
    if (const auto skip = qmtest::startScreenUnderOpenbox(screen, openbox, dir)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("filedialogplace");
    // Saving, the dialog is as tall as its controls need; exporting (the drawing format first),
    // as tall as the export options it shows.
    EXPECT_EQ(answer, "open dialog: 450x269 at each opening, where it is placed\n"
                      "save dialog: 454x268 at each opening, where it is placed\n"
                      "export dialog: 454x343 at each opening, where it is placed\n"
                      "save dialog after an export: 454x268 at each opening, where it is placed\n");
}

} // namespace

namespace qmtest {

namespace {

std::string rectText(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
}

// Opens the dialog twice through the menu item and closes it with its cancel button: one line
// saying whether both openings showed it at one size (which it names), its frame's corner where
// the dialog's state places it.
bool openTwice(commands::QuillomarkForm& form, const char* name, QAction* item, QWidget* dialog,
               const startup::DialogControl& state, const char* cancel) {
    std::string first, faults;
    for (int opening = 1; opening <= 2; ++opening) {
        if (!clickThroughMenus(form.menuBar(), {item})) return false;
        if (!pumpUntil([dialog] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); }, 10000)) {
            std::fprintf(stderr, "the %s did not come up\n", name);
            return false;
        }
        // The window manager has framed and placed it.
        pumpUntil([] { return false; }, 700);
        const QRect shown(dialog->frameGeometry().topLeft(), dialog->size());
        const QRect wanted(commands::pixelsOfTwips(state.left), commands::pixelsOfTwips(state.top), shown.width(),
                           shown.height());
        if (opening == 1) first = rectText(shown);
        if (shown != wanted)
            faults += " opening " + std::to_string(opening) + " at " + rectText(shown) + ", placed at " + rectText(wanted) + ";";
        if (rectText(shown) != first) faults += " opening 2 " + rectText(shown) + ", opening 1 " + first + ";";
        if (!userDoesUntil(clickThen(dialog->findChild<QPushButton*>(cancel), {}),
                           [&] { return !dialog->isVisible() && form.isEnabled(); })) {
            std::fprintf(stderr, "Cancel did not close the %s\n", name);
            return false;
        }
    }
    if (faults.empty())
        std::printf("%s: %s at each opening, where it is placed\n", name, first.substr(0, first.find('+')).c_str());
    else
        std::printf("%s:%s\n", name, faults.c_str());
    return true;
}

} // namespace

int fileDialogPlaceProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    // The open dialog over an empty drawing (no question before it), the save dialog over a figure.
    if (!openTwice(form, "open dialog", form.filemenuitem[1], files::filehaalformWindow(),
                   files::filehaalform::form, "anuleerbutton"))
        return 4;
    putRows(store::firstFigureRow, {{-2, 3}, {100, 100}, {400, 100}, {400, 300}});
    store::recountUsedRows();
    commands::refreshMenuState();
    form.showState();
    if (!openTwice(form, "save dialog", form.filemenuitem[7], files::outfileformWindow(),
                   files::outfileform::form, "annuleerbutton"))
        return 5;
    if (!openTwice(form, "export dialog", form.filemenuitem[8], files::outfileformWindow(),
                   files::outfileform::form, "annuleerbutton"))
        return 6;
    if (!openTwice(form, "save dialog after an export", form.filemenuitem[7], files::outfileformWindow(),
                   files::outfileform::form, "annuleerbutton"))
        return 7;
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("filedialogplace", qmtest::fileDialogPlaceProbe);
