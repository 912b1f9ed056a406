// The import log window with the main window on a real X server (Xvfb started by the test, keys
// typed by xdotool): the main window's load makes it hidden; placed for an import, it stands
// beside the main window, shows each remark, and a key typed into it while the drawing-start
// search runs reaches that search, Esc bringing up its question.
#include "import/postscript/impcommentform.h"
#include "import/postscript/importfile.h"
#include "import/postscript/importlog.h"
#include "import/postscript/prescans.h"
#include "platform/formwindows.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/usermessage.h"
#include "startup/quillomarkform.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QWindow>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class ImportLogOnX : public qmtest::QmTest {};

TEST_F(ImportLogOnX, TheLogStandsBesideTheMainWindowAndEscTypedIntoItReachesTheSearch) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("importlog"),
              "loaded with the main window: hidden\n"
              "shown: left at the main window's right edge -4530 twips, top at the canvas, focused\n"
              "title EPS PostScript level 3 filter ; importing art.eps\n"
              "log: searching\n"
              "typed a: last key 97, active form 3\n"
              "typed Esc during the search: asked \"Go on with the import?\", search stopped -1\n");
}

} // namespace

namespace qmtest {

// In the child on the X display: the main window loaded and shown as the program does; the log
// window placed and shown as an import does; keys typed into it.
int importLogProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;
    QWidget* log = postscript::impcommentWindow();
    if (!log || !platform::formWindowLoaded(postscript::impcommentFormId)) {
        std::fprintf(stderr, "the main window's load did not make the import log window\n");
        return 4;
    }
    if (!log->isVisible()) std::printf("loaded with the main window: hidden\n");

    postscript::prepareImportLog("art.eps");
    postscript::showImportLog();
    postscript::focusImportLog();
    if (!pumpUntil([&] { return log->windowHandle()->isExposed() && log->isActiveWindow(); })) {
        std::fprintf(stderr, "the import log window did not come up with the focus\n");
        return 5;
    }
    const float tpp = commands::twipsPerPixel;
    const QPoint at = log->frameGeometry().topLeft();
    // The canvas's top within the main window, as the window records it.
    const float canvasTop = static_cast<float>(commands::tekeningPlace.top) * tpp;
    std::printf("shown: left at the main window's right edge %+g twips, top %s, %s\n",
                at.x() * tpp - (commands::mainWindowLeft + commands::mainWindowWidth),
                at.y() * tpp - commands::mainWindowTop == canvasTop ? "at the canvas" : "off the canvas",
                log->isActiveWindow() ? "focused" : "not focused");
    std::printf("title %s; %s\n", qPrintable(log->windowTitle()),
                qPrintable(log->findChild<QLabel*>("Label1")->text()));
    // A remark within a frame of the window's last paint shows with its next paint.
    postscript::appendImportComment("searching");
    QPlainTextEdit* box = log->findChild<QPlainTextEdit*>("Text1");
    pumpUntil([box] { return !box->toPlainText().trimmed().isEmpty(); }, 2000);
    std::printf("log: %s\n", qPrintable(box->toPlainText().trimmed()));

    commands::lastKeyCode = 0;
    if (!userInputDone({"key", "a"}) || !pumpUntil([] { return commands::lastKeyCode != 0; }, 5000)) {
        std::fprintf(stderr, "the key typed did not arrive\n");
        return 6;
    }
    std::printf("typed a: last key %d, active form %d\n", commands::lastKeyCode, commands::activeFormId);

    // A search long enough that the key arrives while it runs: it pumps the events every 51 lines.
    {
        std::ofstream out("long.eps", std::ios::binary);
        out << "%!PS-Adobe-3.0\n";
        for (int i = 0; i < 3000000; ++i)
            out << "%x\n";
    }
    postscript::ImportFile file;
    file.open("long.eps");
    commands::lastKeyCode = 0;
    startup::scriptedUserAnswers.push_back(startup::userClicks(2));
    QProcess typing;
    typing.start("xdotool", {"key", "Escape"});
    int64_t position = 1;
    std::string creator;
    postscript::findDrawingStart(file, postscript::drawingSearchImport, position, creator);
    typing.waitForFinished(10000);
    std::printf("typed Esc during the search: asked \"%s\", search stopped %lld\n",
                startup::userMessageCalls.empty() ? "nothing" : startup::userMessageCalls[0].text.c_str(),
                static_cast<long long>(position));
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("importlog", qmtest::importLogProbe);
