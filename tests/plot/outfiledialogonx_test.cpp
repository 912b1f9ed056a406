// The save dialog as a user meets it on a real X server (Xvfb started by the test): File > Save
// as in the main window, a name typed, Enter, and the drawing saved under that name and opened
// again; on a German desktop under openbox, saves, exports and plot files written under the
// names typed or picked, accents, blanks and all; keys and clicks by xdotool.
#include "commands/commandrunner.h"
#include "render/menustate.h"
#include "startup/quillomarkform.h"
#include "shared/drawingname.h"
#include "files/opendrawing.h"
#include "plot/outfiledialog.h"
#include "plot/outfileform.h"
#include "plot/plainplotter.h"
#include "plot/plotform.h"
#include "plot/plotjob.h"
#include "shared/choicelist.h"
#include "shared/commandhooks.h"
#include "shared/usermessage.h"
#include "shared/usermsgform.h"
#include "store/rowhelpers.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "support/childprobe.h"
#include "support/decimalcomma.h"
#include "support/shippedfolder.h"
#include "support/startdialog.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// Runs a named probe on a screen the test has started and compares the text the probe prints with
// the text expected. The probes below build the main window, send mouse and key input from
// outside, and wait until the windows reach the wanted state. They print a line for each result:
// the expected wording, or the values found when a step went otherwise. A step that cannot go on
// ends the probe with a nonzero number. The drawing, the file name and the dialogs are shared
// program state, so each step builds on the ones before it.
class OutfileDialogOnX : public qmtest::QmTest {};

TEST_F(OutfileDialogOnX, TheUserSavesTheDrawingUnderATypedName) {
    qmtest::VirtualDisplay screen;
    // The value holds the reason why no screen could be had, which becomes the skip message
    // instead of a failure.
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("outfiledialog"), "the dialog holds the window and proposes the name\n"
                                                "the drawing is saved under the typed name\n"
                                                "the saved drawing opens again\n");
}

// Every purpose writes the file named or picked, and nothing else: the picked one after the
// question whether to replace it.
TEST_F(OutfileDialogOnX, OnAGermanDesktopEveryFileIsWrittenUnderTheNameTypedOrPicked) {
    // Checked before any screen is started, as the whole test depends on this locale.
    if (!qmtest::DecimalComma().active()) GTEST_SKIP() << qmtest::DecimalComma::missing;
    qmtest::VirtualDisplay screen;
    qmtest::Openbox openbox;
    // The order of declaration counts: the window manager is destroyed before the screen it runs
    // on.
    if (const auto skip = qmtest::startScreenUnderOpenbox(screen, openbox, dir)) GTEST_SKIP() << *skip;
    // The German keymap: the user types the umlauts and the sharp s on their own keys.
    ASSERT_EQ(QProcess::execute("setxkbmap", {"-display", screen.display(), "de"}), 0);
    // These variables are for the probe alone; the test's own environment stays as it is. LC_ALL
    // overrides LANG and the single LC_ variables.
    QProcessEnvironment german;
    for (const char* name : {"LANG", "LC_ALL"}) german.insert(name, qmtest::DecimalComma::name);
    const std::string answer = screen.runProbe("outfilenames", german);
    // The lines follow the probe's loops: six names each for save and export, three for plot. The
    // two closing lists are sorted by bytes, so the dot comes first and "Ä", whose UTF-8 form
    // starts with 0xC3, comes after "untiteld".
    EXPECT_EQ(answer, "save: Müller.qlo written\n"
                      "save: Größe 2.qlo written\n"
                      "save: Ärger é.qlo written after the question\n"
                      "save: Angebot?.qlo written after the question\n"
                      "save: .entwurf.qlo written after the question\n"
                      "save: untiteld.qlo written for a name of blanks\n"
                      "export: Müller.dxf written\n"
                      "export: Größe 2.dxf written\n"
                      "export: Ärger é.dxf written after the question\n"
                      "export: Angebot?.dxf written after the question\n"
                      "export: .entwurf.dxf written after the question\n"
                      "export: untiteld.dxf written for a name of blanks\n"
                      "plot: Müller.plt written\n"
                      "plot: Größe 2.plt written\n"
                      "plot: Ärger é.plt written after the question\n"
                      "Drawings: .entwurf.qlo, Angebot?.qlo, Größe 2.qlo, Müller.qlo, untiteld.qlo, Ärger é.qlo\n"
                      "Exported: .entwurf.dxf, Angebot?.dxf, Größe 2.dxf, Größe 2.plt, Müller.dxf, Müller.plt, "
                      "untiteld.dxf, Ärger é.dxf, Ärger é.plt\n");
}

} // namespace

