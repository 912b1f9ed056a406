// Dialogs and the main window on a real X server (Xvfb started by the test), once without a
// window manager and once under openbox: the table editor, which holds the main window, belongs
// to it (WM_TRANSIENT_FOR); a click on the main window leaves the editor on top where it was, and
// a click on its Cancel closes it; after the table editor's Cancel and after the text dialog's OK
// a one-key command (P, the wire frame) works at once, without a click into the main window; Esc
// closes the dialogs of Open and add and Import and add. Under openbox beside another program's
// window (xterm): an import that ends, and a note that goes by itself, while the user is in that
// program leave it the keyboard; the closing messages of a DXF and a PostScript import that end
// there show without taking the keyboard or raising the program, which asks for attention, and
// take the keyboard when the user clicks the program.
// Before Qt's headers, whose "slots" the segment buffer's member would meet.
#include "store/segmentbuffer.h"

#include "commands/commandrunner.h"
#include "files/filehaalform.h"
#include "import/cad/importformwindow.h"
#include "import/cad/importprobes.h"
#include "import/postscript/impcommentform.h"
#include "platform/files.h"
#include "render/bitmapoverlay.h"
#include "platform/canvaswidget.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "shared/mainwindowstate.h"
#include "shared/labelform.h"
#include "shared/usermessage.h"
#include "shared/usermsgform.h"
#include "shared/view.h"
#include "startup/quillomarkform.h"
#include "store/textlines.h"
#include "support/signrecord.h"
#include "support/childprobe.h"
#include "support/fontconfiguration.h"
#include "support/picturefiles.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "text/fontviewform.h"
#include "text/fontviewformwindow.h"
#include "text/multilineform.h"
#include "text/multilineformwindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class DialogOwnersOnX : public qmtest::QmTest {
  protected:
    // What the probe answers when every step went as a user expects.
    static constexpr const char* everyStepRight =
        "the table editor belongs to the main window\n"
        "after a click on the main window and one in the editor: the editor on top, where it was\n"
        "Cancel: the editor closed, P works without a click\n"
        "OK: the text dialog closed, P works without a click\n"
        "Open and add: Esc skips the placement, Esc closes the dialog\n"
        "Import and add: Esc skips the placement, Esc closes the dialog\n";
};

TEST_F(DialogOwnersOnX, WithoutAWindowManager) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("dialogowners");
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    EXPECT_EQ(answer, everyStepRight);
}

TEST_F(DialogOwnersOnX, UnderOpenbox) {
    qmtest::VirtualDisplay screen;
    qmtest::Openbox openbox;
    if (const auto skip = qmtest::startScreenUnderOpenbox(screen, openbox, dir)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("dialogowners");
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    EXPECT_EQ(answer, everyStepRight);
}

// The user starts an import and turns to mail while it runs; a note that goes by itself comes and
// goes while the user is still there. The program's windows do not take the keyboard back.
TEST_F(DialogOwnersOnX, AnotherProgramKeepsTheKeyboardWhenAnImportEndsOrANoteGoes) {
    if (QStandardPaths::findExecutable("xterm").isEmpty()) GTEST_SKIP() << "xterm is not installed";
    qmtest::VirtualDisplay screen;
    qmtest::Openbox openbox;
    if (const auto skip = qmtest::startScreenUnderOpenbox(screen, openbox, dir)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("keyboardelsewhere");
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    EXPECT_EQ(answer, "the user went to the other program while the import ran\n"
                      "the import ended: the other program keeps the keyboard\n"
                      "a note went by itself: the other program keeps the keyboard\n");
}

// The user starts an import, turns to a terminal while it runs, and comes back by a click on the
// program once the import has ended; for a DXF file and a PostScript file.
TEST_F(DialogOwnersOnX, AClosingMessageWaitsForTheUserWithoutTakingTheKeyboardFromAnotherProgram) {
    if (QStandardPaths::findExecutable("xterm").isEmpty()) GTEST_SKIP() << "xterm is not installed";
    qmtest::VirtualDisplay screen;
    qmtest::Openbox openbox;
    if (const auto skip = qmtest::startScreenUnderOpenbox(screen, openbox, dir)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("messageselsewhere");
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    const auto eachImport = [](const std::string& import) {
        return import +
               ": the message shows, the terminal keeps the keyboard and the main window stays below it, the "
               "program asks for attention\n" +
               import +
               ": a click on the drawing gives the message the keyboard and is not read, Enter answers it, and the "
               "program no longer asks for attention\n";
    };
    EXPECT_EQ(answer, eachImport("DXF import") + eachImport("PostScript import"));
}

// While a message waits for the user in the other program, another comes (a timer's, say): the
// user comes back and answers the later message and then the first, each by a click on its button.
TEST_F(DialogOwnersOnX, AMessageThatComesWhileAnotherWaitsForTheUserCanBeAnswered) {
    if (QStandardPaths::findExecutable("xterm").isEmpty()) GTEST_SKIP() << "xterm is not installed";
    qmtest::VirtualDisplay screen;
    qmtest::Openbox openbox;
    if (const auto skip = qmtest::startScreenUnderOpenbox(screen, openbox, dir)) GTEST_SKIP() << *skip;
    const std::string answer = screen.runProbe("messageovermessage");
    if (qmtest::probeSkipped(answer)) GTEST_SKIP() << answer;
    EXPECT_EQ(answer, "both messages show while the user is in the other program\n"
                      "a click on the later message's button answers it\n"
                      "a click on the first message's button answers it\n");
}

} // namespace

namespace qmtest {

namespace {


// The window WM_TRANSIENT_FOR of the window names, as xprop reads it (0 when it names none).
unsigned long transientFor(WId window) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window), "WM_TRANSIENT_FOR"});
    if (!xprop.waitForFinished(10000)) return 0;
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    const qsizetype at = out.indexOf("# ");
    return at < 0 ? 0 : out.mid(at + 2).trimmed().toULong(nullptr, 16);
}

