#include "plot/plotoutput.h"

#include "commands/inputstate.h"
#include "commands/messages.h"
#include "files/outfilelists.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "plot/commandwriter.h"
#include "plot/cutpathfilter.h"
#include "plot/epsoutput.h"
#include "plot/knifecompensation.h"
#include "plot/plotmoves.h"
#include "plot/plottersetup.h"
#include "startup/languagetexts.h"
#include "startup/menustart.h"
#include "startup/usermessage.h"
#include "store/drawingrows.h"

#include <algorithm>

namespace plot {

int16_t DISKPLOT = 0;
std::string THISPLOTDEVICE;
std::string outputDeviceName;
platform::SequentialOutputFile plotOutputFile;
int16_t spoolerStarted = 0;

void resetPlotOutput() {
    DISKPLOT = 0;
    THISPLOTDEVICE.clear();
    outputDeviceName.clear();
    plotOutputFile.close();
    spoolerStarted = 0;
}

int16_t askPlottingQuestion(const std::string& text) {
    std::string button1, button2;
    return startup::showUserMessage(text, 260, "plotting", button1, button2, 0);
}

namespace {

using startup::crlf;

bool throughSpoolerOrPort() { return DISKPLOT == 0 || DISKPLOT == 25 || DISKPLOT == 26; }

// The open's question after a failure; the user may have the failed step tried again.
std::string openFailureText(const platform::RuntimeError& e) {
    const int n = e.number();
    std::string text;
    if (n == platform::errFileNotFound || n == 64) {
        platform::beep();
        text = outputDeviceName + "  " + startup::languageText(175);
    } else if (n >= 8000 && n <= 8021) {
        text = "error" + vb::strDouble(n) + "  " + e.description() + " COM port problem ?";
    } else {
        text = "error" + vb::strDouble(n) + "  " + e.description() + " ? disk /" + startup::languageText(265);
    }
    return text + crlf + startup::languageText(266);
}

template <class Step> bool openStep(Step step) { return tryPlotStep(step, openFailureText, true); }

// A start line of the plot, written whole even when a write fails part-way and is tried again.
bool sendStartLine(const std::string& text) {
    size_t sent = 0;
    return openStep([&] { plotOutputFile.write(text, sent); });
}

// The knife pressure as the plotter takes it: a "Preart" plotter takes tenths of its range,
// kept within 10 to 90 in the set-up.
std::string knifePressureValue() {
    if (plotterType != "Preart") return std::to_string(knifepres);
    knifepres = std::clamp<int16_t>(knifepres, 10, 90);
    return std::to_string(vb::CInt(knifepres / 10.0));
}

void sendPlotStart() {
    if (DISKPLOT == diskPlotEpsExport) {
        beginEpsFile();
        std::string header;
        if (openStep([&] { header = epsHeaderText(epsHeaderTemplateFile); })) sendStartLine(header);
        return;
    }
    if (DISKPLOT == 4 || DISKPLOT == 7) {
        sendStartLine(plotterInitBlock + crlf);
        return;
    }
    if (!plotterInitBlock.empty() && !sendStartLine(plotterInitBlock + crlf)) return;
    if (velo > 0 && !speedCommand.empty() &&
        !sendStartLine(speedCommand + std::to_string(velo) + commandTerminator + crlf))
        return;
    if (knifepres >= 1 && !knifePressureCommand.empty())
        sendStartLine(knifePressureCommand + knifePressureValue() + commandTerminator + crlf);
}

} // namespace

void openPlotOutput(std::string& path) {
    spoolerStarted = -1;
    stepsPerUnit = static_cast<float>(plotterResolution * store::unitCm);
    outputDeviceName.clear();
    if (throughSpoolerOrPort()) {
        path = plotterPort;
        const auto colon = path.find(':');
        if (colon != std::string::npos) outputDeviceName = path.substr(0, colon + 1);
    } else {
        if (DISKPLOT == 1) path = files::outFilePath;
        // Steps in the EPS/AI export are hundredths of a typographic point.
        if (DISKPLOT == diskPlotEpsExport)
            stepsPerUnit = static_cast<float>(plotterResolution * double{store::unitCm} / 0.352777);
        outputDeviceName = path;
    }

    const bool opened = openStep([&] {
        // The spooler and the ports have no channel yet.
        if (throughSpoolerOrPort()) platform::raiseError(platform::errDeviceUnavailable, path);
        plotOutputFile.open(path);
    });
    if (opened) sendPlotStart();

    // The first move of the plot is never taken for a repeat.
    plotterPosX = plotterPosY = 0.0f;
    lastPlotX = lastPlotY = -500.0f;
    prevMoveX = prevMoveY = -1500.0f;
}

void writeChannelLine(const std::string& line, size_t& sent) {
    const std::string text = line + commandTerminator + crlf;
    if (throughSpoolerOrPort()) platform::raiseError(platform::errDeviceUnavailable);
    plotOutputFile.write(text, sent);
}

void writeChannelLine(const std::string& line) {
    size_t sent = 0;
    writeChannelLine(line, sent);
}

void closePlotOutput() { plotOutputFile.close(); }

void finishPlotOutput() {
    const bool exportFile = DISKPLOT == diskPlotEpsExport || DISKPLOT == 4 || DISKPLOT == 7;
    if (!exportFile && !endCommand.empty() && endpageuit == 0)
        compensateKnife("EIND", 0, 0);
    else
        compensateKnife("PU", 0, 0);
    if (DISKPLOT == diskPlotEpsExport) writeEpsTrailer();
    closePlotOutput();
    plottingActive = 0;
    lastPlotX = -500.0f;
    prevMoveX = -500.0f;
}

void abortPlotOutput() { closePlotOutput(); }

int16_t checkSpoolerDriver() {
    commands::showMessage(0, "No spooler printer can take the plot: choose the direct port or a file.");
    return 0;
}

} // namespace plot
