#include "plot/commandwriter.h"
#include "shared/plottervalues.h"
#include "render/plotmoves.h"

#include "shared/inputstate.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "plot/cutpathfilter.h"
#include "plot/epsoutput.h"
#include "plot/knifecompensation.h"
#include "plot/plottersetup.h"
#include "plot/plotoutput.h"
#include "plot/spooleroutput.h"
#include "render/pens.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"

namespace plot {

float plotterPosX = 0.0f, plotterPosY = 0.0f;
int16_t previewLastX = 0, previewLastY = 0;

namespace {
// When the Esc check last pumped the program's events (monotonic seconds).
double lastEscPoll = -1.0;
} // namespace

void resetCommandWriter() {
    lastEscPoll = -1.0;
    plotterPosX = plotterPosY = 0.0f;
    previewLastX = previewLastY = 0;
    previewOffsetX = previewOffsetY = 0;
    previewScale = 1.0f;
}

void previewPoint(double x, double y, int16_t& px, int16_t& py) {
    if (stepsPerUnit == 0.0f) platform::raiseError(platform::errDivisionByZero);
    px = vb::CInt(previewOffsetX + previewScale * x / stepsPerUnit);
    py = vb::CInt(previewOffsetY - previewScale * y / stepsPerUnit);
}

std::string plotterNumberText(double v) { return std::to_string(vb::CLng(v)); }

namespace {

using startup::crlf;

bool containsIgnoringCase(const std::string& text, const std::string& word) {
    return startup::upperCaseText(text).find(startup::upperCaseText(word)) != std::string::npos;
}

// ---- Dialects: the page and end texts of the plotters that need their own. A plotter's
// dialect keyword (plotterType) is searched for each row's keyword, in the table's order; every
// row found replaces the text, so the last one found wins.

struct DialectRow {
    const char* keyword;
    // The page text from n, the panel's length; nullptr: the row changes no page text.
    std::string (*page)(const std::string& n);
    // The end text from n (the panel's length and the margin) and the margin.
    std::string (*end)(const std::string& n, int margin);
    bool onlyToSpoolerOrFile; // the end text only while DISKPLOT is below 2
};

// The feed past the cut, then the sheet's end for the plotters that cut it off.
std::string colorCammEnd(const std::string&, int margin) {
    const double length = static_cast<double>(store::rowAt(3).x); // the work area's length
    return endCommand + "PU0,0;IN;PU" + plotterNumberText(stepsPerUnit * length + margin) + ",0;PD;PG;";
}

const DialectRow dialects[] = {
    {"Houston", [](const std::string& n) { return "F" + n; },
     [](const std::string& n, int) { return "F" + n + commandTerminator + crlf; }, false},
    {"Aristo", [](const std::string& n) { return "PU" + n + ",0;" + crlf + "SO"; },
     [](const std::string& n, int) { return "PU" + n + ",0;" + crlf + "PU;SP;SO"; }, false},
    {"Calcom", [](const std::string& n) { return "PU" + n + ",0;" + crlf + "PU;IN;SP;IN;PU"; },
     [](const std::string& n, int) { return "PU" + n + ",0;" + crlf + "PU;IN;SP;IN;PU"; }, false},
    {"Preart", nullptr,
     [](const std::string&, int margin) {
         return std::string(margin == 200 ? "H\nM100,0\nH" : "H\nM400,0\nH");
     },
     false},
    {"ColorCamm", nullptr, colorCammEnd, true},
};

// The page ("PAGE") or end ("EIND") text in the plotter's dialect.
std::string dialectText(bool end) {
    std::string text;
    int margin = 0;
    if (end) {
        text = plotCopies > 1 && !nextCopyCommand.empty() ? nextCopyCommand : endCommand;
        margin = plotCopies > 1 ? 200 : 800;
    } else {
        text = pageCommand;
    }
    if (plotterType.empty()) return text;
    const std::string n = plotterNumberText(static_cast<double>(panelWindow.xEnd) - panelWindow.xStart + margin);
    for (const DialectRow& row : dialects) {
        if (!containsIgnoringCase(plotterType, row.keyword)) continue;
        if (!end && row.page) text = row.page(n);
        if (end && (!row.onlyToSpoolerOrFile || DISKPLOT < 2)) text = row.end(n, margin);
    }
    return text;
}

// Pumping the program's events costs more than writing a line, so the Esc check after a line
// pumps at most every few milliseconds (an Esc typed meanwhile is seen after a later line) and
// at once when scripted input waits.
constexpr double escPollInterval = 0.005;

void pollForEsc() {
    const double now = platform::monotonicSeconds();
    if (now - lastEscPoll < escPollInterval && !platform::scriptedInputWaiting()) return;
    lastEscPoll = now;
    commands::pollInput(0);
}

// The writer's question after a failure; the user may have the failed step tried again.
std::string writeFailureText(const platform::RuntimeError& e) {
    const std::string& disk = startup::languageText(265);
    std::string text = vb::strDouble(e.number()) + "  " + e.description();
    text += DISKPLOT == 0 ? disk : "diskette full ? / diskette " + (disk.size() > 9 ? disk.substr(9) : "");
    return text + crlf + startup::languageText(266);
}

template <class Step> bool tryStep(Step step) { return tryPlotStep(step, writeFailureText); }

void mirror(const std::string& command, double x, double y) {
    int16_t px = 0, py = 0;
    previewPoint(x + panelWindow.xStart, y + panelWindow.yStart, px, py);
    if (command == penDownCommand || command.rfind("cc", 0) == 0)
        render::drawCanvasLine(previewLastX, previewLastY, px, py, 31);
    else if (command == penUpCommand)
        render::drawCanvasPoint(px, py, 31);
    previewLastX = px;
    previewLastY = py;
}

// Builds the line of a move and follows the pen: absolute coordinates as they come, relative
// ones rounded against the tracked position so the rounding never drifts.
std::string moveLine(const std::string& command, double x, double y) {
    const bool relative = relativeCoordinates != 0;
    const double X = relative ? vb::roundHalfEven(x - plotterPosX) : x;
    const double Y = relative ? vb::roundHalfEven(y - plotterPosY) : y;
    std::string line = command + plotterNumberText(X) + coordSeparator + plotterNumberText(Y);
    plotterPosX = static_cast<float>(relative ? plotterPosX + X : x);
    plotterPosY = static_cast<float>(relative ? plotterPosY + Y : y);
    return line;
}

} // namespace

void writePlotterCommand(const std::string& command, double x, double y) {
    if (plottingActive == 0) return;
    std::string text;
    const bool pageOrEnd = command == "PAGE" || command == "EIND";
    if (pageOrEnd) {
        const bool end = command == "EIND";
        if (!tryStep([&] { text = dialectText(end); })) return;
        if (containsIgnoringCase(text, "PAUSE")) {
            // The word only makes the plot wait for the operator; it is never sent. On the
            // spooler the wait starts a new page (two at the end of a plot).
            for (int page = 0; DISKPLOT == 0 && page < (end ? 2 : 1); ++page)
                if (!tryStep(startSpoolerPage)) return;
            if (askPlottingQuestion(startup::languageText(654)) == 2) plottingActive = 0;
            return;
        }
        if (end && endcutoff == 1 && !endCutOffCommand.empty()) text = endCutOffCommand;
    } else if (command.size() > 2 && command.rfind("SP", 0) == 0) {
        text = command == "SPACE128" ? std::string(512, ' ') : selectPenCommand + command.substr(2);
    } else {
        if (!tryStep([&] { text = moveLine(command, x, y); })) return;
        if (!tryStep([&] { mirror(command, x, y); })) return;
        if (DISKPLOT == diskPlotEpsExport) {
            tryStep([&] { writeEpsPath(command, x / 100, y / 100); });
            return;
        }
    }

    // A write that failed part-way is tried again from where it stopped.
    size_t sent = 0;
    if (!tryStep([&] { writeChannelLine(text, sent); })) return;

    pollForEsc();
    if (commands::lastKeyCode == 27) {
        const int16_t answer = askPlottingQuestion(startup::languageText(266));
        commands::lastKeyCode = 0;
        if (answer == 2) plottingActive = 0;
        return;
    }
    lastSentCommand = penDownCommand;
}

} // namespace plot