// Moves the mouse off the main window and presses P (the wire frame's key) with no click before
// it: true when the view mode changed. Where the keyboard goes depends on nothing but the focus.
bool keyPWorks(const QWidget& mainWindow) {
    const QRect screen = mainWindow.screen()->geometry();
    const QPoint away(screen.right() - 2, screen.bottom() - 2);
    if (mainWindow.frameGeometry().contains(away)) return false;
    const int16_t before = render::viewMode;
    userDoesUntil(mouseTo(away) + QStringList{"sleep", "0.3", "key", "p"},
                  [&] { return render::viewMode != before && commands::commandRunning == 0; });
    return render::viewMode != before;
}

} // namespace

int dialogOwnersProbe() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const ShippedProgramFolder folder;
    const TestFontConfiguration fonts(folder.path() + "/fontconfiguration");
    QM_PROBE_NEED_FACES(fonts, TestFace::dejaVuSans);
    const text::TextLineRecord sign = signRecord("Open", 100, 100, 40);
    const std::vector<store::Row> rows = {{-20, 5},           {sign.x1, sign.y2}, {sign.x2, sign.y2},
                                          {sign.x2, sign.y1}, {sign.x1, sign.y1}, {1, 1}};
    commands::QuillomarkForm form;
    if (const int failed = userOpensDrawingOnStandardPlate(form, "sign.qlo", rows, {sign})) return failed;
    const auto idle = [] { return commands::commandRunning == 0; };

    // Text > Edit all text lines: the table editor holds the main window.
    QAction *editAll = nullptr, *settings = nullptr, *selectAll = nullptr;
    if (!findMenuItems({{editAll, form.tekstmenuitem, "Edit all text lines"},
                        {settings, form.tekstmenuitem, "Text settings"},
                        {selectAll, form.figuurmenuItem, "Select all"}}))
        return 5;
    if (!runFromMenu(form, {editAll}, 131)) return 6;
    QWidget* editor = text::multilineformWindow();
    if (editor == nullptr || !pumpUntil([&] { return editor->isVisible() && editor->isActiveWindow(); })) {
        std::printf("the editor did not show\n");
        return 7;
    }
    const unsigned long owner = transientFor(editor->winId());
    if (owner == form.winId())
        std::printf("the table editor belongs to the main window\n");
    else
        std::printf("the table editor belongs to window %#lx, not to the main window %#lx\n", owner,
                    static_cast<unsigned long>(form.winId()));

    // A click on the main window where the editor does not cover it, then one on the editor's
    // first row: the editor stays where it was, above the main window.
    const QRect placed = editor->frameGeometry();
    QPoint onMain;
    for (const QPoint corner : {QPoint(10, 10), QPoint(780, 10), QPoint(10, 540), QPoint(780, 540)})
        if (!placed.contains(form.tekening->mapToGlobal(corner))) onMain = form.tekening->mapToGlobal(corner);
    auto* list = editor->findChild<QListWidget*>("Lijst");
    auto* cancel = editor->findChild<QPushButton*>("anuleerbutton");
    if (onMain.isNull() || list == nullptr || list->count() < 1 || cancel == nullptr) {
        std::printf("no free place on the main window, or the editor lacks its controls\n");
        return 8;
    }
    userInputDone(mouseTo(onMain) + QStringList{"click", "1", "sleep", "0.5"});
    const QPoint firstRow = list->viewport()->mapToGlobal(list->visualItemRect(list->item(0)).center());
    userInputDone(mouseTo(firstRow) + QStringList{"click", "1", "sleep", "0.5"});
    pumpUntil([] { return false; }, 300);
    const QRect after = editor->frameGeometry();
    // Cancel closes the editor only when the click reaches it: when the editor is on top.
    userDoesUntil(clickThen(cancel, {}), [&] { return !editor->isVisible() && idle(); });
    if (after == placed && !editor->isVisible())
        std::printf(
            "after a click on the main window and one in the editor: the editor on top, where it was\n");
    else
        std::printf("the editor went from %d,%d to %d,%d; closed by its Cancel: %d\n", placed.x(), placed.y(),
                    after.x(), after.y(), !editor->isVisible());
    if (!editor->isVisible() && keyPWorks(form))
        std::printf("Cancel: the editor closed, P works without a click\n");
    else
        std::printf("Cancel: shown %d, P did nothing (active window %s)\n", editor->isVisible(),
                    QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->windowTitle())
                                                 : "none");

    // Edit > Select all, Text > Text settings, OK.
    if (!runFromMenu(form, {selectAll}, 111)) return 9;
    if (!clickThroughMenus(form.menuBar(), {settings})) return 10;
    QWidget* dialog = text::fontviewformWindow();
    if (dialog == nullptr || !pumpUntil([&] { return dialog->isVisible() && dialog->isActiveWindow(); })) {
        std::printf("the text dialog did not show\n");
        return 11;
    }
    auto* ok = dialog->findChild<QPushButton*>("okbutton");
    if (ok == nullptr) return 12;
    userDoesUntil(clickThen(ok, {}), [&] { return !text::fontviewform::form.visible && idle(); });
    if (!dialog->isVisible() && keyPWorks(form))
        std::printf("OK: the text dialog closed, P works without a click\n");
    else
        std::printf("OK: shown %d, P did nothing (active window %s)\n", dialog->isVisible(),
                    QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->windowTitle())
                                                 : "none");

    // File > Open and add, File > Import and add: Esc skips the placement, Esc in the dialog
    // closes it.
    struct AddRoute {
        const char* item;
        QWidget* dialog;
    };
    for (const AddRoute& route : {AddRoute{"Open and add", files::filehaalformWindow()},
                                  AddRoute{"Import and add", cad::importformWindow()}}) {
        QAction* item = menuItemCaptioned(form.filemenuitem, route.item);
        QWidget* add = route.dialog;
        QMenuBar* bar = form.menuBar();
        QAction* fileTitle = bar->actions().value(0);
        QMenu* fileMenu = fileTitle == nullptr ? nullptr : fileTitle->menu();
        if (item == nullptr || add == nullptr || fileMenu == nullptr) return 13;
        // The placement is a loop of the command the item starts: the click on the item and the
        // Esc that ends the placement are one run of xdotool.
        if (!userDoesUntil(
                mouseTo(bar->mapToGlobal(bar->actionGeometry(fileTitle).center())) +
                    QStringList{"click", "1"},
                [&] { return fileMenu->isVisible() && !fileMenu->actionGeometry(item).isEmpty(); }))
            return 13;
        userDoesUntil(mouseTo(fileMenu->mapToGlobal(fileMenu->actionGeometry(item).center())) +
                          QStringList{"click", "1", "sleep", "0.5", "key", "Escape"},
                      [&] { return add->isVisible() && add->isActiveWindow(); });
        const bool shown = add->isVisible();
        userDoesUntil({"sleep", "0.3", "key", "Escape"}, [&] { return !add->isVisible() && idle(); });
        if (shown && !add->isVisible())
            std::printf("%s: Esc skips the placement, Esc closes the dialog\n", route.item);
        else
            std::printf("%s: dialog shown %d, still shown after Esc %d (active window %s)\n", route.item,
                        shown, add->isVisible(),
                        QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->windowTitle())
                                                     : "none");
        if (add->isVisible()) return 14;
    }
    std::fflush(stdout);
    return 0;
}

