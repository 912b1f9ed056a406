// The backup list and the colour chooser as a user meets them on a real X server (Xvfb started
// by the test, mouse and keys by xdotool): a click on a backup shows its thumbnail beside the
// list, and the colour chooser comes up over the main window from its tool button, its slider
// follows a typed number and OK gives the main window back.
#include "commands/commandrunner.h"
#include "shared/mainwindowstate.h"
#include "shared/palette.h"
#include "startup/quillomarkform.h"
#include "files/backups.h"
#include "files/drawingfile.h"
#include "platform/dialogs.h"
#include "commands/colourchooserform.h"
#include "commands/kleurform.h"
#include "shared/usermessage.h"
#include "shared/usermsgform.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// Each test starts its own display and runs one of the probes registered at the end under the name
// it passes. The probe's printed lines are compared as one text, so a missing or different line
// fails the test.
class ValueFramesOnX : public qmtest::QmTest {};

TEST_F(ValueFramesOnX, TheBackupListShowsTheChosenBackupsThumbnail) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("backuplist"), "the list shows 1 backup\n"
                                             "the thumbnail shows the drawing in black and its text box in blue\n"
                                             "Esc: the dialog closed\n");
}

TEST_F(ValueFramesOnX, TheColourChooserComesUpOverTheMainWindowAndGivesItBack) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("colourchooser"), "the chooser stands over the disabled main window\n"
                                                "typed 200: the red slider at 200\n"
                                                "OK: own colour 200 0 0, the main window enabled and active\n");
}

// Dark and blue pixels of the screen under the widget.
std::pair<int, int> darkAndBluePixels(QWidget* w) {
    // Window 0 is the whole screen, so the grab needs screen coordinates and sees what is really
    // displayed there, including anything that covers the widget.
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
    int dark = 0, blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The limits leave a gap for blended edge pixels: 0,0,255 counts as blue only, 0,0,0
            // as dark only, and a mid grey of 128,128,128 as neither.
            dark += c.red() < 60 && c.green() < 60 && c.blue() < 60;
            blue += c.red() < 60 && c.green() < 60 && c.blue() > 200;
        }
    return {dark, blue};
}

} // namespace

namespace qmtest {

// Writes a backup, then lets a timer play the user, because restoreBackup does not return while
// the dialog waits. Results 3 and 4 mean that the preparation failed before the dialog was opened.
int backupListProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    platform::headlessDialogs = false;

    // A backup of a drawing with a line and a text block.
    store::newDrawing(0);
    const std::vector<store::Row> rows = {{-2, 2},    {100, 100}, {600, 400}, {-20, 5}, {200, 300},
                                          {400, 300}, {400, 450}, {200, 450}, {1, 1}};
    // The nine rows go straight into the store at 7 to 15, so the used rows are counted anew
    // before the file is written.
    for (size_t i = 0; i < rows.size(); ++i)
        store::drawingRows[7 + i] = rows[i];
    store::recountUsedRows();
    std::string path = "BAC";
    if (files::writeDrawingFile(path) != files::DrawingWriteResult::written) return 4;
    // A new drawing replaces the one just saved, so the thumbnail has to come from the backup file
    // and not from the drawing in memory.
    store::newDrawing(0);

