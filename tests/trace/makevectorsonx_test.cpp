// Make Vectors as a user runs it on a real X server (Xvfb started by the test, mouse by
// xdotool): with a picture of a disc and a square as the bitmap overlay, Drawing > Bitmap
// overlay > Vectorise bitmap, a click on "more" straight lines and on "more" smoothing, Make
// Vectors: the display box shows red lines (the square) and green curves (the disc), the dialog
// closes, the canvas shows the new figures over the overlay, each outline one closed chain; one
// Edit > Undo removes them all.
// First: the program's headers before Qt's names.
#include "vectorhelpers.h"
#include "commands/commandrunner.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "render/bitmapoverlay.h"
#include "shared/mainwindowstate.h"
#include "startup/quillomarkform.h"
#include "store/drawingrows.h"
#include "support/childprobe.h"
#include "support/picturefiles.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "overlayfile.h"
#include "trace/scanform.h"
#include "trace/scanformwindow.h"

#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <cstdio>
#include <string>

namespace {

// Draws a known picture, drives the real dialog on it through menus and mouse, and reports the
// outcome as lines of text. The test starts the display and compares the whole text of the probe
// registered at the end. The probe keeps one order: main window, overlay, dialog, options, run,
// checks, undo. Each check prints either its expected sentence or the values it measured, so a
// mismatch shows what differed.
class MakeVectorsOnX : public qmtest::QmTest {};

TEST_F(MakeVectorsOnX, TheUserVectorisesADiscAndASquareAndUndoesIt) {
    qmtest::VirtualDisplay screen;
    if (const auto skip = qmtest::startScreen(screen)) GTEST_SKIP() << *skip;
    EXPECT_EQ(screen.runProbe("makevectors"), "the options are more and more\n"
                                              "the display box shows red lines and green curves\n"
                                              "the dialog closed with the main window enabled\n"
                                              "2 closed chains on the overlay, lines and curves\n"
                                              "the canvas shows them\n"
                                              "undo removed them all\n");
}

} // namespace