namespace {

// What xdotool writes for the arguments, without the line end.
QString xdotool(const QStringList& args) {
    QProcess run;
    run.start("xdotool", args);
    if (!run.waitForFinished(30000)) run.kill();
    return QString::fromLatin1(run.readAllStandardOutput()).trimmed();
}

// Openbox handles what it is asked in order: once it has taken a new number of desktops asked
// for now, it has handled every request the program made before (such as to activate a window).
bool windowManagerCaughtUp() {
    const QString desktops = xdotool({"get_num_desktops"});
    const QString more = QString::number(desktops.toInt() + 1);
    xdotool({"set_num_desktops", more});
    const bool caughtUp = pumpUntil([&] { return xdotool({"get_num_desktops"}) == more; }, 30000);
    xdotool({"set_num_desktops", desktops});
    return caughtUp && pumpUntil([&] { return xdotool({"get_num_desktops"}) == desktops; }, 30000);
}

// The user turns to the other program's window: once the window manager has made it the active
// one, the program has noticed that none of its windows has the keyboard.
bool userTurnsTo(const QString& otherWindow) {
    xdotool({"windowactivate", "--sync", otherWindow});
    return pumpUntil([] { return QGuiApplication::focusWindow() == nullptr; }, 30000);
}

bool hasKeyboard(const QString& otherWindow) {
    return windowManagerCaughtUp() && xdotool({"getwindowfocus"}) == otherWindow &&
           xdotool({"getactivewindow"}) == otherWindow;
}

// Does the job when the window shows, until the job says it is done.
class OnShow : public QObject {
  public:
    OnShow(QWidget* window, std::function<bool()> job) : job_(std::move(job)) {
        if (window != nullptr) window->installEventFilter(this);
    }
    bool done = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !done) done = job_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<bool()> job_;
};