    // The stage carries the script from one timer turn to the next: 0 clicks the entry, 1 waits
    // for the choice, 2 looks at the picture and presses Esc, 3 does nothing more.
    int stage = 0;
    QTimer acting;
    QObject::connect(&acting, &QTimer::timeout, [&] {
        QWidget* dialog = startup::usermsgWindow();
        // Until the dialog is on the screen and active, a click or key from xdotool could land in
        // another window, so the turn is passed over.
        if (!dialog || !dialog->windowHandle()->isExposed() || !dialog->isActiveWindow()) return;
        auto* list = dialog->findChild<QListWidget*>("backlistbox");
        QWidget* picture = dialog->findChild<QWidget*>("Picture1");
        if (stage == 0) {
            stage = 1;
            std::printf("the list shows %d backup\n", list->count());
            // A point near the entry's left end: a long entry runs on beyond the list's edge.
            const QRect item = list->visualItemRect(list->item(0));
            const QPoint entry = list->viewport()->mapToGlobal(QPoint(item.left() + 20, item.center().y()));
            // execute blocks without running Qt's event loop, so the click is handled only after
            // this turn returns. That is why the choice is checked in a later turn.
            QProcess::execute("xdotool", mouseTo(entry) + QStringList{"click", "1"});
        } else if (stage == 1 && startup::usermsg.backlistboxIndex == 0) {
            stage = 2; // one more turn for the picture to reach the screen
        } else if (stage == 2) {
            stage = 3;
            const auto [dark, blue] = darkAndBluePixels(picture);
            // The minimum counts allow for differences in drawing and scaling. Below them the
            // counts themselves are printed, so the failed comparison shows what was seen.
            if (dark > 50 && blue > 20)
                std::printf("the thumbnail shows the drawing in black and its text box in blue\n");
            else
                std::printf("the thumbnail: %d dark and %d blue pixels\n", dark, blue);
            QProcess::execute("xdotool", {"key", "Escape"});
        }
    });
    acting.start(200);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // If a step never happens, the dialog is answered as cancelled after 20 seconds. The probe can
    // then end, and the lines not printed make the test fail.
    QObject::connect(&giveUp, &QTimer::timeout, [] { startup::dialogResult = startup::answerCancelled; });
    giveUp.start(20000);

    files::restoreBackup();
    std::printf("Esc: %s\n", startup::usermsgWindow() ? "the dialog is still up" : "the dialog closed");
    std::fflush(stdout);
    return 0;
}

// Takes the chooser through opening, typing and OK. Each step that does not succeed in time ends
// the probe with its own result, 5, 6 or 7, so the number tells how far it got.
int colourChooserProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    platform::headlessDialogs = false;
    // Starts from 0, so the green and blue of the expected 200 0 0 are 0 without being typed, and
    // the 200 can only come from this run.
    commands::ownColour = 0;
    QWidget* chooser = startup::colourChooserWindow();
    if (!chooser) return 4;

    if (!userDoesUntil(clickThen(form.controlWidget("Picture57"), {}),
                       [&] { return chooser->isVisible() && chooser->windowHandle()->isExposed(); }))
        return 5;
    // The result is not needed here: if the chooser never becomes active, the check below prints
    // its place and the main window's state instead.
    pumpUntil([&] { return chooser->isActiveWindow(); }, 5000);
    if (form.frameGeometry().contains(chooser->frameGeometry()) && !form.isEnabled() && chooser->isActiveWindow())
        std::printf("the chooser stands over the disabled main window\n");
    else
        std::printf("the chooser at %d,%d, main window %s\n", chooser->x(), chooser->y(),
                    form.isEnabled() ? "enabled" : "disabled");

    auto* red = chooser->findChild<QLineEdit*>("redtext");
    auto* slider = chooser->findChild<QScrollBar*>("Redscroll");
    // Ctrl+A selects the old text so that the digits replace it rather than join it, and Tab
    // leaves the field.
    if (!userDoesUntil(clickThen(red, {"key", "ctrl+a", "2", "0", "0", "Tab"}),
                       [&] { return slider->value() == 200; })) {
            return 6;
    }
    std::printf("typed 200: the red slider at %d\n", slider->value());

    auto* ok = chooser->findChild<QPushButton*>("okbutton");
    // Waits for both conditions, as the window system may report the main window active only some
    // time after the chooser is hidden.
    if (!userDoesUntil(clickThen(ok, {}), [&] { return !chooser->isVisible() && form.isActiveWindow(); })) {
        std::fprintf(stderr, "chooser %s, main window %s\n", chooser->isVisible() ? "shown" : "hidden",
                     form.isActiveWindow() ? "active" : "not active");
        return 7;
    }
    // Red is in the lowest byte, then green, then blue: 200 0 0 is stored as 200, while a full
    // blue would be 0xFF0000.
    const int32_t c = commands::ownColour;
    std::printf("OK: own colour %d %d %d, the main window %s and %s\n", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF,
                form.isEnabled() ? "enabled" : "disabled", form.isActiveWindow() ? "active" : "not active");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("backuplist", qmtest::backupListProbe);
QM_CHILD_PROBE_REGISTER("colourchooser", qmtest::colourChooserProbe);
