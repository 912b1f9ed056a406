// Make Vectors as a user runs it on a real X server (Xvfb started by the test, the mouse and keys
// through xdotool): with a picture of two black discs as the bitmap overlay, Drawing > Bitmap
// overlay > Vectorise bitmap and a click on Make Vectors trace both discs, each one closed contour
// handed to the fitting stretch by stretch; a second run, stopped by Esc while the first disc is
// traced and answered yes, hands on the first disc only.
#include "commands/commandrunner.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "render/bitmapoverlay.h"
#include "render/masterpicture.h"
#include "render/menustate.h"
#include "render/pixelplotstate.h"
#include "render/redraw.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/usermessage.h"
#include "shared/usermsgform.h"
#include "startup/quillomarkform.h"
#include "support/childprobe.h"
#include "support/picturefiles.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "contourhelpers.h"
#include "overlayfile.h"
#include "trace/contourcorners.h"
#include "trace/contourtrace.h"
#include "trace/scanform.h"
#include "trace/scanformwindow.h"

#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <string>

namespace {

class ContourTraceOnX : public qmtest::QmTest {};

TEST_F(ContourTraceOnX, TheUserMakesVectorsAndStopsARunWithEsc) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    // The question shows without its "Y/N".
    EXPECT_EQ(screen.runProbe("contourtrace"), "Make Vectors traced both discs, each closed\n"
                                               "the dialog closed with the main window enabled\n"
                                               "Esc asked: abort vectorising\n"
                                               "yes stopped the run after the first disc\n");
}

} // namespace

namespace qmtest {

namespace {

constexpr int pictureWidth = 300, pictureHeight = 150;

QColor twoDiscs(int x, int y) {
    const int a = (x - 70) * (x - 70) + (y - 75) * (y - 75), b = (x - 220) * (x - 220) + (y - 75) * (y - 75);
    return a <= 40 * 40 || b <= 30 * 30 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

// The contours handed to the fitting (a contour's first stretch is stretch 1), and whether each
// ends where it began.
struct Handed {
    int contours = 0, closed = 0;
};

Handed handedContours() {
    Handed h;
    const std::vector<HandedStretch>& s = handedStretches;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].stretch != 1) continue;
        ++h.contours;
        size_t last = i;
        while (last + 1 < s.size() && s[last + 1].stretch != 1)
            ++last;
        const trace::ContourPoint &first = s[i].points.front(), &end = s[last].points.back();
        if (first.x == end.x && first.y == end.y) ++h.closed;
    }
    return h;
}

// Opens the dialog from the menus and clicks Make Vectors; true once the dialog has closed again.
bool userMakesVectors(commands::QuillomarkForm& form) {
    QWidget* dialog = userOpensVectoriseDialog(form);
    if (dialog == nullptr) return false;
    QPushButton* make = readyButton(dialog, "vectorisebutton");
    if (make == nullptr) return false;
    return userInputDone(clickThen(make, {})) &&
           pumpUntil([&] { return !dialog->isVisible() && form.isEnabled() && trace::vectoriseRunning == 0; }, 20000);
}

// While the first disc is traced, the user presses Esc in the dialog.
void escWhileTheFirstDiscIsTraced(int32_t stretch) {
    recordAndFit(stretch);
    if (handedStretches.size() != 1) return;
    QProcess::execute("xdotool", {"key", "Escape"});
    pumpUntil([] { return commands::lastKeyCode == 27; }, 5000);
}

} // namespace

int contourTraceProbe() {
    const ShippedProgramFolder folder;
    platform::headlessDialogs = false;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;

    if (!overlayFromNewFile("discs.bmp", pictureWidth, pictureHeight, twoDiscs)) return 4;
    form.showState();

    recordStretches(true);
    if (!userMakesVectors(form)) return 6;
    const Handed first = handedContours();
    if (first.contours == 2 && first.closed == 2 && trace::vectoriseAbort == 0)
        std::printf("Make Vectors traced both discs, each closed\n");
    else
        std::printf("Make Vectors: %d contours, %d closed, %zu stretches, abort %d\n", first.contours, first.closed,
                    handedStretches.size(), trace::vectoriseAbort);
    if (form.isEnabled() && commands::mainWindowEnabled && !trace::scanform::visible)
        std::printf("the dialog closed with the main window enabled\n");
    else
        std::printf("after Make Vectors: main window %s, dialog %s\n", form.isEnabled() ? "enabled" : "disabled",
                    trace::scanform::visible ? "open" : "closed");

    // Again, with Esc pressed while the first disc is traced, and yes to the question.
    recordStretches(true);
    trace::stretchFitter = escWhileTheFirstDiscIsTraced;
    std::string asked;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QWidget* question = startup::usermsgWindow();
        if (!asked.empty() || question == nullptr || !question->isVisible() || !question->windowHandle()->isExposed() ||
            !question->isActiveWindow())
            return;
        auto* yes = question->findChild<QPushButton*>("continue");
        if (yes == nullptr || !yes->isVisible()) return;
        asked = startup::usermsg.Label1.caption;
        asked.erase(asked.find_last_not_of(' ') + 1);
        QProcess::execute("xdotool", clickThen(yes, {}));
    });
    answering.start(50);
    if (!userMakesVectors(form)) return 7;
    answering.stop();
    std::printf("Esc asked: %s\n", asked.empty() ? "nothing" : asked.c_str());
    const Handed second = handedContours();
    if (second.contours == 1 && second.closed == 1 && trace::vectoriseAbort == 1 && form.isEnabled())
        std::printf("yes stopped the run after the first disc\n");
    else
        std::printf("after Esc: %d contours, %d closed, abort %d, main window %s\n", second.contours, second.closed,
                    trace::vectoriseAbort, form.isEnabled() ? "enabled" : "disabled");
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

QM_CHILD_PROBE_REGISTER("contourtrace", qmtest::contourTraceProbe);