// Starts a terminal titled so beside the main window: its window, empty when it did not show.
QString startTerminal(QProcess& terminal, const QString& title) {
    terminal.start("xterm", {"-title", title, "-geometry", "40x8+600+500"});
    if (!terminal.waitForStarted(10000)) return {};
    return xdotool({"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
}

// File > Import, the row, the file, OK; the user turns to the other program as soon as the import
// shows its progress (the Info window, or the PostScript import's log; the dialog's preview shows
// the Info window too, before OK), and then whenAway runs. True once the import has ended; turned
// tells whether the user got to the other program.
bool importWhileAway(commands::QuillomarkForm& form, int16_t row, const std::string& name, const QString& otherWindow,
                     bool& turned, const std::function<void()>& whenAway = {}) {
    turned = false;
    QAction* item = itemCaptioned(form.filemenuitem, "Import");
    QWidget* dialog = cad::importformWindow();
    if (item == nullptr || dialog == nullptr) return false;
    if (!clickThroughMenus(form.menuBar(), {item}) || !chooseInImportDialog(row, {}, name) ||
        !pumpUntil([&] { return dialog->windowHandle()->isExposed() && dialog->isActiveWindow(); }))
        return false;
    const auto turnAway = [&] {
        if (dialog->isVisible()) return false;
        turned = userTurnsTo(otherWindow);
        if (whenAway) whenAway();
        return true;
    };
    const OnShow onInfo(startup::labelWindow(), turnAway), onLog(postscript::impcommentWindow(), turnAway);
    commands::lastCommand = 0;
    return userDoesUntil(clickThen(dialog->findChild<QPushButton*>("OKbutton"), {}),
                         [] { return commands::lastCommand == 1002 && commands::commandRunning == 0; });
}

} // namespace

// In the child on the X display under openbox: the main window and another program's window. The
// user chooses a picture in the import dialog, clicks OK and, while the Info window shows the
// import's progress, turns to the other program; then a note that goes by itself shows.
int keyboardElsewhereProbe() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const ShippedProgramFolder folder;
    if (!writeTestPicture(platform::programFolder + "/sign.bmp", 40, 20, "BMP")) return 3;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 4;
    QProcess otherProgram;
    const QString otherWindow = startTerminal(otherProgram, "mail");
    if (otherWindow.isEmpty()) return 5;

    // File > Import, the picture, OK, while the user turns away.
    bool turned = false;
    const bool imported = importWhileAway(form, 10, "sign.bmp", otherWindow, turned) &&
                          !startup::labelWindow()->isVisible() && !render::bitmapPath.empty();
    if (turned)
        std::printf("the user went to the other program while the import ran\n");
    else
        std::printf("the user did not get to the other program\n");
    if (imported && hasKeyboard(otherWindow))
        std::printf("the import ended: the other program keeps the keyboard\n");
    else
        std::printf("imported %d; the keyboard is with %s, the active window %s, not %s\n", imported,
                    qPrintable(xdotool({"getwindowfocus"})), qPrintable(xdotool({"getactivewindow"})),
                    qPrintable(otherWindow));

    // A note that goes by itself, as long jobs end with, while the user is still in the other program.
    if (!userTurnsTo(otherWindow)) return 8;
    std::string none1, none2;
    startup::showUserMessage("3 figures are open", startup::messageTimedNote, "", none1, none2, 0);
    if (hasKeyboard(otherWindow))
        std::printf("a note went by itself: the other program keeps the keyboard\n");
    else
        std::printf("after the note the keyboard is with %s, the active window %s, not %s\n",
                    qPrintable(xdotool({"getwindowfocus"})), qPrintable(xdotool({"getactivewindow"})),
                    qPrintable(otherWindow));
    otherProgram.terminate();
    otherProgram.waitForFinished(5000);
    return 0;
}

