/*
 * Takes a plot from the command to the finished or stopped job. startPlotCommand readies the view
 * and opens the dialog, and preparePlot records the settings and divides a plate larger than the
 * plotter into panels. runPlotJob opens the output and cuts the copies through cutPanels, which
 * sets panelWindow and lets plotFiguresOfPanel walk the drawing's rows. Two shared values steer
 * this: chosenPanel is -1 while a panel row is still to be chosen, 0 without a division in rows,
 * else the row; plottingActive at 0 stops the job. runPlotJob ends in resetAfterPlot, which
 * unlocks the menus that startPlotCommand locked.
 */
#include "plot/plotjob.h"
#include "shared/plottervalues.h"
#include "render/capture.h"

#include "shared/commandhooks.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "shared/drawingname.h"
#include "plot/outfiledialog.h"
#include "shared/outfilelists.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/formwindows.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "platform/files.h"
#include "plot/commandwriter.h"
#include "plot/cutpathfilter.h"
#include "plot/epsoutput.h"
#include "plot/knifecompensation.h"
#include "plot/plotdialog.h"
#include "plot/panelplot.h"
#include "render/plotmoves.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "plot/testplot.h"
#include "render/bitmapoverlay.h"
#include "render/canvastools.h"
#include "render/pathwalker.h"
#include "render/redraw.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>

