// A user's run of the program on a real X server (Xvfb started by the test, clicks and keys by
// xdotool): OK in the start dialog shows the load's progress lines and then the main window
// with the plate fitted; the user opens a drawing, closes the main window and is asked to save,
// Esc keeps the program running, and Exit with No ends it with the settings written.
#include "commands/commandrunner.h"
#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "commands/windowinput.h"
#include "files/drawingfilebuilder.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/systeminfo.h"
#include "startup/plotterpanel.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "startup/menustart.h"
#include "startup/menustartform.h"
#include "shared/usermessage.h"
#include "store/workarea.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <string>

namespace {

// Plays a whole session against the real window system and compares what it printed with a fixed
// text. The test starts a virtual display, or skips when there is none, and runs the probe
// registered at the end in a child process on it. The probe seeds a program folder, clicks through
// start, opening, closing and exit, and prints a line after a stage only when that stage's
// conditions held. A missing line thus points to the stage that went wrong, while a step that
// blocks the rest ends the probe with its own code.
class StartAndExitOnX : public qmtest::QmTest {};

TEST_F(StartAndExitOnX, TheStartShowsItsProgressAndFirstViewAndTheExitAsksBeforeItEnds) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    // The first eleven lines are the start dialog's progress text and the last five are the
    // probe's own. The comparison is exact, so the blanks at the end of "loading fonts 6  " count.
    EXPECT_EQ(screen.runProbe("startandexit"), "start loading main form\n"
                                               "checking Windows version = 6\n"
                                               "loading language file\n"
                                               "initialising systemvariables\n"
                                               "loading fonts 6  \n"
                                               "loading menus\n"
                                               "loading plotters\n"
                                               "loading recent files\n"
                                               "loading default font\n"
                                               "loading system\n"
                                               "All loaded.....  \n"
                                               "main window shown, start dialog hidden\n"
                                               "first view: the plate fitted with its margin\n"
                                               "close box: asked once, Esc keeps the program running\n"
                                               "Exit and No: the program ends, windows unloaded\n"
                                               "startup.ini written: 62 lines, unit cm.\n");
}

} // namespace