namespace qmtest {

namespace {

namespace fs = std::filesystem;

// The files of a folder with their bytes, by their names on disk.
std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The stream buffer iterators copy the bytes raw; reading with >> would drop blanks and
        // line ends, and a change in them would go unseen.
        files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The names of the files written or changed since `before`, in order.
std::string changedFiles(const std::string& folder, const std::map<std::string, std::string>& before) {
    std::string names;
    // A file counts when it is new or its bytes differ. One rewritten with the same bytes is left
    // out, and so is one deleted since. For example, "Angebot?.qlo" was there before and is listed
    // only because its content is no longer the placeholder.
    for (const auto& [name, bytes] : filesIn(folder)) {
        const auto was = before.find(name);
        if (was != before.end() && was->second == bytes) continue;
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

// While it lives, each message that waits for an answer is answered by the user with a click on
// its first button (Yes to the question whether to replace a file, OK to the plot's end).
class UserTakesFirstButton {
  public:
    // The window is polled, so this works only while events are being processed, as during the
    // waits of the probe.
    UserTakesFirstButton() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* message = startup::usermsgWindow();
            // The visibility test must come before windowHandle(), which is null for a widget that
            // has no native window yet. Forgetting the answered window here lets the same window
            // be clicked again when it next shows a message.
            if (message == nullptr || !message->isVisible() || !message->windowHandle()->isExposed()) {
                answered_ = nullptr;
                return;
            }
            auto* first = message->findChild<QPushButton*>("continue");
            // The message may stay up for some ticks after the click; without this test each tick
            // would send another one, which could land on whatever lies beneath.
            if (answered_ == message || first == nullptr || !first->isVisible()) return;
            answered_ = message;
            // Started detached, because waiting here for xdotool would hold up the event loop that
            // has to receive the click.
            QProcess::startDetached("xdotool", mouseTo(first->mapToGlobal(first->rect().center())) << "click"
                                                                                                     << "1");
        });
        timer_.start(200);
    }

  private:
    QTimer timer_;
    // Compared as an address only and never dereferenced, so it may outlast the window.
    QWidget* answered_ = nullptr;
};

} // namespace

// Goes once through save and reopen; each early return has its own number, which tells the step
// that failed.
int outfileDialogProbe() {
    // Declared before the form so that it is destroyed after it.
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    // The first row carries -2 and the number of points that follow, here 4; the points close a
    // triangle by ending where they began.
    const store::Row figure[] = {{-2, 4}, {100, 100}, {600, 120}, {400, 450}, {100, 100}};
    for (int32_t k = 0; k < 5; ++k)
        store::drawingRows[static_cast<size_t>(7 + k)] = figure[k];
    // The rows were put straight into the store, so the count, the menu state and the window are
    // brought up to date before the menu is used.
    store::recountUsedRows();
    commands::refreshMenuState();
    form.showState();

    // File > Save as.
    if (!clickThroughMenus(form.menuBar(), {form.filemenuitem[7]})) return 4;
    QWidget* dialog = files::outfileformWindow();
    // Being visible is not enough for input from outside: the window must also be exposed on the X
    // server. The failure text goes to stderr, apart from the answer the test compares.
    if (!dialog || !pumpUntil([&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); })) {
        std::fprintf(stderr, "the save dialog did not come up (shown %d, last command %d, content %d)\n",
                     files::outfileform::form.visible, commands::lastCommand, store::drawingHasContent());
        return 7;
    }
    auto* name = dialog->findChild<QLineEdit*>("outnaambox");
    // The outcome is not checked, since the click further down puts the focus into the box in any
    // case.
    pumpUntil([&] { return name->hasFocus(); }, 5000);
    // A disabled main window is the sign that the dialog is modal.
    if (!form.isEnabled() && name->text() == "Untitled.qlo")
        std::printf("the dialog holds the window and proposes the name\n");
    else
        std::printf("main window enabled %d, name box '%s'\n", form.isEnabled(), qPrintable(name->text()));

    // The user types a name of his own and presses Enter once: OK follows the typed name.
    if (!userInputDone(clickThen(name, {"key", "ctrl+a", "type", "--delay", "20", "shop sign"}))) return 8;
    if (!userInputDone({"key", "Return"})) return 9;
    // The name was typed without an extension, so this path also checks that ".qlo" is added.
    const std::string saved = platform::driveRoot + "/Quillomark/Drawings/shop sign.qlo";
    pumpUntil([&] { return !dialog->isVisible() && form.isEnabled(); }, 10000);
    // The conditions are tested again rather than taken from the wait, so after a timeout the
    // values found are printed.
    if (!dialog->isVisible() && form.isEnabled() && platform::fileExists(saved) &&
        files::drawingFileName == "shop sign.qlo")
        std::printf("the drawing is saved under the typed name\n");
    else
        std::printf("dialog shown %d, main window enabled %d, file there %d, name '%s', box '%s'\n",
                    dialog->isVisible(), form.isEnabled(), platform::fileExists(saved),
                    files::drawingFileName.c_str(), qPrintable(name->text()));

    // The store still holds the figure that was saved. Without starting a new drawing, the check
    // on row 7 could pass although nothing had been loaded.
    store::newDrawing(0);
    files::loadMode = 1;
    files::getfile(saved);
    // Row 7 is the figure's first row, -2 and 4; both are exact as floats, so == is fit here.
    if (store::drawingRows[7].x == -2.0f && store::drawingRows[7].y == 4.0f && files::drawingFilePath == saved)
        std::printf("the saved drawing opens again\n");
    else
        std::printf("row 7 %g/%g, own path '%s'\n", store::drawingRows[7].x, store::drawingRows[7].y,
                    files::drawingFilePath.c_str());
    std::fflush(stdout);
    return 0;
}

