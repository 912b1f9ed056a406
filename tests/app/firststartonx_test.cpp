// A new user's first start on a real X server (Xvfb, 1600 x 1000, started by the test; clicks and
// keys by xdotool), in a fresh copy of the test program started as the program starts (every
// module at the values it starts with, the shipped files as the program finds them): the start
// dialog, the language list, the plotter panel (which closes once the plotter is saved), the main
// window on most of the screen with the sample drawing, the plot dialog from the tool bar, its
// output turned to a file, its captioned Plot button, the plot file's name and a plot file with
// the plotter's commands; then, on a new drawing, a word typed, set in the program's own stroke
// font in the text dialog (the first start put the font where the dialog looks) and cut into a
// plot file. A screenshot of every step is kept in the build's test-artefacts.
#include "commands/commandrunner.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/userfolders.h"
#include "platform/vbrules.h"
#include "plot/outfiledialog.h"
#include "plot/outfileform.h"
#include "plot/plotdialog.h"
#include "plot/plotform.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "shared/mainwindowstate.h"
#include "startup/menustart.h"
#include "startup/menustartform.h"
#include "startup/plotterframeform.h"
#include "startup/plotterpanel.h"
#include "startup/quillomarkform.h"
#include "store/drawingrows.h"
#include "store/textlines.h"
#include "support/childprobe.h"
#include "support/controlfit.h"
#include "support/decimalcomma.h"
#include "support/newuser.h"
#include "support/startdialog.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "text/fontviewform.h"
#include "text/fontviewformwindow.h"
#include "text/textengine.h"
#include "text/textfigures.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class FirstStartOnX : public qmtest::QmTest {};

const char* const firstStartSteps = "start dialog shown\n"
                                    "numbers:-1234.5 1.5, the C library's 1.5\n"
                                    "language list shown\n"
                                    "English chosen, plotter panel shown\n"
                                    "plotter saved, panel closed\n"
                                    "main window on most of the screen, sample drawing open\n"
                                    "plot dialog shown, its texts whole\n"
                                    "output: file\n"
                                    "Plot button: Plot    (F1)\n"
                                    "plot file name asked\n"
                                    "plot file written with the plotter's commands\n"
                                    "new drawing\n"
                                    "typed: Sign\n"
                                    "text dialog offers the stroke fonts\n"
                                    "the word set in the stroke font c:\\qlofonts\\QMLINE.QLF\n"
                                    "the word cut into the plot file\n";

TEST_F(FirstStartOnX, ANewUserGoesFromTheStartDialogToAPlotIntoAFile) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen, "1600x1000x24")) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("firststart", qmtest::newUserEnvironment(dir)), firstStartSteps);
}

// The same first start on a German desktop, whose decimal comma Qt hands to the C library.
TEST_F(FirstStartOnX, ANewUserOnADesktopWithADecimalCommaGoesTheSameWay) {
    if (!qmtest::DecimalComma().active()) GTEST_SKIP() << qmtest::DecimalComma::missing;
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen, "1600x1000x24")) GTEST_SKIP() << *skip;
    QProcessEnvironment german;
    for (const char* name : {"LANG", "LC_ALL", "LC_NUMERIC"}) german.insert(name, qmtest::DecimalComma::name);
    EXPECT_EQ(screen.runProbe("firststart", qmtest::newUserEnvironment(dir, german)), firstStartSteps);
}

} // namespace