namespace {

// The program's windows and the other program's, bottom to top, as the window manager stacks them.
std::vector<unsigned long> stackingOrder() {
    QProcess xprop;
    xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    if (!xprop.waitForFinished(10000)) return {};
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    std::vector<unsigned long> order;
    const qsizetype at = out.indexOf("# ");
    for (const QString& id : out.mid(at < 0 ? out.size() : at + 2).split(',', Qt::SkipEmptyParts))
        order.push_back(id.trimmed().toULong(nullptr, 16));
    return order;
}

// Whether the other program's window lies above each of the windows.
bool above(unsigned long other, const std::vector<unsigned long>& below) {
    const std::vector<unsigned long> order = stackingOrder();
    const auto at = [&](unsigned long w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    for (unsigned long w : below)
        if (at(w) >= at(other)) return false;
    return at(other) < static_cast<long>(order.size());
}

// Whether the window asks for the user's attention: the urgency hint or the window manager's
// demands-attention state.
bool asksForAttention(WId window) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window), "_NET_WM_STATE", "WM_HINTS"});
    if (!xprop.waitForFinished(10000)) return false;
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    return out.contains("_NET_WM_STATE_DEMANDS_ATTENTION") || out.contains("urgency", Qt::CaseInsensitive);
}

// The window's place on the screen, as xdotool reads it.
QRect placeOf(const QString& window) {
    QMap<QString, int> values;
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split('\n'))
        if (const QStringList pair = line.split('='); pair.size() == 2) values[pair[0]] = pair[1].toInt();
    return QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
}

// A message the program waits on while it shows: a message box, or the message dialog unless it
// is a note that goes by itself.
QWidget* waitingMessage() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle() != nullptr && w->windowHandle()->isExposed() &&
            (qobject_cast<QMessageBox*>(w) != nullptr ||
             (w == startup::usermsgWindow() && startup::dialogMode != startup::messageTimedNote)))
            return w;
    return nullptr;
}

// Answers each message the program waits on. While the user is in the other program, it looks
// at what the user sees of the first one, clicks the program where the message does not lie and
// answers the message with Enter; others it answers with their first button.
class MessageWatch : public QObject {
  public:
    MessageWatch(commands::QuillomarkForm& mainWindow, QString otherWindow)
        : mainWindow_(mainWindow), otherWindow_(std::move(otherWindow)) {
        timer_.callOnTimeout(this, [this] { look(); });
        timer_.start(50);
    }
    // Set by the probe when the user has turned to the other program, for the import named.
    void userWentAway(const char* import) {
        import_ = import;
        away_ = true;
    }