namespace qmtest {

namespace {

constexpr int pictureWidth = 300, pictureHeight = 150;

// The disc has centre (75, 75) and radius 50, so on row 75 it covers x 25 to 125; the square
// covers x 170 to 269. The 44 white columns between them and the white margin all round keep the
// outlines apart, which the count of 2 chains rests on.
QColor discAndSquare(int x, int y) {
    const bool disc = (x - 75) * (x - 75) + (y - 75) * (y - 75) <= 50 * 50;
    const bool square = x >= 170 && x < 270 && y >= 25 && y < 125;
    return disc || square ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

// Only exact matches count; a pixel blended with its background is left out.
int pixelsOf(const platform::Canvas& c, int32_t colour) {
    int n = 0;
    for (int32_t y = 0; y < c.height(); ++y)
        for (int32_t x = 0; x < c.width(); ++x)
            n += c.getPixel(x, y) == colour ? 1 : 0;
    return n;
}

// The wait reads value again at each turn through the reference; a copy could not change while the
// events are pumped.
bool clickOption(QWidget* dialog, const char* name, const bool& value) {
    auto* option = dialog->findChild<QRadioButton*>(name);
    return option != nullptr && userInputDone(clickThen(option, {})) && pumpUntil([&] { return value; }, 5000);
}

} // namespace

// A step the rest depends on ends the probe with its own code (3, 4, 6, 8 or 9). A failed check
// only prints its values, so 0 means that the end was reached, not that all checks held.
int makeVectorsProbe() {
    const ShippedProgramFolder folder;
    commands::QuillomarkForm form;
    if (!showMainWindow(form)) return 3;

    if (!overlayFromNewFile("discandsquare.bmp", pictureWidth, pictureHeight, discAndSquare)) return 4;
    form.showState();
    // A condition that is never true makes this a plain wait, so that the overlay is drawn before
    // the canvas is copied.
    pumpUntil([] { return false; }, 300);
    // The deep copy has its own pixels, so later drawing on the canvas cannot change it.
    const QImage before = platform::tekening.image().copy();

    // Drawing > Bitmap overlay > Vectorise bitmap.
    QWidget* dialog = userOpensVectoriseDialog(form);
    if (dialog == nullptr) return 6;
    namespace sf = trace::scanform;
    QPushButton* make = readyButton(dialog, "vectorisebutton");
    if (make == nullptr) return 8;
    // "More" is index 1 for straight lines but index 2 for smoothing. The option at the other of
    // these two indexes must be off in each group.
    if (clickOption(dialog, "scanstraightOption1", sf::scanstraightOption[1].value) &&
        clickOption(dialog, "smoothOption2", sf::smoothOption[2].value) && !sf::scanstraightOption[2].value &&
        !sf::smoothOption[1].value)
        std::printf("the options are more and more\n");
    else
        std::printf("options: straight %d%d%d%d, smoothing %d%d%d%d\n", sf::scanstraightOption[0].value,
                    sf::scanstraightOption[1].value, sf::scanstraightOption[2].value, sf::scanstraightOption[3].value,
                    sf::smoothOption[0].value, sf::smoothOption[1].value, sf::smoothOption[2].value, sf::smoothOption[3].value);

    if (!userInputDone(clickThen(make, {})) ||
        !pumpUntil([&] { return !dialog->isVisible() && form.isEnabled() && trace::vectoriseRunning == 0; }, 30000))
        return 9;
    const int red = pixelsOf(sf::displaybox.picture, platform::rgb(255, 0, 0));
    const int green = pixelsOf(sf::displaybox.picture, platform::rgb(0, 255, 0));
    if (red > 50 && green > 50)
        std::printf("the display box shows red lines and green curves\n");
    else
        std::printf("the display box: %d red, %d green pixels\n", red, green);
    // The window's own enabled state and the program's flag are separate values, so both are
    // checked.
    if (form.isEnabled() && commands::mainWindowEnabled && !sf::visible)
        std::printf("the dialog closed with the main window enabled\n");
    else
        std::printf("after Make Vectors: main window %s, dialog %s\n", form.isEnabled() ? "enabled" : "disabled",
                    sf::visible ? "open" : "closed");

    // The figures in row order: a chain runs on while a figure starts exactly where the one
    // before it ended.
    const std::vector<OutputFigure> figures = outputFigures();
    int chains = 0, closed = 0, lines = 0, curves = 0;
    bool onOverlay = true;
    for (size_t i = 0; i < figures.size(); ++i) {
        const OutputFigure& f = figures[i];
        ++(f.type == -2 ? lines : curves);
        // The limits are the picture's pixel sizes added to the origin without a scale factor,
        // both edges included.
        for (const store::Row& p : f.points)
            onOverlay = onOverlay && p.x >= render::bitmapOriginX && p.x <= render::bitmapOriginX + pictureWidth &&
                        p.y >= render::bitmapOriginY && p.y <= render::bitmapOriginY + pictureHeight;
        const bool continues = i > 0 && f.points.front().x == figures[i - 1].points.back().x &&
                               f.points.front().y == figures[i - 1].points.back().y;
        // Only the first figure of a chain gets past here, so each chain is counted once.
        if (continues) continue;
        ++chains;
        size_t last = i;
        while (last + 1 < figures.size() && figures[last + 1].points.front().x == figures[last].points.back().x &&
               figures[last + 1].points.front().y == figures[last].points.back().y)
            ++last;
        if (f.points.front().x == figures[last].points.back().x && f.points.front().y == figures[last].points.back().y)
            ++closed;
    }
    // Four lines are the least a square needs; the disc's outline may add lines of its own, so the
    // figure counts are lower limits.
    if (chains == 2 && closed == 2 && onOverlay && lines >= 4 && curves >= 1)
        std::printf("2 closed chains on the overlay, lines and curves\n");
    else
        std::printf("%d chains, %d closed, %s, %d lines, %d curves\n", chains, closed, onOverlay ? "on the overlay" : "off it",
                    lines, curves);
    pumpUntil([] { return false; }, 300);
    const int changed = changedPixels(before, platform::tekening.image());
    if (changed > 100)
        std::printf("the canvas shows them\n");
    else
        std::printf("the canvas changed in %d pixels\n", changed);

    // Edit > Undo.
    if (!clickThroughMenus(form.menuBar(), {form.figuurmenuItem[0]}) ||
        !pumpUntil([&] { return commands::commandRunning == 0 && outputFigures().empty(); }))
        std::printf("undo left %zu figures\n", outputFigures().size());
    else
        std::printf("undo removed them all\n");
    // Output to a pipe is held in a buffer; the flush hands it over before the probe returns.
    std::fflush(stdout);
    return 0;
}

} // namespace qmtest

// The name must be the one the test passes to runProbe.
QM_CHILD_PROBE_REGISTER("makevectors", qmtest::makeVectorsProbe);
