// The plot dialog's window: offscreen, its controls show the dialog's state and hand clicks and
// typing to its rules; on a real X server (Xvfb started by the test, mouse and keys by
// xdotool) the user opens it from File > Plot over the disabled main window, changes the
// output, the options and the speed, plots with F1 from the copies box, and leaves it with Esc.
#include "commands/commandrunner.h"
#include "shared/plottervalues.h"
#include "render/menustate.h"
#include "startup/quillomarkform.h"
#include "plot/outfiledialog.h"
#include "plot/outfileform.h"
#include "plot/plotdialog.h"
#include "plot/plotform.h"
#include "plot/plotjob.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "plotdialogonx.h"
#include "setupfiles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

namespace c = plot::plotcontrols;

// Drives the plot dialog in two ways. The first test loads the window in its own process, raises
// the widgets' signals itself and reads the widgets and the plot state straight after. The second
// starts a virtual display and runs plotformProbe as a child, where each step is a real click or
// key followed by a wait for the state it should cause. The probe prints one line per stage, and
// the test compares the whole text, so a stage that goes wrong or is never reached shows up as a
// difference.
class PlotformWindow : public qmtest::QmTest {};

// Finds a control by object name and widget type, null when either does not match. The tests use
// the result unchecked, so the names here must follow those in the window, and the window must be
// loaded first.
template <class W> W* control(const char* name) {
    return plot::plotformWindow()->findChild<W*>(name);
}

TEST_F(PlotformWindow, ControlsShowTheStateAndRunTheRules) {
    startup::yesCaption = "Yes";
    startup::noCaption = "No";
    // The replaced entry sets diskplot to 2, the place of "file" in the output list, which is why
    // the combo box starts there.
    qmtest::copyPlotterFixture("setup-panelform.ini", "qlosetup.ini", {{30, {" 2 ' diskplot  ="}}});
    qmtest::copyPlotterFixture("setup-panelform.ini", "qlosetu1.ini");
    qmtest::layOutline(200, 150);
    plot::loadPlotformWindow();
    plot::listPlotterSetups();
    plot::showPlotform();
    QWidget* window = plot::plotformWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Plotcontrol");
    EXPECT_EQ(control<QLabel>("Label5")->text(), "Plotter A");
    EXPECT_EQ(control<QComboBox>("outport")->currentText(), "file");
    EXPECT_FALSE(control<QPushButton>("plottestbutton")->isEnabled());

    // Raises the signal a user's choice would raise. List place and plot mode are different
    // numbers: entry 1 gives mode 26.
    control<QComboBox>("outport")->activated(1);
    EXPECT_EQ(plot::DISKPLOT, 26);
    EXPECT_TRUE(control<QPushButton>("plottestbutton")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("leespanelmaten")->isEnabled());

    auto* copies = control<QLineEdit>("keerplotbox");
    // setText does not raise editingFinished, so the next line does. The rule reads 12 as the
    // count, then rewrites the box as " 12 x".
    copies->setText("12");
    copies->editingFinished();
    EXPECT_EQ(plot::plotCopies, 12);
    EXPECT_EQ(copies->text(), " 12 x");

    control<QPushButton>("advanced")->click();
    EXPECT_TRUE(control<QWidget>("Detailsframe")->isVisible());
    EXPECT_FALSE(control<QWidget>("mainframe")->isEnabled());
    // click() does nothing on a disabled button, so this also shows that stopadvanced stays usable
    // while mainframe is disabled.
    control<QPushButton>("stopadvanced")->click();
    EXPECT_FALSE(control<QWidget>("Detailsframe")->isVisible());

    control<QPushButton>("abortbutton")->click();
    EXPECT_FALSE(window->isVisible());
    // Aborting drops the 12 copies entered above.
    EXPECT_EQ(plot::plotCopies, 1);
}

TEST_F(PlotformWindow, TheUserPreparesAPlotAndLeavesWithEsc) {
    qmtest::VirtualDisplay screen;
    // startScreen hands back a reason when there is no display to use, and that becomes the skip
    // message.
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("plotform"), "the dialog opens over the disabled main window at its place\n"
                                           "output COM2: mode 26, Test and Read sizes enabled\n"
                                           "options: corner lift Yes, knife offset .25mm., options active\n"
                                           "speed 1cm./s. with the bar shown\n"
                                           "F1 in the copies box: dialog hidden, plot of 3 copies prepared\n"
                                           "the file dialog's cancel brings the dialog back\n"
                                           "Esc closes the options, the dialog stays\n"
                                           "a second Esc gives the main window back\n");
}

} // namespace