  private:
    void look() {
        if (busy_) return;
        QWidget* message = waitingMessage();
        if (message == nullptr) return;
        busy_ = true;
        if (away_) {
            away_ = false;
            userComesBack(message);
        }
        if (message->isVisible()) answer(message);
        busy_ = false;
    }

    void userComesBack(QWidget* message) {
        const unsigned long other = otherWindow_.toULong();
        const bool keyboardStays = windowManagerCaughtUp() && xdotool({"getwindowfocus"}) == otherWindow_ &&
                                   xdotool({"getactivewindow"}) == otherWindow_;
        const bool stays = above(other, {static_cast<unsigned long>(mainWindow_.winId())});
        const bool attention = asksForAttention(mainWindow_.winId());
        if (keyboardStays && stays && attention)
            std::printf("%s: the message shows, the terminal keeps the keyboard and the main window stays below "
                        "it, the program asks for attention\n",
                        import_);
        else
            std::printf("%s: keyboard with %s (active %s, the terminal %s), the main window below it %d, "
                        "attention %d\n",
                        import_, qPrintable(xdotool({"getwindowfocus"})), qPrintable(xdotool({"getactivewindow"})),
                        qPrintable(otherWindow_), stays, attention);

        // A click on the drawing where neither the message nor the terminal lies: the program
        // reads no input from it while the message waits.
        const QRect terminal = placeOf(otherWindow_), shown = message->frameGeometry();
        QPoint free;
        for (const QPoint corner : {QPoint(20, 20), QPoint(20, 300), QPoint(300, 20), QPoint(20, 520)}) {
            const QPoint p = mainWindow_.tekening->mapToGlobal(corner);
            if (free.isNull() && !terminal.contains(p) && !shown.contains(p)) free = p;
        }
        int clicksRead = 0;
        const auto reader = platform::inputReceiver;
        platform::inputReceiver = [&](const platform::InputEvent& e) {
            clicksRead += e.kind == platform::InputEvent::mouseDown ? 1 : 0;
            if (reader) reader(e);
        };
        userInputDone(mouseTo(free) + QStringList{"click", "1"});
        const bool taken = pumpUntil([&] { return message->isActiveWindow(); }, 10000) && windowManagerCaughtUp() &&
                           xdotool({"getactivewindow"}) == QString::number(message->winId());
        platform::inputReceiver = reader;
        // The message dialog closes once the program's wait for the answer, below this look, ends.
        const auto answered = [&] {
            return !message->isVisible() || (message == startup::usermsgWindow() && startup::dialogResult != 0);
        };
        userDoesUntil({"key", "Return"}, answered);
        const bool calm = windowManagerCaughtUp() && !asksForAttention(mainWindow_.winId());
        if (taken && clicksRead == 0 && answered() && calm)
            std::printf("%s: a click on the drawing gives the message the keyboard and is not read, Enter answers "
                        "it, and the program no longer asks for attention\n",
                        import_);
        else
            std::printf("%s: after the click the message has the keyboard %d, the active window %s, clicks read %d; "
                        "answered %d, still asking for attention %d\n",
                        import_, taken, qPrintable(xdotool({"getactivewindow"})), clicksRead, answered(), !calm);
    }

    static void answer(QWidget* message) {
        QPushButton* first = nullptr;
        if (auto* box = qobject_cast<QMessageBox*>(message))
            first = qobject_cast<QPushButton*>(box->buttons().value(0));
        else
            first = message->findChild<QPushButton*>("continue");
        if (first != nullptr) first->click();
    }

    commands::QuillomarkForm& mainWindow_;
    QString otherWindow_;
    QTimer timer_;
    const char* import_ = "";
    bool away_ = false, busy_ = false;
};

} // namespace