// Takes every purpose through the typed and picked names in one run of the program, so that each
// round also shows that the one before left the windows and menus usable.
int outfileNamesProbe() {
    const ShippedProgramFolder folder;
    platform::headlessDialogs = false; // the question and the plot's closing message are real windows
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    usePlainPlotter();
    plot::panelSizeX = plot::panelSizeY = 40000;
    // The entry is filled in before it is selected; with "file" as the output, Plot leads on to
    // the file dialog.
    plot::setListEntry(plot::outport, 2, "file");
    plot::selectListEntry(plot::outport, 2);
    putRows(store::firstFigureRow, {{-2, 5}, {100, 100}, {400, 100}, {400, 300}, {100, 300}, {100, 100}});
    store::recountUsedRows();
    commands::refreshMenuState();
    form.showState();

    const std::string drawings = platform::driveRoot + "/Quillomark/Drawings";
    const std::string exported = platform::driveRoot + "/Quillomark/Exported";
    // The files picked from the lists: "?" and a leading dot are allowed in names here.
    for (const std::string ext : {"qlo", "dxf", "plt"}) {
        // Exports and plot files share a folder, so only their extensions keep "Größe 2" and
        // "Ärger é" apart there.
        const std::string& into = ext == "qlo" ? drawings : exported;
        fs::create_directories(into);
        // Seven files in all: three drawings, three exports and one plot file, as "Ärger é" is the
        // only picked name that is also plotted.
        for (const std::string stem : {"Ärger é", "Angebot?", ".entwurf"})
            if (ext != "plt" || stem == "Ärger é")
                std::ofstream(into + "/" + stem + "." + ext, std::ios::binary) << "the customer's file";
    }
    // Taken after the placeholders are written; taken earlier, an untouched placeholder would be
    // reported as a change.
    const auto drawingsBefore = filesIn(drawings), exportedBefore = filesIn(exported);
    const UserTakesFirstButton answers;

    struct Purpose {
        const char* name;
        const char* ext;
        QAction* menuItem;
    };
    const Purpose purposes[] = {{"save", "qlo", form.filemenuitem[7]},
                                {"export", "dxf", form.filemenuitem[8]},
                                {"plot", "plt", form.filemenuitem[9]}};
    QWidget* dialog = files::outfileformWindow();
    // The tests run from left to right: null pointer, then visibility, then the native window,
    // which may not exist before the first showing.
    const auto shown = [](QWidget* w) { return w && w->isVisible() && w->windowHandle()->isExposed(); };
    // Typed names, files picked from the list, and a typed name of blanks, which is no name.
    struct Name {
        const char* stem;
        bool picked, plotted;
    };
    const Name names[] = {{"Müller", false, true},   {"Größe 2", false, true}, {"Ärger é", true, true},
                          {"Angebot?", true, false}, {".entwurf", true, false}, {"   ", false, false}};
    for (const Purpose& purpose : purposes) {
        for (const auto& [stem, picked, plotted] : names) {
            const bool blanks = std::string(stem) == "   ";
            // One side is made a std::string because == between two const char pointers would
            // compare addresses, not text.
            if (purpose.ext == std::string("plt") && !plotted) continue;
            // The name on disk and the text typed differ only for blanks: three blanks are typed
            // without extension and "untiteld.qlo" is expected, while "Müller.qlo" is typed and
            // expected alike.
            const std::string name = std::string(blanks ? "untiteld" : stem) + "." + purpose.ext;
            const std::string typed = std::string(stem) + (blanks ? "" : std::string(".") + purpose.ext);
            const std::string path = (purpose.ext == std::string("qlo") ? drawings : exported) + "/" + name;
            // Emptied for each round so that the questions counted below belong to this file.
            startup::userMessageCalls.clear();
            if (!clickThroughMenus(form.menuBar(), {purpose.menuItem})) return 4;
            if (purpose.ext == std::string("plt")) {
                QWidget* plotDialog = plot::plotformWindow();
                if (!pumpUntil([&] { return shown(plotDialog); }, 10000)) return fail(5, "no plot dialog");
                if (!clickWidget(plotDialog->findChild<QPushButton*>("plotbutton"))) return fail(5, "no Plot button");
            }
            if (!pumpUntil([&] { return shown(dialog); }, 10000)) return fail(6, "the file dialog did not come up");
            // Needed only while another type is set. End goes to the last entry of the list, and
            // the wait on the extension confirms that this was DXF.
            if (purpose.ext == std::string("dxf") && files::outFileExt != "dxf") {
                auto* types = dialog->findChild<QComboBox*>("outformaat");
                if (!userInputDone(clickThen(types, {"sleep", "0.5", "key", "End", "sleep", "0.2", "key", "Return"})) ||
                    !pumpUntil([] { return files::outFileExt == "dxf"; }, 5000))
                    return fail(7, "the DXF type was not taken");
            }
            // The name typed, or the existing file picked from the list; Enter for OK.
            QStringList keys;
            if (picked) {
                auto* list = dialog->findChild<QListWidget*>("File1");
                const auto found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
                if (found.isEmpty()) return fail(8, "the existing file is not listed");
                // visualItemRect() is relative to the viewport, not to the list with its frame, so
                // the viewport does the mapping to the screen.
                keys = mouseTo(list->viewport()->mapToGlobal(list->visualItemRect(found[0]).center()))
                       << "click" << "1";
            } else {
                keys = clickThen(dialog->findChild<QLineEdit*>("outnaambox"),
                                 {"key", "ctrl+a", "type", "--delay", "30", QString::fromStdString(typed)});
            }
            userInputDone(keys);
            // No name leaves OK grey: the first Enter takes the user to it, the second presses it.
            if (blanks) userInputDone({"sleep", "0.3", "key", "Return"});
            userInputDone({"sleep", "0.3", "key", "Return"});
            // The dialog closes before the work is over. The next round clicks the menus again, so
            // the command must have ended, the menus be unlocked and any message be gone.
            const bool done = pumpUntil(
                [&] {
                    return !dialog->isVisible() && form.isEnabled() && commands::commandRunning == 0 &&
                           commands::menusLocked == 0 && !shown(startup::usermsgWindow());
                },
                30000);
            // Only the yes/no messages count; others, such as the plot's closing message, are
            // passed over.
            std::vector<std::string> questions;
            for (const auto& call : startup::userMessageCalls)
                if (call.mode == startup::messageYesNoSecondDefault) questions.push_back(platform::diskName(call.text));
            // A picked file must bring exactly one question, naming its full path; a typed name
            // must bring none.
            const std::vector<std::string> asked =
                picked ? std::vector<std::string>{path + "\r\n" + startup::languageText(209)} : std::vector<std::string>{};
            // Existence proves nothing for a picked file, which was there from the start, so its
            // bytes must have changed too. The exists() test comes first because at() throws for a
            // name that is not in the map.
            const bool written = fs::exists(path) && filesIn(fs::path(path).parent_path()).at(name) != "the customer's file";
            if (done && written && questions == asked)
                std::printf("%s: %s written%s\n", purpose.name, name.c_str(),
                            picked ? " after the question" : blanks ? " for a name of blanks" : "");
            else
                std::printf("%s: %s: done %d, written %d, %zu questions, path '%s'\n", purpose.name, name.c_str(), done,
                            written, questions.size(), platform::diskName(files::outFilePath).c_str());
        }
    }
    // These lists also reveal a stray file, for instance one written under a garbled name, which
    // the checks by path would miss.
    std::printf("Drawings: %s\n", changedFiles(drawings, drawingsBefore).c_str());
    std::printf("Exported: %s\n", changedFiles(exported, exportedBefore).c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

// The string must match the one given to runProbe() in the test above.
QM_CHILD_PROBE_REGISTER("outfiledialog", qmtest::outfileDialogProbe);
QM_CHILD_PROBE_REGISTER("outfilenames", qmtest::outfileNamesProbe);
