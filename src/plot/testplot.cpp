/*
 * Cuts a small test figure, a 10 mm square with an 8 mm circle inside, and draws its outline on
 * the canvas. plotTestPlot serves both: in the cut mode it asks first, sends the figure through
 * the ordinary plot output and then draws; in other modes it just draws. A stop by the user
 * reaches the cutting loop through plottingActive. The window handlers at the end switch between
 * the test plot window and the plot dialog.
 */
#include "plot/testplot.h"
#include "shared/plottervalues.h"

#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "plot/commandwriter.h"
#include "plot/cutpathfilter.h"
#include "plot/plotdialog.h"
#include "plot/plotjob.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "shared/languagetexts.h"
#include "render/pens.h"
#include "shared/view.h"
#include "store/drawingrows.h"

#include <cmath>

namespace plot {

int16_t testPlotPlacing = 0;
int16_t testPlotX = 0, testPlotY = 0;
int32_t testplotformFocusCalls = 0;
bool testplotformLoaded = false;
void (*testplotShowState)() = nullptr;
void (*testplotTakeFocus)() = nullptr;

void resetTestPlot() {
    testPlotPlacing = 0;
    testPlotX = testPlotY = 0;
    testplotformFocusCalls = 0;
    testplotformLoaded = false;
}

void showTestplotState() {
    if (testplotShowState) testplotShowState();
}

namespace {

// The exports, modes 3, 4 and 7, get neither a cut nor an outline.
bool outputHasOutline() {
    return DISKPLOT == 0 || DISKPLOT == 25 || DISKPLOT == 26;
}

struct Pixel {
    int16_t x, y;
};

// Canvas y runs down while drawing y runs up, hence the subtraction. With zoom 0.5, offX 100 and
// offY 300, the point (40, 60) lands on (120, 270).
Pixel onCanvas(double x, double y) {
    return {vb::CInt(x * render::zoom + render::offX), vb::CInt(render::offY - y * render::zoom)};
}

void lineBetween(Pixel a, Pixel b, int16_t kind) {
    render::drawCanvasLine(a.x, a.y, b.x, b.y, kind);
}

constexpr int16_t modeCut = 20;
constexpr int16_t textCutQuestion = 257, textPlotting = 260, textPlacing = 834;
constexpr int16_t formClosingProgram = 1000;
constexpr float plotformRight = 1000, plotformDown = 500;

// One pass of the figure at (X, Y), m drawing units to the millimetre, s steps per unit. The
// writer sends nothing once the user stopped the cut.
void cutFigureOnce(double X, double Y, double m, double s) {
    const ViewsExchanged views;
    const auto move = [s](const std::string& word, double x, double y) { writePlotterCommand(word, x * s, y * s); };
    // The square starts 0.3 mm left of its corner and ends 1 mm below it, so the first and last
    // cuts cross at (X, Y) instead of merely meeting there.
    move(penUpCommand, X - 0.3 * m, Y);
    move(penDownCommand, X - 0.3 * m, Y);
    move(penDownCommand, X + 10 * m, Y);
    move(penDownCommand, X + 10 * m, Y + 10 * m);
    move(penDownCommand, X, Y + 10 * m);
    move(penDownCommand, X, Y - 1 * m);
    move(penUpCommand, X + 1 * m, Y + 5 * m);
    for (int j = 1; j <= 99; ++j) {
        // Points on a circle of radius 4 mm about (5, 5) mm, from near its leftmost point (1, 5).
        // 6.28 is slightly short of a full turn and j stops at 99, so the line after the loop
        // closes the circle on the exact start.
        const double a = 3.14 + 6.28 * j / 100;
        move(penDownCommand, X + 5 * m + 4 * m * std::cos(a), Y + 5 * m + 4 * m * std::sin(a));
    }
    move(penDownCommand, X + 1 * m, Y + 5 * m);
    // Leaves the pen up and well clear of the figure, 100 mm from its corner in both directions.
    move(penUpCommand, X + 100 * m, Y + 100 * m);
}

// Opens the output, cuts the figure multiplot times and closes the channel without an end
// sequence. A channel that fails is reported and closed.
void cutTestFigure(double X, double Y, double m) {
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    plottingActive = 1;
    try {
        // Starts empty because this is no export; openPlotOutput fills in the port or the file's
        // path.
        std::string path;
        openPlotOutput(path);
        const double s = stepsPerUnit;
        commands::showMessage(textPlotting, "");
        // A stop during the opening leaves plottingActive 0, and no pass is cut. With multiplot 3,
        // passes 1, 2 and 3 run over the same spot; 0 or 1 gives a single pass.
        for (int k = 1; plottingActive == 1; ++k) {
            cutFigureOnce(X, Y, m, s);
            if (multiplot <= 1 || k >= multiplot) break;
        }
    } catch (const platform::RuntimeError& e) {
        plottingActive = 0;
        commands::showMessage(-1, e.description());
        abortPlotOutput();
        return;
    }
    plottingActive = 0;
    closePlotOutput();
}

} // namespace

void plotTestPlot(int16_t mode) {
    const commands::CanvasPointerKept pointer;
    if (!outputHasOutline()) return;
    // unitCm is the size of one unit in centimetres: at 0.01, a millimetre is 10 units.
    const float m = 1.0f / store::unitCm / 10; // one millimetre in drawing units
    const double X = testPlotX, Y = testPlotY;
    // Answering No skips the drawing as well. After a cut, the same mode goes on as the line kind
    // for the outline.
    if (mode == modeCut) {
        if (platform::messageBox(startup::languageText(textCutQuestion), "PLOTTEST", platform::buttonsYesNo) !=
            platform::answerYes)
            return;
        cutTestFigure(X, Y, m);
    }

    const Pixel corners[] = {onCanvas(X, Y), onCanvas(X, Y + 10 * m), onCanvas(X + 10 * m, Y + 10 * m),
                             onCanvas(X + 10 * m, Y)};
    for (int i = 0; i < 4; ++i)
        lineBetween(corners[i], corners[(i + 1) % 4], mode);

    // The circle of 8 mm as a polygon of 16 sides from its leftmost point.
    const Pixel start = onCanvas(X + m, Y + 5 * m);
    render::drawCanvasPoint(start.x, start.y, mode);
    const Pixel centre = onCanvas(X + 5 * m, Y + 5 * m);
    // The circle is computed in pixels around the rounded centre, so the radius has to carry the
    // zoom.
    const double r = 4 * m * render::zoom;
    Pixel from = start;
    // Fifteen sides are drawn here; the line after the loop is the sixteenth and ends exactly on
    // the start pixel.
    for (int i = 1; i <= 15; ++i) {
        const double a = 3.14 + 6.28 * i / 16;
        const Pixel to{vb::CInt(centre.x + r * std::cos(a)), vb::CInt(centre.y + r * std::sin(a))};
        lineBetween(from, to, mode);
        from = to;
    }
    lineBetween(from, start, mode);

    // The cross runs through the centre and reaches 3 mm past the square on each side, 16 mm in
    // all.
    lineBetween(onCanvas(X - 3 * m, Y + 5 * m), onCanvas(X + 13 * m, Y + 5 * m), mode);
    lineBetween(onCanvas(X + 5 * m, Y - 3 * m), onCanvas(X + 5 * m, Y + 13 * m), mode);
}

void testplotform_SetFocus() {
    ++testplotformFocusCalls;
    if (testplotTakeFocus) testplotTakeFocus();
}

// The cancel button hides the window without unloading it, so a later showing keeps the place and
// caption the load gave it.
void showTestplotform() {
    if (!testplotformLoaded) testplot_Form_Load();
    testplotform.visible = true;
    testplot_Form_Activate();
    showTestplotState();
}

void testplot_Form_Load() {
    testplotformLoaded = true;
    testplotform.top = commands::mainWindowTop + 500;
    testplotform.left = commands::mainWindowLeft + 1000;
    testplotformPressure.Label24.caption = startup::languageText(823);
}

void testplot_Form_Activate() {
    commands::activeFormId = testplotformId;
    showKnifePressure(testplotformPressure);
}

void testplot_Form_KeyPress(int16_t keyAscii) {
    if (keyAscii == 27) testplot_annuleerbutton_Click();
}

void testplot_Form_Unload() {
    // While the program closes, the plot dialog must not come up again. Otherwise unloading acts
    // as the cancel button, and the next showing loads the window anew.
    if (commands::activeFormId == formClosingProgram) return;
    testplot_annuleerbutton_Click();
    testplotformLoaded = false;
}

void doetestplotje_Click() {
    plotTestPlot(modeCut);
    commands::showMessage(0, startup::languageText(textPlacing));
}

// The plot dialog is refreshed and placed before it is shown, and shown before this window is
// hidden. The main window is then disabled and placing ends.
void testplot_annuleerbutton_Click() {
    refreshPlotDialog();
    plotform.top = commands::mainWindowTop + plotformDown;
    plotform.left = commands::mainWindowLeft + plotformRight;
    showPlotform();
    testplotform.visible = false;
    showTestplotState();
    commands::setMainWindowEnabled(false);
    commands::showMessage(0, "  ");
    testPlotPlacing = 0;
}

} // namespace plot