// In the child on the X display under openbox: the main window and a terminal. A DXF import, then a
// PostScript import, each left for the terminal while it runs.
int messagesElsewhereProbe() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const ShippedProgramFolder folder;
    platform::headlessDialogs = false; // the messages are real windows
    if (!QFile::copy(QString(QM_FIXTURE_DIR) + "/dxf/ezdxf-r2000.dxf",
                     QString::fromStdString(platform::programFolder + "/shop.dxf")))
        return 3;
    {
        std::ofstream eps(platform::programFolder + "/sign.eps", std::ios::binary);
        eps << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndSetup\n"
               "10 10 m\n90 10 l\n90 90 l\n10 90 l\n"
            << std::string(100, '%') << "\n";
    }
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 4;
    QProcess terminal;
    const QString otherWindow = startTerminal(terminal, "terminal");
    if (otherWindow.isEmpty()) return 5;
    MessageWatch watch(form, otherWindow);
    const struct {
        int16_t row;
        const char* file;
        const char* import;
    } imports[] = {{6, "shop.dxf", "DXF import"}, {1, "sign.eps", "PostScript import"}};
    for (const auto& i : imports) {
        bool turned = false;
        if (!importWhileAway(form, i.row, i.file, otherWindow, turned, [&] { watch.userWentAway(i.import); }))
            return 6;
        if (!turned) std::printf("%s: the user did not get to the other program\n", i.import);
    }
    terminal.terminate();
    terminal.waitForFinished(5000);
    return 0;
}

// In the child on the X display under openbox: the main window and a terminal the user has turned
// to. A message comes, and while it waits another.
int messageOverMessageProbe() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const ShippedProgramFolder folder;
    platform::headlessDialogs = false; // the messages are real windows
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 4;
    QProcess terminal;
    const QString otherWindow = startTerminal(terminal, "terminal");
    if (otherWindow.isEmpty() || !userTurnsTo(otherWindow)) return 5;
    const auto shown = [](const QString& text) -> QMessageBox* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible() &&
                                                           box->text() == text && box->windowHandle() != nullptr &&
                                                           box->windowHandle()->isExposed())
                return box;
        return nullptr;
    };
    // The user clicks the box's button; true when that answers it. A box left open is closed, so
    // that the probe ends.
    const auto answerByClick = [](QMessageBox* box) {
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        userInputDone(mouseTo(ok->mapToGlobal(ok->rect().center())) + QStringList{"click", "1"});
        const bool answered = pumpUntil([box] { return !box->isVisible(); }, 5000);
        if (box->isVisible()) box->done(QMessageBox::Ok);
        return answered;
    };
    bool firstShown = false, laterShown = false, bothShown = false, laterAnswered = false, firstAnswered = false;
    // Messages still open after a minute are closed, so that the probe ends whatever happened.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.callOnTimeout([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) box->done(QMessageBox::Ok);
    });
    giveUp.start(60000);
    QTimer::singleShot(0, [&] {
        QMessageBox* first = nullptr;
        if (!(firstShown = pumpUntil([&] { return (first = shown("first")) != nullptr; }))) return;
        QTimer::singleShot(0, [&] {
            QMessageBox* later = nullptr;
            if (!(laterShown = pumpUntil([&] { return (later = shown("later")) != nullptr; }))) return;
            bothShown = first->isVisible() && hasKeyboard(otherWindow);
            laterAnswered = answerByClick(later);
        });
        platform::messageBox("later", "Quillomark", platform::buttonsOk, 0);
        firstAnswered = answerByClick(first);
    });
    platform::messageBox("first", "Quillomark", platform::buttonsOk, 0);
    if (bothShown)
        std::printf("both messages show while the user is in the other program\n");
    else
        std::printf("the messages did not both show with the keyboard in the other program (first %d, later %d)\n",
                    firstShown, laterShown);
    std::printf(laterAnswered ? "a click on the later message's button answers it\n"
                              : "a click on the later message's button does not answer it\n");
    std::printf(firstAnswered ? "a click on the first message's button answers it\n"
                              : "a click on the first message's button does not answer it\n");
    terminal.terminate();
    terminal.waitForFinished(5000);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("dialogowners", qmtest::dialogOwnersProbe);
QM_CHILD_PROBE_REGISTER("keyboardelsewhere", qmtest::keyboardElsewhereProbe);
QM_CHILD_PROBE_REGISTER("messageselsewhere", qmtest::messagesElsewhereProbe);
QM_CHILD_PROBE_REGISTER("messageovermessage", qmtest::messageOverMessageProbe);
