// Importing an EPS file as a user does it on a real X server (Xvfb started by the test): File >
// Import with the EPS row and logo.eps (Tk's logo, its drawing drawn eighty times over so that
// the import lasts long enough to be interrupted), Enter on the question about unpainted paths,
// Esc typed into the import log while the import runs and "Continue" on the question it brings,
// and the logo comes in as a new drawing, drawn on the canvas, with the log beside it. Mouse and
// keys by xdotool; the row and file are chosen through the import dialog's handlers.
// Before any Qt header, whose "slots" keyword would clash with the segment buffer's member.
#include "store/segmentbuffer.h"

#include "commands/commandrunner.h"
#include "import/cad/importform.h"
#include "import/cad/importformwindow.h"
#include "import/cad/importprobes.h"
#include "import/postscript/impcommentform.h"
#include "import/postscript/importlog.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "shared/drawingname.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "startup/quillomarkform.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "support/windowspaths.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string tkLogo = "/usr/share/tcltk/tk8.6/images/logo.eps";

class PostScriptImportOnX : public qmtest::QmTest {};

TEST_F(PostScriptImportOnX, TheUserImportsALogoAndGoesOnAfterEsc) {
    if (!std::filesystem::exists(tkLogo)) GTEST_SKIP() << "libtk8.6 is not installed: " << tkLogo << " is missing";
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("importeps"), "asked about unpainted paths, answered with Enter\n"
                                            "Esc in the log asked whether to go on, and the import went on\n"
                                            "the logo is a new drawing named logo.qlo, drawn on the canvas\n"
                                            "the log stands beside the main window\n");
}

} // namespace

namespace qmtest {

namespace {

// Tk's logo with the lines between its set-up and its trailer repeated.
bool writeRepeatedLogo(const std::string& path, int times) {
    std::ifstream in(tkLogo, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string bytes = whole.str();
    const size_t setup = bytes.find("%%EndSetup\n"), trailer = bytes.find("%%Trailer");
    if (setup == std::string::npos || trailer == std::string::npos) return false;
    const size_t from = setup + 11;
    std::string out = bytes.substr(0, from);
    for (int i = 0; i < times; ++i)
        out += bytes.substr(from, trailer - from);
    out += bytes.substr(trailer);
    std::ofstream o(path, std::ios::binary);
    o << out;
    return static_cast<bool>(o);
}

int countAsked(const std::string& text) {
    int n = 0;
    for (const startup::UserMessageCall& c : startup::userMessageCalls)
        n += c.caption == "Import PostScript" && c.text == text ? 1 : 0;
    return n;
}

} // namespace

int importEpsProbe() {
    const ShippedProgramFolder folder;
    // Enough copies for the import to read on for many frames past the thousandth row, where Esc
    // comes (it writes some ten thousand rows a frame on a quiet machine: with fewer copies the
    // whole drawing could be read between two of its event pumps, and Esc then came after the
    // reading, where it asks nothing), and few enough to stay within the drawing's rows and to
    // end soon on a machine under load.
    constexpr int copies = 80;
    if (!writeRepeatedLogo(platform::programFolder + "/logo.eps", copies)) return 3;

    const WindowsPathWatch paths; // no path shown the Windows way
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 4;
    QAction* import = itemCaptioned(form.filemenuitem, "Import");
    QWidget* dialog = cad::importformWindow();
    if (!import || !dialog) return 5;
    auto* ok = dialog->findChild<QPushButton*>("OKbutton");

    // Enter in the question about unpainted paths, the first button ("Continue") in the one Esc
    // brings (whichever comes first: both take the first button), and the log kept open at the
    // end.
    startup::scriptedUserAnswers.push_back(startup::userTypes("\r"));
    startup::scriptedUserAnswers.push_back(startup::userClicks(1));
    startup::scriptedUserAnswers.push_back(startup::userClicks(2));
    if (!clickThroughMenus(form.menuBar(), {import})) return 6;
    if (!chooseInImportDialog(1, {}, "logo.eps")) return 7;
    commands::lastCommand = 0;
    const auto importEnded = [] { return commands::lastCommand == 1002 && commands::commandRunning == 0; };
    // Esc is typed once the import has written its first thousand rows: the timer fires in the
    // import's own event pumps, and the import waits while xdotool types and the key comes back
    // through the window system, so the key has reached the program before the import reads on,
    // however fast the import (it pumps once a frame: its last lines may all fall in one) or slow
    // the machine.
    bool escTyped = false;
    QTimer escWhileImporting;
    QObject::connect(&escWhileImporting, &QTimer::timeout, [&] {
        if (escTyped || commands::commandRunning == 0 || store::curRow < 1000) return;
        escTyped = true;
        QProcess::execute("xdotool", {"key", "Escape"});
        QElapsedTimer waited;
        waited.start();
        while (commands::lastKeyCode != 27 && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    });
    escWhileImporting.start(10);
    if (!userDoesUntil(clickThen(ok, {}), importEnded)) {
        std::fprintf(stderr, "last command %d, running %d\n", commands::lastCommand, commands::commandRunning);
        return 8;
    }

    const std::string unpainted = startup::languageText(770), goOn = startup::languageText(38);
    if (countAsked(unpainted) == 1 && countAsked(startup::languageText(759)) == 0)
        std::printf("asked about unpainted paths, answered with Enter\n");
    else
        std::printf("asked %d times about unpainted paths, %d about filled ones\n", countAsked(unpainted),
                    countAsked(startup::languageText(759)));

    int polylines = 0, curves = 0;
    for (int32_t row = 7; row < store::MAXPOINTER;) {
        const store::Row r = store::drawingRows[static_cast<size_t>(row)];
        if (!(r.x < 0)) {
            ++row;
            continue;
        }
        polylines += r.x == -2.0f ? 1 : 0;
        curves += r.x == -3.0f ? 1 : 0;
        row += static_cast<int32_t>(r.y) + 1;
    }
    // Each copy of the logo gives 138 curves; the import went on to the last copy.
    if (countAsked(goOn) == 1 && curves == copies * 138)
        std::printf("Esc in the log asked whether to go on, and the import went on\n");
    else
        std::printf("asked to go on %d times, %d curves, %d polylines\n", countAsked(goOn), curves, polylines);

    int inked = 0;
    for (int32_t y = 0; y < platform::tekening.height(); y += 2)
        for (int32_t x = 0; x < platform::tekening.width(); x += 2)
            inked += (platform::tekening.getPixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    if (files::drawingFileName == "logo.qlo" && inked > 200)
        std::printf("the logo is a new drawing named logo.qlo, drawn on the canvas\n");
    else
        std::printf("named %s, %d inked pixels\n", files::drawingFileName.c_str(), inked);

    const QWidget* log = postscript::impcommentWindow();
    const bool beside = log && log->isVisible() && log->frameGeometry().left() > form.frameGeometry().center().x();
    if (beside)
        std::printf("the log stands beside the main window\n");
    else
        std::printf("log made %d, shown %d\n", log != nullptr, log && log->isVisible());
    std::fflush(stdout);
    paths.print();
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("importeps", qmtest::importEpsProbe);