namespace plot {

// The walk over the drawing starts behind this row: 0, or 6 to pass over the plate's outline.
// plotFiguresOfPanel steps on before it reads, so it begins at row 1 or 7.
int16_t plotStartRow = 0;
// The overlap of two panel rows in plotter steps. cutPanels moves each row after the first back by
// it, and sets it to 0 for a plate cut whole.
int32_t overlapSteps = 0;
// Counts the rows across the plate's width. The panels along its length are counted separately in
// runPlotJob.
int16_t panelCount = 1;
int16_t chosenPanel = 0;
int16_t panelEdgeLines = 0;
// 203 is the third panel of row 2; a plate cut whole has 1.
int16_t panelId = 0;
// Each call of preparePlot adds an entry, also for a plot it then refuses; resetPlotJob empties
// the list.
std::vector<PlotJobCall> preparedPlots;

// Leaves plottingActive, DISKPLOT and the dialogs alone; those are put back by resetAfterPlot.
void resetPlotJob() {
    plotStartRow = 0;
    overlapSteps = 0;
    panelCount = 1;
    chosenPanel = 0;
    panelEdgeLines = 0;
    panelId = 0;
    preparedPlots.clear();
}

namespace {

using startup::crlf;
using startup::languageText;

constexpr int16_t colourView = 10;
constexpr int16_t viewDrawing = 3, viewTracing = 2;
constexpr int16_t textPlotting = 260, textEpsExport = 261, textEpsExportEnd = 262, textPanelCut = 267,
                  textPanelCutEnd = 268, textGoOn = 266, textSpoolerStopped = 474, textPlotDone = 486,
                  textEpsDone = 672, textFileStopped = 858, textPortStopped = 867, textDrawing = 705,
                  textPoints = 48;
constexpr int16_t codeFigureBox = -30;
constexpr int16_t rowAfterOutline = 6;
// The last two digits of panelId hold the column, so a hundredth column would read as the next
// row.
constexpr int16_t mostColumns = 99;
// The highest number is 100 x 326 + 99 = 32699, below the limit of 32767; row 327 could reach
// 32799.
constexpr int16_t mostRows = 326; // panelId = 100 x row + column stays a 16-bit number
constexpr float twipsRight = 2000, twipsDown = 1000;

// With these values the output goes to a plotter, where page feeds and moves without cutting have
// a use. preparePlot has already turned a 0 into 1 for a device that writes a file.
bool throughPlotter() {
    return DISKPLOT == 0 || DISKPLOT == 25 || DISKPLOT == 26;
}

// The plotter's length and width and the overlap in cm. Lengths in cm are Singles, as the set-up and the
// plate hold them: a plate of 20 cm on a plotter of 10 cm is two plotter lengths, not a hair more.
struct PanelSizes {
    float xCm, yCm, overlapCm;
};
PanelSizes panelSizes() {
    // The panel sizes are in plotter steps and the overlap is in mm. At 400 steps per cm a size of
    // 24000 gives 60 cm, and an overlap of 5 gives 0.5 cm. The resolution is a divisor, so
    // panelSetupFault tests it before it calls this.
    const float resolution = plotterResolution;
    return {panelSizeX / resolution, panelSizeY / resolution, static_cast<float>(overlap) / 10};
}

float drawingLengthCm() {
    return store::workAreaLength * store::unitCm;
}
float drawingWidthCm() {
    return store::workAreaWidth * store::unitCm;
}

// What keeps the panel arithmetic from working with this set-up; empty when it can.
std::string panelSetupFault() {
    // The order matters: resolution, sizes and the width less the overlap are divisors further on,
    // so each is tested before a line that divides by it.
    if (plotterResolution <= 0) return "The plotter set-up has no resolution.";
    if (panelSizeX <= 0 || panelSizeY <= 0)
        return "The plotter's length and width in the set-up must be above 0.";
    const PanelSizes p = panelSizes();
    if (p.yCm <= p.overlapCm)
        return "The plotter's width in the set-up must be larger than the panel overlap.";
    if (std::ceil(drawingLengthCm() / p.xCm) > mostColumns)
        return "The drawing is longer than 99 plotter lengths and cannot be cut in panels.";
    // A drawing that fits the plotter's width needs one row whatever the overlap, so rows are
    // counted beyond that width alone.
    if (drawingWidthCm() > p.yCm && std::ceil(drawingWidthCm() / (p.yCm - p.overlapCm)) > mostRows)
        return "The drawing needs more than 326 panel rows on this plotter and cannot be cut in panels.";
    return {};
}

void tellUser(const std::string& text) {
    std::string button1, button2;
    startup::showUserMessage(text, startup::messageNote, "Quillomark", button1, button2, 1);
}

void hidePanelLabels() {
    for (commands::ControlState& label : commands::panellabel)
        label.visible = false;
}

void giveWindowBack() {
    // Enabled first, since a disabled window cannot take the focus.
    commands::setMainWindowEnabled(true);
    platform::focusFormWindow(commands::mainFormId);
}

// The fit that raises no error for a plate without length or width (nothing is fitted then).
void fitPlate() {
    if (store::workAreaLength > 0 && store::workAreaWidth > 0) render::zoomToFit();
}

// One pass over the panels of the chosen row; false when the job stopped.
bool cutPanels(int32_t columns, float plateEndX, float plateEndY) {
    const PanelSizes p = panelSizes();
    // Row 2 with three columns gives 201 to 203. runPlotJob turns chosenPanel 0 into 1 when there
    // is more than one column, so the number 1 stands for the plate cut whole.
    for (int32_t id = 100 * chosenPanel + 1; id <= 100 * chosenPanel + columns; ++id) {
        panelId = static_cast<int16_t>(id);
        int32_t row = id / 100, column = id - 100 * row;
        // Number 1 would otherwise divide into row 0, and its window would start below the plate.
        if (id == 1) {
            row = column = 1;
            overlapSteps = 0;
        }
        // In plotter steps. Columns join edge to edge while rows overlap: with panelSizeY 24000
        // and 200 overlap steps, row 2 runs from 23800 to 47800.
        panelWindow.xStart = static_cast<float>((column - 1) * static_cast<double>(panelSizeX));
        panelWindow.xEnd = static_cast<float>(column * static_cast<double>(panelSizeX));
        panelWindow.yStart = static_cast<float>((row - 1) * static_cast<double>(panelSizeY) -
                                                (row - 1) * static_cast<double>(overlapSteps));
        panelWindow.yEnd = panelWindow.yStart + panelSizeY;
        platform::tekening.clear();
        platform::tekening.refresh();
        // A plate cut whole ends at its own edge, not at the plotter's size.
        if (id == 1) {
            panelWindow.xEnd = plateEndX;
            panelWindow.yEnd = plateEndY;
        } else {
            drawPanelDivision(1);
            const int32_t c = id - 100 * chosenPanel, r = chosenPanel;
            // Zoom is in pixels per drawing unit; divided by the cm in a unit it gives pixels per
            // cm.
            const double f = render::zoom / store::unitCm;
            // The mark's corners are canvas pixels of 16 bits. On a plotter much wider (or longer)
            // than the plate on the canvas a corner lies far beyond it, and held to the 16 bits
            // it marks the same: the plot goes on instead of stopping on an overflow.
            auto pixel = [](double v) { return vb::CInt(std::clamp(v, -31000.0, 31000.0)); };
            render::drawTwoColourRectangle(pixel(render::offX + (c - 1) * p.xCm * f),
                                           pixel(render::offY - (r - 1) * (p.yCm - p.overlapCm) * f),
                                           pixel(render::offX + c * p.xCm * f),
                                           pixel(render::offY - (r * (p.yCm - p.overlapCm) + p.overlapCm) * f), 18, 18);
        }
        penOutsidePanel = 0;
        plotFiguresOfPanel();
        // The walk returns alike at the end of the drawing and after a stop; plottingActive tells
        // which it was.
        if (plottingActive == 0) return false;

        commands::pollInput(0);
        // Catches an Esc pressed after the walk's last look at the keys. Answer 2 stops the job
        // before this panel's edge lines and page feed.
        if (commands::lastKeyCode == 27) {
            const int16_t answer = askPlottingQuestion(languageText(textGoOn));
            commands::lastKeyCode = 0;
            if (answer == 2) {
                plottingActive = 0;
                return false;
            }
        }

        penOutsidePanel = 0;
        // The last panel is cut short to the plate, so that edge lines and page feed go no
        // further. For a plate ending at step 20001 and panels of 8000 steps, the third panel
        // starts at 16000 and becomes 4001 wide.
        if (id == 100 * chosenPanel + columns) panelWindow.xEnd = plateEndX;
        if (chosenPanel == panelCount) panelWindow.yEnd = plateEndY;
        const double h = panelWindow.yEnd - panelWindow.yStart, w = panelWindow.xEnd - panelWindow.xStart;
        const ViewsExchanged views;
        if (panelEdgeLines == 1) {
            auto border = [](float angle, double x1, double y1, double x2, double y2) {
                // The angles move up one place before either command, so at "PD" both hold the
                // line's own angle, while at "PU" the previous one still belongs to the cut
                // before.
                previousSegmentAngle = lastSegmentAngle;
                lastSegmentAngle = angle;
                compensateKnife("PU", x1, y1);
                previousSegmentAngle = lastSegmentAngle;
                lastSegmentAngle = angle;
                compensateKnife("PD", x2, y2);
            };
            // The plate's outer edges get no line: of three rows the first gets one at its far
            // edge, the last at its near edge and the middle one both. The two run in opposite
            // directions, hence angles half a turn apart.
            if (chosenPanel != panelCount) border(1.57f, 0, h, w, h);
            if (chosenPanel != 1) border(4.71f, w, 0, 0, 0);
        }
        if (throughPlotter() && plottingActive == 1) {
            // Unless the plotter's name contains this text, a cut of two steps at the panel's end
            // goes out before the page feed.
            if (plotterName.find("Tarnel") == std::string::npos) {
                compensateKnife("PU", w - 2, 0);
                compensateKnife("PD", w, 0);
            }
            // The stored pen position is put at 0 before "PAGE", so that the next panel's moves
            // count from there.
            plotterPosX = plotterPosY = 0;
            compensateKnife("PAGE", 0, 0);
        }
    }
    return true;
}

// The closing message of a finished plot.
std::string finishedMessage(const std::string& p, double seconds) {
    const std::string duration = plotDurationText(seconds);
    if (DISKPLOT != diskPlotEpsExport) {
        commands::showMessage(0, languageText(textPlotDone) + p);
        return languageText(textPlotDone) + crlf + p + crlf + duration;
    }
    commands::showMessage(0, languageText(textEpsDone) + p);
    const std::string longest = vb::strDouble(epsLongestPath) + " " + languageText(textPoints);
    std::string message = languageText(textEpsDone) + crlf + p + crlf + duration + crlf + crlf + crlf +
                          languageText(777) + longest;
    // Either limit brings the warning: with epsMaxSegments at 500, a path of 600 points is
    // reported although it is well below 1200.
    if (epsLongestPath > 1200 || epsLongestPath > epsMaxSegments) {
        platform::beep();
        message +=
            crlf + crlf + languageText(778) + longest + crlf + languageText(779) + crlf + languageText(780);
    }
    return message;
}

} // namespace

// The canvas view and the preview view trade places: the offsets become whole pixels in the
// preview slots.
void exchangeViews() {
    // Kept aside first, as the next three lines overwrite the canvas view. Because the offsets are
    // rounded on the way, two exchanges do not give back quite the same view: an offset of 12.4
    // returns as 12.
    const float x = render::offX, y = render::offY, zoom = render::zoom;
    render::offX = previewOffsetX;
    render::offY = previewOffsetY;
    render::zoom = previewScale;
    previewOffsetX = vb::CInt(x);
    previewOffsetY = vb::CInt(y);
    previewScale = zoom;
}

std::string plotDurationText(double seconds) {
    // Whole seconds above 2, hundredths up to there. Halves go to the even number: 2.5 shows as 2,
    // 3.5 as 4, and 1.234 as 1.23.
    double shown = seconds > 2 ? vb::roundHalfEven(seconds) : vb::roundHalfEven(seconds * 100) / 100;
    if (shown < 0) shown = 0;
    return vb::shownNumber(shown) + " sec.";
}

void startPlotCommand() {
    testPlotX = testPlotY = 2;
    // An empty drawing opens no dialog; the reset leaves the program as it is after a plot.
    if (store::MAXPOINTER < 13 && !store::drawingHasContent()) {
        resetAfterPlot();
        return;
    }
    if (multiplot == 0) multiplot = 1;
    if (edit::selektet > 0) {
        edit::drawSelectionFrame(0);
        edit::selektet = 0;
        edit::tekstgeselekteerd = 0;
        edit::aantalfiguren = 0;
    }
    commands::editMode = 0;
    commands::updatebewerkmode();
    plotCopies = 1;
    render::viewMode = colourView;
    platform::tekening.drawMode = platform::drawModeCopyPen;
    render::overlayVisible = 0;
    fitPlate();
    render::redrawCanvas();
    // Exclusive-or drawing is meant for the test plot alone. Copy mode is set again right after
    // it, as the drawing mode stays in force for whatever is drawn next.
    platform::tekening.drawMode = platform::drawModeXorPen;
    previewScale = 1;
    // Steps per cm times cm per unit: 400 x 0.1 gives 40 steps per unit. The plate's end in
    // runPlotJob and the way in runToEndAndBack are computed from this.
    stepsPerUnit = static_cast<float>(plotterResolution * store::unitCm);
    plotTestPlot(-7);
    platform::tekening.drawMode = platform::drawModeCopyPen;
    commands::menusLocked = 1;
    plotform.top = commands::mainWindowTop + 500;
    plotform.left = commands::mainWindowLeft + 1000;
    showPlotform();
    outport_Click();
    commands::showMainWindowState();
}

void preparePlot(std::string path) {
    if (multiplot == 0) multiplot = 1;
    // Recorded before the set-up is tested and before DISKPLOT can change to 1 below, so the entry
    // holds the values as they were handed over.
    preparedPlots.push_back({.path = path,
                             .copies = plotCopies,
                             .startRow = plotStartRow,
                             .diskPlot = DISKPLOT,
                             .skipplot = skipplot,
                             .plotkaderuit = plotkaderuit,
                             .mescorr = mescorr,
                             .penlift = penlift,
                             .plotterResolution = plotterResolution,
                             .panelSizeX = panelSizeX,
                             .panelSizeY = panelSizeY,
                             .plotterName = plotterName,
                             .plotterInitBlock = plotterInitBlock,
                             .thisPlotDevice = THISPLOTDEVICE,
                             .epsPaintOperator = epsPaintOperator});
    // A set-up the panel arithmetic cannot use is refused before anything is opened.
    if (const std::string fault = panelSetupFault(); !fault.empty()) {
        tellUser(fault + crlf + "Nothing was plotted.");
        return;
    }
    polylineSkipDistance = 5;
    // A higher skipplot widens both tolerances: 0 gives an angle of 0.03 and a distance of 4, 11
    // gives 0.11 and 48.
    skipAngleTol = static_cast<float>((4.0 * skipplot / 1100 + 0.015) * 2);
    skipDistance = static_cast<float>(4 * skipplot + 4);
    // The overlap is in mm, hence the 10: 400 steps per cm and 5 mm give 200 steps.
    overlapSteps = vb::CLng(static_cast<double>(plotterResolution) * overlap / 10);
    chosenPanel = 0;

    const PanelSizes p = panelSizes();
    if (drawingLengthCm() > p.xCm || drawingWidthCm() > p.yCm) {
        // After the exchange the canvas view is at offset 0 and zoom 1, and the preview slots hold
        // the old view. The fit below is compared with that, so the canvas is redrawn when the
        // view has changed; a fitted offset with a fraction counts as changed, since the slots
        // hold whole pixels.
        previewOffsetX = previewOffsetY = 0;
        previewScale = 1;
        exchangeViews();
        if (store::workAreaLength == 0) {
            render::zoom = 1;
            hidePanelLabels();
            return;
        }
        fitPlate();
        if (render::offX != previewOffsetX || render::offY != previewOffsetY || render::zoom != previewScale)
            render::redrawCanvas();
        // Each row advances by the plotter's width less the overlap: 100 cm on a plotter of 60 cm
        // with 1 cm overlap gives 100 / 59, rounded up to 2 rows.
        panelCount = drawingWidthCm() > p.yCm
                         ? static_cast<int16_t>(std::ceil(drawingWidthCm() / (p.yCm - p.overlapCm)))
                         : int16_t{1};
        drawPanelDivision(1);
        // Several rows need a choice by the user, marked by -1. A plate that is merely too long
        // has one row and goes on without a question.
        chosenPanel = panelCount > 1 ? int16_t{-1} : int16_t{0};
    } else {
        panelCount = 1;
    }

    // Looked for in upper case, so the spelling of the device name does not matter. DISKPLOT 1
    // then makes the file form ask for a name.
    if (DISKPLOT == 0 && startup::upperCaseText(THISPLOTDEVICE).find("FILE") != std::string::npos)
        DISKPLOT = 1;
    // Returns before hidePanelLabels, so that the labels stay in view while the user chooses a
    // row.
    if (chosenPanel < 0) {
        panelplotform.left = commands::mainWindowLeft + twipsRight;
        panelplotform.top = commands::mainWindowTop + twipsDown;
        showPanelplotform();
        commands::showMainWindowState();
        return;
    }
    if (DISKPLOT == 1) {
        files::outfilemode = files::outfilePlotFile;
        const std::string& name = files::drawingFileName;
        // A name of four characters or fewer has no extension to take off.
        files::outFilePath = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
        files::outFileExt = "plt";
        // The job does not run here but waits for the file form. The main window stays disabled
        // until giveWindowBack.
        commands::setMainWindowEnabled(false);
        files::outfileform::show();
    } else {
        runPlotJob(path);
    }
    hidePanelLabels();
    commands::showMainWindowState();
}

void runPlotJob(std::string path) {
    const commands::CanvasPointerKept pointer;
    commands::tekeningPointer = commands::CanvasPointer::arrow;
    panelplotform.visible = false;
    showPanelplotState();
    giveWindowBack();
    platform::tekening.drawMode = platform::drawModeCopyPen;
    bool finished = false;
    const double t0 = platform::monotonicSeconds();
    // Still -1 here means that no row was chosen: nothing is opened, and the job goes straight to
    // the message for a stopped plot.
    const bool channelUsed = chosenPanel >= 0;

    // A failure stops the job: it is reported, the channel closed and the plot not finished.
    try {
        if (!channelUsed) {
            plottingActive = 0;
        } else if (const std::string fault = panelSetupFault(); !fault.empty()) {
            // The divisions by the panel sizes below need a usable set-up, and the test in
            // preparePlot lies before the dialogs.
            plottingActive = 0;
            tellUser(fault);
        } else {
            plottingActive = 1;
            if (DISKPLOT == diskPlotEpsExport)
                commands::showMessage(0, languageText(textEpsExport) + outputDeviceName +
                                             languageText(textEpsExportEnd));
            else if (DISKPLOT == 4)
                commands::showMessage(0, "export HPGL file to      ");
            else if (DISKPLOT == 7)
                commands::showMessage(0, "export Pacer  file to      ");
            else
                commands::showMessage(textPlotting, "");
            plotStartRow = plotkaderuit != 0 ? rowAfterOutline : int16_t{0};
            fitPlate();
            openPlotOutput(path);
        }
        const PanelSizes p = panelSizes();
        // The condition does not count the copies. After the last one nothing leaves the loop but
        // plottingActive, so finishPlotOutput must not leave that at 1.
        for (int16_t copy = 1; plottingActive == 1; ++copy) {
            // While the views are exchanged, the canvas view takes these values, so tracing works
            // from offset 0 at scale 1 and not with the zoom on the screen.
            previewOffsetX = previewOffsetY = 0;
            previewScale = 1;
            if (store::workAreaLength <= 0 || store::workAreaWidth <= 0) {
                tellUser("The plate has no length or width: there is nothing to cut.");
                plottingActive = 0;
                break;
            }
            render::zoomToFit();
            // A plate of 50 cm on a plotter 20 cm long takes 3 panels. With several of them
            // chosenPanel 0 becomes row 1, and the numbers start at 101.
            const auto columns = static_cast<int32_t>(std::ceil(drawingLengthCm() / p.xCm));
            if (chosenPanel == 0 && columns > 1) chosenPanel = 1;
            // Row 3 gives the plate's far x and row 4 its far y. The end lies one step beyond: 500
            // units at 40 steps give 20000, and so 20001.
            const float plateEndX =
                static_cast<float>(vb::roundHalfEven(store::rowAt(3).x * stepsPerUnit) + 1);
            const float plateEndY =
                static_cast<float>(vb::roundHalfEven(store::rowAt(4).y * stepsPerUnit) + 1);
            if (!cutPanels(columns, plateEndX, plateEndY)) break;
            // A copy that is not the last gets just the end command, if the set-up has one, and
            // the output stays open for the next.
            if (copy < plotCopies) {
                if (!endCommand.empty()) compensateKnife("EIND", 0, 0);
                continue;
            }
            const ViewsExchanged views;
            plotCopies = 1;
            finishPlotOutput();
            // Set after finishPlotOutput has returned; an error inside it leaves this false, and
            // the output is then broken off below.
            finished = true;
        }
    } catch (const platform::RuntimeError& e) {
        plottingActive = 0;
        tellUser("error" + vb::strDouble(e.number()) + "  " + e.description());
    }
    if (!finished) {
        plotCopies = 0;
        // Also reached when nothing was opened, as with no row chosen or an unusable set-up, so
        // abortPlotOutput has to cope with that.
        abortPlotOutput();
    }

    hidePanelLabels();
    // A plot file shows as the user finds it; a port by its name.
    const bool port = DISKPLOT == 25 || DISKPLOT == 26;
    // DISKPLOT 0 has neither port nor file to name and shows blanks.
    const std::string p = port ? path : DISKPLOT > 0 ? platform::shownPath(path) : "  ";
    std::string message;
    if (finished) {
        message = finishedMessage(p, platform::monotonicSeconds() - t0);
    } else {
        // A plot stopped at a port sent nothing more to the plotter; no file was written.
        const int16_t stopped = DISKPLOT < 1 ? textSpoolerStopped : port ? textPortStopped : textFileStopped;
        commands::showMessage(stopped, "");
        message = languageText(stopped) + crlf;
    }
    std::string button1, button2;
    startup::showUserMessage(message, startup::messageNote, "Quillomark", button1, button2, 1);
    // Comes last because it sets DISKPLOT to 0, which the choice of the message still needs.
    resetAfterPlot();
}

void resetAfterPlot() {
    hidePanelLabels();
    files::outfileform::hide();
    // Clearing the flag does not close the window by itself; the call that shows the state does.
    plotform.visible = false;
    showPlotformState();
    panelplotform.visible = false;
    showPanelplotState();
    plottingActive = 0;
    giveWindowBack();
    DISKPLOT = 0;
    plotCopies = 1;
    render::viewMode = colourView;
    platform::tekening.drawMode = platform::drawModeCopyPen;
    render::redrawCanvas();
    // Enter repeats no plot, save or export that ended here.
    commands::lastCommand = 0;
    commands::menusLocked = 0;
    commands::callEnableMainMenus();
}

void plotFiguresOfPanel() {
    std::string status = languageText(textDrawing) + languageText(textPanelCut) + vb::strDouble(panelId) +
                         " to " + outputDeviceName + languageText(textPanelCutEnd);
    if (DISKPLOT == diskPlotEpsExport)
        status = languageText(textEpsExport) + outputDeviceName + languageText(269);
    if (DISKPLOT == 4) status = "export HPGL file to " + outputDeviceName;
    if (DISKPLOT == 7) status = "export Pacer file to " + outputDeviceName;
    commands::showMessage(0, status);
    overshootX = overshootY = 0;
    store::recountUsedRows();
    // An Esc left from before must not stop this panel.
    commands::lastKeyCode = 0;

    // Up to 1, the rows are walked in order. Above 1, one figure at a time is found and walked
    // that many times: with 3 and a figure in rows 20 to 40, r returns to 20 twice before the next
    // figure is looked for.
    const int16_t cutsPerFigure = multiplot;
    int32_t r = plotStartRow, figureStart = 0, figureEnd = 0;
    // Starts full, so that the first round goes straight to the search for a figure.
    int16_t cuts = cutsPerFigure;
    for (;;) {
        if (cutsPerFigure <= 1 || r < figureEnd) {
            ++r;
        } else if (cuts < cutsPerFigure) {
            ++cuts;
            r = figureStart;
        } else {
            cuts = 1;
            // The next figure; figure box records are passed over.
            store::searchFrom = r + 1;
            store::findNextMarker();
            while (store::searchFrom != 0 && store::nextMarkerType == codeFigureBox) {
                // The count in a marker leaves out the marker itself and one more row, so the next
                // record starts count + 2 rows on.
                store::searchFrom += store::nextMarkerCount + 2;
                store::findNextMarker();
            }
            if (store::searchFrom == 0) {
                // With no marker left, r runs on through the remaining rows until MAXZOEK ends the
                // loop.
                figureEnd = store::MAXZOEK;
            } else {
                store::curRow = store::searchFrom;
                store::findFigureFromStart();
                figureStart = store::figStart;
                figureEnd = store::figEnd;
                r = figureStart;
            }
        }
        if (plottingActive == 0) break;
        commands::pollInput(0);
        if (commands::lastKeyCode == 27) {
            // Cleared before the question, so that one Esc asks once. An answer other than 1 stops
            // the job, and cutPanels sees it in plottingActive.
            commands::lastKeyCode = 0;
            if (askPlottingQuestion(languageText(textGoOn)) != 1) {
                plottingActive = 0;
                break;
            }
        }
        if (r >= store::MAXZOEK) break;
        const store::Row row = store::rowAt(r);
        const int32_t code = vb::CLng(row.x);
        // Marker rows have a negative x; rows from 0 up are coordinates and are passed over.
        if (code >= 0) continue;
        if (code == codeFigureBox) {
            r += store::markerCount(row) + 1;
            continue;
        }
        // Each segment is handled twice: drawn on the canvas with plottingActive at 0, then loaded
        // again and traced with it at 1. A stop during tracing is noticed at the head of the next
        // round.
        plottingActive = 0;
        render::viewMode = viewDrawing;
        store::curRow = r;
        store::loadCurrentSegment();
        // The type carries the colour with 100 added: 103 gives colour 3.
        int16_t colour = static_cast<int16_t>(store::curType - 100);
        render::drawBufferedSegment(colour);
        {
            const ViewsExchanged views;
            plottingActive = 1;
            render::viewMode = viewTracing;
            store::curRow = r;
            store::loadCurrentSegment();
            colour = static_cast<int16_t>(store::curType - 100);
            render::traceSegment(colour);
            commands::cursorOp(4, render::canvasWidth - 10, 10);
        }
        // Leaves r on the segment's last row, since the loop itself steps one further: a marker in
        // row 20 with count 4 leads to 25, and the next row read is 26.
        r += store::markerCount(row) + 1;
    }
    commands::cursorOp(4, 200, 200);
}

void drawPanelDivision(int16_t mode) {
    platform::Canvas& canvas = platform::tekening;
    // A mode other than 1 paints the same lines in white and hides the labels, which takes the
    // division away on a white canvas.
    const bool show = mode == 1;
    const int32_t lengthColour = show ? platform::rgb(0, 255, 55) : platform::rgb(255, 255, 255);
    const int32_t rowColour = show ? platform::rgb(0, 55, 255) : platform::rgb(255, 255, 255);
    canvas.drawStyle = platform::drawStyleDash;
    const PanelSizes p = panelSizes();
    const double f = render::zoom / store::unitCm;
    if (p.xCm > 0 && f > 0) {
        const double lengths = std::ceil(drawingLengthCm() / p.xCm);
        for (int32_t i = 1; i <= lengths; ++i) {
            const double x = render::offX + i * p.xCm * f;
            // Lines further right lie far outside the canvas, so the rest of the columns need no
            // drawing.
            if (x >= 30000) break;
            canvas.line(vb::CLng(x), 16, vb::CLng(x), render::canvasHeight - 16, lengthColour);
        }
    }
    if (!show) hidePanelLabels();
    const double rowHeight = (p.yCm - p.overlapCm) * f;
    if (rowHeight > 0) {
        for (int32_t i = 1; i <= panelCount; ++i) {
            // The two lines of a row enclose the strip it shares with the next: with 60 cm width
            // and 1 cm overlap they lie at 59 and 60 cm for row 1, and row 2 starts at 59. Canvas
            // y grows downwards, so far rows go negative and are held at -30000.
            const double y1 = std::max(render::offY - i * rowHeight, -30000.0);
            const double y2 = std::max(render::offY - (p.overlapCm * f + i * rowHeight), -30000.0);
            canvas.line(6, vb::CLng(y1), render::canvasWidth - 7, vb::CLng(y1), rowColour);
            canvas.line(6, vb::CLng(y2), render::canvasWidth - 7, vb::CLng(y2), rowColour);
            // Just the first ten rows get a label; the lines of later rows are still drawn.
            if (i > 10) continue;
            // Puts the label at three tenths of the row's height: 0.3 for row 1, 1.3 for row 2.
            // The next line keeps it from going off the top.
            const double y3 = std::max(render::offY - (i - 0.7) * rowHeight, -30000.0);
            const int32_t b = std::max(vb::CLng(y3), 2);
            commands::ControlState& label = commands::panellabel[static_cast<size_t>(i - 1)];
            label.top = vb::CLng(b - render::offY / 40);
            label.left = 50;
            if (show) label.visible = true;
        }
    }
    // The dashes would otherwise stay in force for later drawing on this canvas.
    canvas.drawStyle = platform::drawStyleSolid;
    canvas.refresh();
    commands::showMainWindowState();
}

// Sends pen-up moves alone, so nothing is cut. stepsPerUnit and plotterResolution must fit the
// present set-up, as the way is computed from them.
void runToEndAndBack() {
    const commands::CanvasPointerKept pointer;
    if (DISKPLOT == 0 || DISKPLOT == 25 || DISKPLOT == 26) {
        commands::tekeningPointer = commands::CanvasPointer::hourglass;
        plottingActive = 1;
        std::string path;
        try {
            openPlotOutput(path);
            commands::showMessage(textPlotting, "");
            const ViewsExchanged views;
            const int32_t r = plotterResolution;
            int32_t e = vb::CLng(store::rowAt(3).x * stepsPerUnit);
            // A plate longer than the plotter limits the way to five steps before the plotter's
            // end.
            if (panelSizeX < static_cast<float>(e)) e = vb::CLng(panelSizeX - 5);
            // At 400 steps per cm the moves go to 0, 800, then 400, 0, then 800, 800: one cm
            // further each time, swinging two cm across.
            int32_t y = 2 * r;
            // Without a resolution there are no 1 cm steps: only the end and the way back.
            for (int32_t x = 0; r > 0 && x <= e; x += r) {
                writePlotterCommand(penUpCommand, x, y);
                y = y == 0 ? 2 * r : 0;
            }
            writePlotterCommand(penUpCommand, e, y);
            writePlotterCommand(penUpCommand, 0, 0);
        } catch (const platform::RuntimeError& e) {
            tellUser("error" + vb::strDouble(e.number()) + "  " + e.description());
        }
        // Also reached after an error, so that the output is closed and the job does not count as
        // running.
        plottingActive = 0;
        closePlotOutput(); // no end sequence
    }
    commands::showMessage(0, "");
}

} // namespace plot
