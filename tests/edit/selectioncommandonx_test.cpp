// The numeric selection commands as a user gives them on a real X server (Xvfb started by the
// test, mouse and keys by xdotool): Edit > Selection > Move with values typed into the dialog,
// Shift+Right nudging the selection, Step and repeat confirmed with its defaults, and Undo
// taking each back.
#include "commands/commandrunner.h"
#include "startup/quillomarkform.h"
#include "shared/selection.h"
#include "edit/selectionmove.h"
#include "platform/canvaswidget.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "shared/usermsgform.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace {

class SelectionCommandOnX : public qmtest::QmTest {};

// The work is done by selectionCommandProbe, run under the name registered at the end. Its printed
// lines are compared as a whole, so a step that fails shows up as a different or absent line.
TEST_F(SelectionCommandOnX, TheUserMovesNudgesAndRepeatsTheSelectionAndUndoesEach) {
    qmtest::VirtualDisplay screen;
    // Without a usable screen the test is skipped with the reason, not failed.
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("selectioncommand"), "selected 1 figures\n"
                                                   "typed 2 and 1: the square moved by 2 x 1 cm\n"
                                                   "Shift+Right: the square moved right by 8 pixels\n"
                                                   "step and repeat: 5 copies, the square still selected\n"
                                                   "undone three times: the square is back\n");
}

} // namespace

namespace qmtest {

namespace {

// Rounds to thousandths of a centimetre, so float noise such as 2.0000001 prints as 2. The first
// character dropped is the blank that stands for the sign; the distances printed here are
// positive.
std::string cmText(double units) {
    return vb::strDouble(vb::roundHalfEven(units * store::unitCm * 1000) / 1000).substr(1);
}

} // namespace

// Each step starts from what the step before left, so the order is fixed. A failure to open,
// select or move returns a code other than 0; later failures print another text and go on.
int selectionCommandProbe() {
    using commands::commandRunning;
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (const int failed = userOpensSquareOnStandardPlate(form)) return failed;
    // From here the dialogs must be real windows, as xdotool has to click and type in them.
    platform::headlessDialogs = false;
    if (!runFromMenu(form, {form.figuurmenuItem[4]}, 111)) return 5;
    std::printf("selected %d figures\n", edit::aantalfiguren);
    // The row after the marker is the square's first point. The same row number is used to the end
    // to see where the square is.
    const int32_t first = static_cast<int32_t>(edit::selectionList[0].startRow) + 1;
    // A copy, not a reference, so it keeps the place from before the first move for the check
    // after the undos.
    const store::Row start = store::rowAt(first);
    const int32_t usedAtStart = store::MAXPOINTER;
    const auto idle = [] { return commandRunning == 0; };

    const auto inDialog = [](const char* box) {
        return startup::usermsgWindow()->findChild<QLineEdit*>(box);
    };
    const auto okButton = [] { return startup::usermsgWindow()->findChild<QPushButton*>("continue"); };

    // The user's answer, given once the dialog is up and has the focus (its controls are found then).
    std::function<QStringList()> answer;
    // A timer, because the dialog is up while the menu call or the wait below has not yet
    // returned; it fires in whichever event loop is running then.
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QWidget* dialog = startup::usermsgWindow();
        // The order counts: the pointer is tested before it is used. Until the window is on the
        // screen and active, clicks and keys could go elsewhere, so the next tick tries again.
        if (!answer || !dialog || !dialog->isVisible() || !dialog->windowHandle()->isExposed() ||
            !dialog->isActiveWindow())
            return;
        // The answer is emptied as it is taken, so a later tick cannot give it twice, and an empty
        // answer tells the waits below that the dialog was served.
        QProcess::execute("xdotool", std::exchange(answer, nullptr)());
    });
    answering.start(50);

    // Move: 2 and 1 typed into the dialog's boxes.
    answer = [&] {
        // Ctrl+A selects the value the dialog offers, so that the typed digit replaces it.
        return clickThen(inDialog("xbox"), {"key", "ctrl+a", "2"}) +
               clickThen(inDialog("ybox"), {"key", "ctrl+a", "1"}) + clickThen(okButton(), {});
    };
    // Waits for all three: the answer given, the command ended and the point changed.
    if (!clickThroughMenus(form.menuBar(), {form.figuurmenuItem[8]}) ||
        !pumpUntil([&] { return !answer && idle() && store::rowAt(first).x != start.x; })) {
        std::printf("Move: the square stayed\n");
        return 6;
    }
    const store::Row moved = store::rowAt(first);
    std::printf("typed 2 and 1: the square moved by %s x %s cm\n", cmText(moved.x - start.x).c_str(),
                cmText(moved.y - start.y).c_str());

    // The arrow key must reach the canvas and not a control that had the focus before.
    form.tekening->setFocus();
    userDoesUntil({"key", "shift+Right"}, [&] { return idle() && store::rowAt(first).x != moved.x; });
    // Drawing units times zoom are pixels, so the result does not depend on the zoom the form
    // opened with.
    std::printf("Shift+Right: the square moved right by %d pixels\n",
                static_cast<int>(vb::roundHalfEven((store::rowAt(first).x - moved.x) * render::zoom)));

    // Step and repeat: OK takes the two columns and three rows it offers.
    answer = [&] { return clickThen(okButton(), {}); };
    // The source stays in place here, so the growing number of used rows is the sign that copies
    // were laid. The list of copies includes the source, which is why the selection count is
    // subtracted: 6 - 1 = 5.
    const int32_t usedBefore = store::MAXPOINTER;
    if (!clickThroughMenus(form.menuBar(), {form.figuurmenuItem[12]}) ||
        !pumpUntil([&] { return !answer && idle() && store::MAXPOINTER > usedBefore; }))
        std::printf("Step and repeat: no copies\n");
    else
        std::printf("step and repeat: %d copies, the square %s selected\n",
                    static_cast<int>(edit::selectionCopies.size()) - edit::aantalfiguren,
                    edit::aantalfiguren == 1 &&
                            static_cast<int32_t>(edit::selectionList[0].startRow) + 1 == first
                        ? "still"
                        : "not");

    // Undo runs backwards: first the copies go, then the nudge, then the move.
    for (int i = 0; i < 3; ++i) {
        const store::Row before = store::rowAt(first);
        const int32_t used = store::MAXPOINTER;
        // Either change counts, since undoing the copies alters only the used rows and undoing a
        // nudge or move alters only the point. If neither comes, the loop stops and the check
        // below reports it.
        if (!clickThroughMenus(form.menuBar(), {form.figuurmenuItem[0]}) || !pumpUntil([&] {
                return idle() && (store::rowAt(first) != before || store::MAXPOINTER != used);
            }))
            break;
    }
    // Both must match: the point shows the two moves undone, the row count the copies gone.
    const bool back = store::rowAt(first) == start && store::MAXPOINTER == usedAtStart;
    std::printf("undone three times: %s\n", back ? "the square is back" : "the square is not back");
    // Output to a pipe is buffered, so it is pushed out before the probe returns.
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

// The name has to be the one the test passes to runProbe.
QM_CHILD_PROBE_REGISTER("selectioncommand", qmtest::selectionCommandProbe);