namespace qmtest {

namespace {

std::string shotFolder;
int shotNumber = 0;

// Keeps the screen as it stands as the next numbered artefact.
void keepScreenshot(const std::string& what) {
    pumpUntil([] { return false; }, 300);
    char name[96];
    std::snprintf(name, sizeof name, "/%02d-%s.png", ++shotNumber, what.c_str());
    if (QScreen* s = QGuiApplication::primaryScreen()) s->grabWindow(0).save(QString::fromStdString(shotFolder + name));
}

// Opens the drop-down list and clicks its entry.
bool chooseEntry(QComboBox* box, int entry) {
    if (!clickWidget(box) || !pumpUntil([box] { return box->view()->isVisible(); })) return false;
    QAbstractItemView* view = box->view();
    const QRect item = view->visualRect(view->model()->index(entry, 0));
    return userInputDone(mouseTo(view->viewport()->mapToGlobal(item.center())) << "click" << "1");
}

bool shown(const QWidget* w) {
    return w != nullptr && w->isVisible() && w->windowHandle() != nullptr && w->windowHandle()->isExposed();
}

// The pen-down moves of a plot file.
int penDownMoves(const std::string& plotted) {
    int n = 0;
    for (size_t at = plotted.find(plot::penDownCommand); at != std::string::npos;
         at = plotted.find(plot::penDownCommand, at + 1))
        ++n;
    return n;
}

// The Plot button of the tool bar, the output into a file and the plot file's name taken with
// Enter: the plot file's path, or "" when the plot did not come about.
std::string plotIntoFile(commands::QuillomarkForm& form) {
    if (!clickWidget(form.controlWidget("Picture4")) || !pumpUntil([] { return shown(plot::plotformWindow()); }))
        return "";
    QWidget* dialog = plot::plotformWindow();
    auto* outport = dialog->findChild<QComboBox*>("outport");
    const int fileEntry = outport == nullptr ? -1 : outport->count() - 1;
    if (fileEntry < 0) return "";
    if (plot::outport.listIndex != fileEntry &&
        (!chooseEntry(outport, fileEntry) || !pumpUntil([&] { return plot::outport.listIndex == fileEntry; })))
        return "";
    auto* plotbutton = dialog->findChild<QPushButton*>("plotbutton");
    files::outFilePath.clear();
    if (plotbutton == nullptr || !clickWidget(plotbutton) || !pumpUntil([] { return shown(files::outfileformWindow()); }))
        return "";
    if (!userInputDone({"key", "Return"}) ||
        !pumpUntil([] { return !files::outFilePath.empty() && commands::commandRunning == 0; }, 60000))
        return "";
    const std::string path = platform::mapWindowsPath(files::outFilePath);
    pumpUntil([&] { return platform::fileExists(path); }, 20000);
    return path;
}

// On a new drawing a word typed with Type text (key T; a typed text is in a system font), all
// selected and, in Text > Text settings, set in the program's single-line stroke font (the font
// kind of the stroke fonts, its row, OK); then cut into a plot file.
int strokeFontWord(commands::QuillomarkForm& form) {
    const auto idle = [] { return commands::commandRunning == 0; };
    QAction *newDrawing = nullptr, *settings = nullptr, *selectAll = nullptr;
    if (!findMenuItems({{newDrawing, form.filemenuitem, "New"},
                        {settings, form.tekstmenuitem, "Text settings"},
                        {selectAll, form.figuurmenuItem, "Select all"}}))
        return fail(11, "the menus lack New, Text settings or Select all");
    if (!runFromMenu(form, {newDrawing}, 58) || store::drawingHasContent()) return fail(11, "no new drawing");
    std::printf("new drawing\n");

    const auto typed = [&] {
        int16_t index = 1;
        text::findTextFigure(index);
        return idle() && index != -1 && text::textLineAt(1).text == "Sign";
    };
    userDoesUntil(mouseTo(drawingPointOnScreen(form, 150, 150)) +
                      QStringList{"sleep", "0.3", "key", "t", "sleep", "0.5", "click", "1", "sleep", "0.5", "key",
                                  "--delay", "150", "shift+s", "i", "g", "n", "Escape"},
                  typed);
    if (!typed()) return fail(12, "the word was not typed");
    std::printf("typed: Sign\n");
    if (!runFromMenu(form, {selectAll}, 111)) return fail(12, "the word was not selected");

    QWidget* dialog = text::fontviewformWindow();
    if (dialog == nullptr || !clickThroughMenus(form.menuBar(), {settings}) || !pumpUntil([&] { return shown(dialog); }))
        return fail(13, "the text dialog did not open");
    auto* kind = dialog->findChild<QComboBox*>("soortfontbox");
    auto* strokeFonts = dialog->findChild<QListWidget*>("qlofontslist");
    auto* ok = dialog->findChild<QPushButton*>("okbutton");
    if (kind == nullptr || strokeFonts == nullptr || ok == nullptr || !kind->isVisible() || kind->count() < 2)
        return fail(13, "the text dialog offers no stroke fonts");
    if (!chooseEntry(kind, 1) || !pumpUntil([&] { return strokeFonts->isVisible() && strokeFonts->count() > 0; }))
        return fail(13, "the stroke-font list did not show");
    std::printf("text dialog offers the stroke fonts\n");
    keepScreenshot("stroke-fonts");
    QListWidgetItem* shipped = nullptr;
    for (int r = 0; r < strokeFonts->count(); ++r)
        if (strokeFonts->item(r)->toolTip().contains("QMLINE.QLF")) shipped = strokeFonts->item(r);
    if (shipped == nullptr) return fail(14, "the shipped stroke font is not listed");
    // The row runs on beyond the list's right edge (the font file's path): a click near its start.
    const QRect row = strokeFonts->visualItemRect(shipped);
    const QPoint at = strokeFonts->viewport()->mapToGlobal(QPoint(row.left() + 20, row.center().y()));
    const auto chosen = [] { return text::currentTextLine.fontKind == 0; };
    if (!userInputDone(mouseTo(at) << "click" << "1") || !pumpUntil(chosen)) return fail(14, "the stroke font was not chosen");
    if (!clickWidget(ok) || !pumpUntil([&] { return !text::fontviewform::form.visible && idle(); }))
        return fail(14, "OK did not close the text dialog");
    const text::TextLineRecord& word = text::textLineAt(1);
    if (word.fontKind == 0 && word.text == "Sign")
        std::printf("the word set in the stroke font %s\n", text::strokeFontPathOf(word).c_str());
    keepScreenshot("stroke-font-word");

    const std::string path = plotIntoFile(form);
    if (path.empty()) return fail(15, "the word was not plotted into a file");
    keepScreenshot("stroke-font-plotted");
    // The plate's outline alone is a few pen-down moves; the word's strokes are many more.
    const int moves = penDownMoves(platform::readWholeFile(path));
    if (moves > 20)
        std::printf("the word cut into the plot file\n");
    else
        std::fprintf(stderr, "the plot file %s holds %d pen-down moves\n", path.c_str(), moves);
    return 0;
}

} // namespace

int firstStartProbe() {
    shotFolder = std::string(QM_ARTEFACT_DIR) + "/first-start";
    QDir(QString::fromStdString(shotFolder)).removeRecursively();
    QDir().mkpath(QString::fromStdString(shotFolder));
    prepareStartDialog();
    startup::MenustartForm menustart;
    startup::menustart_Load();
    if (!pumpUntil([&] { return shown(&menustart); })) return fail(3, "the start dialog did not come up");
    std::printf("start dialog shown\n");
    // Whatever the desktop's language, the program's numbers and the C library's keep the point.
    char library[16];
    std::snprintf(library, sizeof library, "%.1f", 1.5);
    std::printf("numbers:%s%s, the C library's %s\n", vb::strDouble(-1234.5).c_str(), vb::strSingle(1.5f).c_str(),
                library);
    keepScreenshot("start-dialog");

    if (!clickWidget(menustart.startbutton) || !pumpUntil([&] { return menustart.talen->isVisible(); }))
        return fail(4, "OK did not open the language list");
    std::printf("language list shown\n");
    keepScreenshot("language-list");
    QListWidget* talen = menustart.talen;
    if (talen->count() < 1 || talen->item(0)->text() != "EN") return fail(4, "the language list has no EN first");
    if (!userInputDone(mouseTo(talen->viewport()->mapToGlobal(talen->visualItemRect(talen->item(0)).center()))
                       << "click" << "1") ||
        !pumpUntil([] { return platform::fileExists("qlotext.ini"); }))
        return fail(4, "choosing EN copied no language");
    if (!clickWidget(menustart.startbutton) || !pumpUntil([&] { return menustart.Plotterframe->isVisible(); }))
        return fail(5, "OK did not open the plotter panel");
    std::printf("English chosen, plotter panel shown\n");
    keepScreenshot("plotter-panel");

    plot::PlotterframeForm& panel = *menustart.Plotterframe;
    if (!chooseEntry(panel.plotlist, 0) || !pumpUntil([] { return plot::plotlist.listIndex == 0; }))
        return fail(5, "no plotter could be chosen");
    keepScreenshot("plotter-chosen");
    if (!clickWidget(panel.plotOKbutton) ||
        !pumpUntil([&] { return platform::fileExists("qlosetup.ini") && !menustart.Plotterframe->isVisible(); }))
        return fail(5, "the plotter was not saved, or the panel stayed open");
    std::printf("plotter saved, panel closed\n");
    keepScreenshot("plotter-saved");

    if (!clickWidget(menustart.startbutton) ||
        !pumpUntil([&] { return shown(menustart.mainWindow()) && !platform::fileExists(startup::copyDemoMarker); },
                   60000))
        return fail(6, "OK did not open the main window with the sample drawing");
    commands::QuillomarkForm& form = *menustart.mainWindow();
    pumpUntil([] { return commands::commandRunning == 0; });
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    if (form.frameGeometry().width() * 10 >= area.width() * 8 && form.frameGeometry().height() * 10 >= area.height() * 8)
        std::printf("main window on most of the screen, sample drawing open\n");
    keepScreenshot("main-window");

    // The tool bar's Plot button.
    if (!clickWidget(form.controlWidget("Picture4")) || !pumpUntil([] { return shown(plot::plotformWindow()); }))
        return fail(7, "the plot dialog did not open");
    QWidget* dialog = plot::plotformWindow();
    std::vector<std::string> report;
    checkControlFit("plot dialog", dialog, {{}, {"optionsheck"}}, report);
    for (const std::string& r : report) std::printf("%s\n", r.c_str());
    if (report.empty()) std::printf("plot dialog shown, its texts whole\n");
    keepScreenshot("plot-dialog");

    auto* outport = dialog->findChild<QComboBox*>("outport");
    const int fileEntry = outport == nullptr ? -1 : outport->count() - 1;
    if (fileEntry < 0 || !chooseEntry(outport, fileEntry) ||
        !pumpUntil([&] { return plot::outport.listIndex == fileEntry; }))
        return fail(8, "the output could not be turned to a file");
    if (plot::DISKPLOT > 0 && plot::DISKPLOT < 25) std::printf("output: file\n");
    keepScreenshot("output-file");

    auto* plotbutton = dialog->findChild<QPushButton*>("plotbutton");
    if (plotbutton == nullptr || plotbutton->text().isEmpty()) return fail(9, "the Plot button has no caption");
    std::printf("Plot button: %s\n", qPrintable(plotbutton->text()));
    if (!clickWidget(plotbutton) || !pumpUntil([] { return shown(files::outfileformWindow()); }))
        return fail(9, "the Plot button asked no plot file's name");
    std::printf("plot file name asked\n");
    keepScreenshot("plot-file-name");

    if (!userInputDone({"key", "Return"}) ||
        !pumpUntil([] { return !files::outFilePath.empty() && commands::commandRunning == 0; }, 60000))
        return fail(10, "Enter in the file dialog plotted nothing");
    pumpUntil([] { return platform::fileExists(platform::mapWindowsPath(files::outFilePath)); }, 20000);
    keepScreenshot("plotted");
    const std::string plotted = platform::readWholeFile(platform::mapWindowsPath(files::outFilePath));
    if (plotted.find(plot::penDownCommand) != std::string::npos && plotted.size() > 100)
        std::printf("plot file written with the plotter's commands\n");
    else
        std::fprintf(stderr, "the plot file %s holds %zu bytes\n", files::outFilePath.c_str(), plotted.size());
    std::fflush(stdout);
    const int word = strokeFontWord(form);
    std::fflush(stdout);
    return word;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("firststart", qmtest::firstStartProbe);