namespace qmtest {

namespace {

namespace c = plot::plotcontrols;

template <class W> W* dialogControl(const char* name) {
    return plot::plotformWindow()->findChild<W*>(name);
}

// Clicks w, sends the further xdotool words in rest, and waits for done. False means the state
// never came.
bool userClicks(QWidget* w, const std::function<bool()>& done, const QStringList& rest = {}) {
    return userDoesUntil(clickThen(w, rest), done);
}

} // namespace

// Returns 0 after the last stage, or a number from 3 to 14 naming the step that could not be done.
// Conditions that are only reported do not end the run: they print other words, which the parent's
// comparison then shows.
int plotformProbe() {
    const ShippedProgramFolder folder;
    copyPlotterFixture("setup-panelform.ini", folder.path() + "/qlosetup.ini", {{30, {" 2 ' diskplot  ="}}});
    copyPlotterFixture("setup-panelform.ini", folder.path() + "/qlosetu1.ini");
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    // The Plot command opens no dialog for an empty drawing, so a figure has to be there first.
    showSquareOnPlate(form);
    QWidget* dialog = userOpensPlotDialog(form);
    if (!dialog) return 4;
    const QPoint place(commands::pixelsOfTwips(plot::plotform.left), commands::pixelsOfTwips(plot::plotform.top));
    const QPoint at = dialog->pos();
    // The stored place is in twips and the window's in pixels, so two pixels of difference are
    // allowed each way.
    if (!form.isEnabled() && std::abs(at.x() - place.x()) <= 2 && std::abs(at.y() - place.y()) <= 2)
        std::printf("the dialog opens over the disabled main window at its place\n");
    else
        std::printf("main window enabled %d, dialog at (%d, %d), its place (%d, %d)\n", form.isEnabled(), at.x(),
                    at.y(), place.x(), place.y());

    // The output list: one entry up from the file.
    auto* outport = dialogControl<QComboBox>("outport");
    if (!userClicks(outport, [] { return plot::outport.listIndex == 1; }, {"sleep", "0.5", "key", "Up", "Return"}))
        return 5;
    // Five characters keep just the port, "COM2:", of the device name.
    std::printf("output %s mode %d, Test and Read sizes %s\n", plot::THISPLOTDEVICE.substr(0, 5).c_str(),
                plot::DISKPLOT,
                dialogControl<QPushButton>("plottestbutton")->isEnabled() &&
                        dialogControl<QPushButton>("leespanelmaten")->isEnabled()
                    ? "enabled"
                    : "not both enabled");

    // The options: corner lift on, then OK.
    if (!userClicks(dialogControl<QPushButton>("advanced"), [] { return c::Detailsframe.visible; })) return 6;
    auto* penupbox = dialogControl<QLineEdit>("penupbox");
    // The click alone switches the value; nothing is typed.
    if (!userClicks(penupbox, [] { return plot::penlift == 1; })) return 7;
    const std::string lift = penupbox->text().toStdString();
    const std::string offset = dialogControl<QLineEdit>("mescorbox")->text().toStdString();
    if (!userClicks(dialogControl<QPushButton>("stopadvanced"), [] { return !c::Detailsframe.visible; })) return 8;
    // No space stands before the offset because the box's text brings its own: " .25mm.".
    std::printf("options: corner lift %s, knife offset%s, options %s\n", lift.c_str(), offset.c_str(),
                c::optionsChecked ? "active" : "not active");

    // The speed leaves the plotter's own value.
    if (!userClicks(dialogControl<QLabel>("velolabel"), [] { return plot::velo == 1; })) return 9;
    std::printf("speed %s with the bar %s\n", qPrintable(dialogControl<QLabel>("Label26")->text()),
                dialogControl<QScrollBar>("velobar")->isVisible() ? "shown" : "hidden");

    // Back to the plot file, 3 copies typed and F1 in the copies box.
    if (!userClicks(outport, [] { return plot::outport.listIndex == 2; }, {"sleep", "0.5", "key", "Down", "Return"}))
        return 10;
    // Ctrl+A makes the typed 3 replace the old text. F1 waits until the box reads "3", still
    // without the " x" of a finished edit, so the prepared plot's count shows that F1 takes in
    // unfinished typing.
    auto* copies = dialogControl<QLineEdit>("keerplotbox");
    // May be null, so the wait below tests it. Before Esc is sent the window must also be exposed:
    // isVisible is already true from the show call, before the X server has displayed it.
    QWidget* files = files::outfileformWindow();
    if (!userDoesUntil(clickThen(copies, {"key", "ctrl+a", "type", "3"}), [&] { return copies->text() == "3"; }) ||
        !userDoesUntil({"key", "F1"}, [&] { return !plot::preparedPlots.empty() && files && files->isVisible(); }))
        return 11;
    std::printf("F1 in the copies box: dialog %s, plot of %d copies prepared\n",
                dialog->isVisible() ? "still shown" : "hidden", plot::preparedPlots.back().copies);

    // The file dialog's Esc cancels it and brings the plot dialog back.
    if (!pumpUntil([&] { return files->windowHandle()->isExposed(); }) ||
        !userDoesUntil({"key", "Escape"}, [&] { return dialog->isVisible() && !files->isVisible(); }))
        return 12;
    // The plot dialog is open again, so the main window must still be disabled; otherwise the
    // added words break the comparison.
    std::printf("the file dialog's cancel brings the dialog back%s\n", form.isEnabled() ? " (window enabled)" : "");

    // Esc with the options open closes them; a second Esc cancels the dialog.
    if (!pumpUntil([&] { return dialog->windowHandle()->isExposed(); }) ||
        !userClicks(dialogControl<QPushButton>("advanced"), [] { return c::Detailsframe.visible; }) ||
        !userDoesUntil({"key", "Escape"}, [] { return !c::Detailsframe.visible; }))
        return 13;
    std::printf("Esc closes the options, the dialog %s\n", dialog->isVisible() ? "stays" : "is gone");
    // Sent only after the first Esc has closed the options, so each key press is tied to its own
    // effect.
    if (!userDoesUntil({"key", "Escape"}, [&] { return !dialog->isVisible(); })) return 14;
    // Giving the window back takes three things: it is enabled, the menu lock is at 0 and the plot
    // mode is cleared.
    std::printf("a second Esc %s\n", form.isEnabled() && commands::menusLocked == 0 && plot::DISKPLOT == 0
                                         ? "gives the main window back"
                                         : "leaves the main window held");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

// The name must equal the one passed to runProbe.
QM_CHILD_PROBE_REGISTER("plotform", qmtest::plotformProbe);