namespace qmtest {

// Returns 0 at the end, or the step that could not be done: 3 start dialog, 4 main window, 5
// opening the drawing, 6 Esc at the question, 7 the Exit menu, 8 the program's end.
int startAndExitProbe() {
    const ShippedProgramFolder folder;
    folder.copyShippedFile("pictures/kleurbox.bmp", "pictures/kleurbox.bmp");
    // With a plotter set-up in place, OK in the start dialog leads on to the main window and not
    // to the plotter panel.
    QFile::copy(QString(QM_FIXTURE_DIR) + "/plotter/setup-panelform.ini",
                QString::fromStdString(folder.path() + "/qlosetup.ini"));
    DrawingFileParts square;
    square.name = "square.qlo";
    square.foreground = outlineRows(786, 563);
    // The row {-2, 5} opens a line of five points, and the last point repeats the first to close
    // the square.
    append(square.foreground, {{-2, 5}, {200, 150}, {400, 150}, {400, 350}, {200, 350}, {200, 150}});
    // The recent files are read during the start, so the drawing has to be listed before the
    // dialog comes up.
    putInRecentFiles(square.name, buildDrawingFile(square));

    startup::resetMenustart();
    plot::resetPlotterPanel();
    startup::MenustartForm menustart;
    startup::menustartVisible = true;
    startup::repaintMenustart();
    if (!pumpUntil([&] { return menustart.windowHandle() && menustart.windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "the start dialog did not come up\n");
        return 3;
    }
    // The main window's pointer and its window handle are tested before isExposed, since neither
    // exists until the load has made them.
    if (!userInputDone(clickThen(menustart.startbutton, {})) ||
        !pumpUntil([&] {
            return menustart.mainWindow() && menustart.mainWindow()->windowHandle() &&
                   menustart.mainWindow()->windowHandle()->isExposed();
        })) {
        std::fprintf(stderr, "the main window did not come up\n");
        return 4;
    }
    const std::string& lines = startup::infobox.caption;
    // Steps over the two characters of each line end. In "ab\r\ncd\r\n" the ends are found at 2
    // and 6, so the parts start at 0 and 4. Text without a line end is not printed.
    for (size_t at = 0, end; (end = lines.find(startup::crlf, at)) != std::string::npos; at = end + 2)
        std::printf("%s\n", lines.substr(at, end - at).c_str());
    commands::QuillomarkForm& form = *menustart.mainWindow();
    if (form.isVisible() && !menustart.isVisible()) std::printf("main window shown, start dialog hidden\n");

    // The first view fits a plate 6 units larger, moved 6 pixels right and up.
    const float zoom = render::zoom, offX = render::offX, offY = render::offY;
    store::workAreaLength += 6;
    store::workAreaWidth += 6;
    // zoomToFit overwrites the view, so the values the start left were saved above. The plate gets
    // its own size back right after the call.
    render::zoomToFit();
    store::workAreaLength -= 6;
    store::workAreaWidth -= 6;
    // If the fit gives offsets 40 and 300, the start must have left 46 and 294. The floats can be
    // compared exactly because the same calculation ran on the same sizes.
    if (commands::mainWindowReady == 1 && render::zoom == zoom && render::offX + 6 == offX &&
        render::offY - 6 == offY)
        std::printf("first view: the plate fitted with its margin\n");
    render::zoom = zoom;
    render::offX = offX;
    render::offY = offY;

    if (!userOpensFirstRecentFile(form, "square.qlo")) return 5;
    platform::headlessDialogs = false;
    // Emptied so that the count of one below means the close question alone.
    startup::userMessageCalls.clear();
    // The close box, as the window system delivers it; the question waits for the user's Esc.
    QTimer::singleShot(0, &form, [&form] { form.windowHandle()->close(); });
    // The pause gives the question time to show before Esc is typed. The wait that follows lets
    // the close command finish before its results are read.
    if (!userInputDone({"sleep", "1.5", "key", "Escape"}) || !pumpUntil([] { return commands::commandRunning == 0; }))
        return 6;
    if (startup::userMessageCalls.size() == 1 && form.isVisible() && platform::programEndCodes.empty())
        std::printf("close box: asked once, Esc keeps the program running\n");

    // Stays -1 when no caption starts with Exit, which the test below turns into code 7.
    int16_t exitItem = -1;
    for (size_t i = 0; i < commands::filemenuitem.size(); ++i)
        if (commands::filemenuitem[i].caption.starts_with("Exit")) exitItem = static_cast<int16_t>(i);
    // The question comes while the menu's click is handled: the user's No is on its way first.
    if (exitItem < 0 || !QProcess::startDetached("xdotool", {"sleep", "3", "type", "n"}) ||
        !clickThroughMenus(form.menuBar(), {form.menuAction(commands::filemenuitem, exitItem)}))
        return 7;
    // The end is recorded as a code and the process runs on, which is what lets the probe look at
    // the windows and the settings afterwards.
    if (!pumpUntil([] { return !platform::programEndCodes.empty(); })) return 8;
    if (!form.isVisible() && !menustart.isVisible() && commands::activeFormId == commands::exitingFormId)
        std::printf("Exit and No: the program ends, windows unloaded\n");
    const std::vector<std::string> settings = platform::readTextLines(folder.path() + "/startup.ini");
    std::printf("startup.ini written: %zu lines, unit %s\n", settings.size(),
                commands::cmlistbox.items.at(static_cast<size_t>(commands::cmlistbox.listIndex)).c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

// The name must be the one the test passes to runProbe.
QM_CHILD_PROBE_REGISTER("startandexit", qmtest::startAndExitProbe);
