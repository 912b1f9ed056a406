#include "plot/plotoutput.h"
#include "shared/plottervalues.h"
#include "render/capture.h"

#include "shared/inputstate.h"
#include "shared/messages.h"
#include "shared/outfilelists.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/ports.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "plot/commandwriter.h"
#include "plot/cutpathfilter.h"
#include "plot/epsoutput.h"
#include "plot/knifecompensation.h"
#include "render/plotmoves.h"
#include "plot/plottersetup.h"
#include "plot/spooleroutput.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"

#include <algorithm>
#include <cctype>

namespace plot {

std::string THISPLOTDEVICE;
std::string outputDeviceName;
platform::SequentialOutputFile plotOutputFile;
int16_t spoolerStarted = 0;
platform::SerialPort plotSerialPort;
std::string comReply;
double comReplyLimitSeconds = 300;

void resetPlotOutput() {
    DISKPLOT = 0;
    THISPLOTDEVICE.clear();
    outputDeviceName.clear();
    plotOutputFile.close();
    spoolerStarted = 0;
    plotSerialPort.close();
    plotSerialPort.commPort = 1;
    plotSerialPort.settings = "9600,N,8,1";
    plotSerialPort.handshaking = platform::handshakeNone;
    comReply.clear();
    comReplyLimitSeconds = 300;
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
    if (n == platform::errPermissionDenied && (DISKPLOT == 25 || DISKPLOT == 26) && !e.detail().empty()) {
        text = platform::deviceAccessDeniedText(e.detail());
    } else if (n == platform::errFileNotFound || n == platform::errBadFileNameOrPort) {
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

// Writes text to the channel of the current mode from byte `sent` on.
void writeToChannel(const std::string& text, size_t& sent) {
    if (DISKPLOT == 26) {
        writeComPort(text, sent);
    } else if (DISKPLOT == 0) {
        if (sent < text.size()) spoolerPrinter.print(text.substr(sent));
        sent = text.size();
    } else {
        plotOutputFile.write(text, sent);
    }
}

// Opens the spooler's job on the queue for the set-up's port. Without such a queue the plot
// stops: it is never printed on some other queue.
bool openSpooler() {
    int16_t found = 0;
    if (!openStep([&] { checkSpoolerDriver(found); })) return false;
    if (found == 0) {
        plottingActive = 0;
        return false;
    }
    return openStep([] {
        spoolerPrinter.cancel(); // nothing of an earlier job goes out with this one
        startSpoolerPage();
    });
}

// Ends the spooler's job after a page of empty lines (lines: how many).
void endSpoolerDocument(int lines) {
    if (spoolerStarted == -1) {
        spoolerPrinter.newPage();
        std::string empty;
        for (int i = 0; i < lines; ++i) empty += crlf;
        spoolerPrinter.print(empty);
    }
    spoolerPrinter.endDocument();
}

// A start line of the plot, written whole even when a write fails part-way and is tried again.
bool sendStartLine(const std::string& text) {
    size_t sent = 0;
    return openStep([&] { writeToChannel(text, sent); });
}

// The parallel port: only a port name of the table leads to a device, which is opened without
// creating or emptying anything; any other text is refused as a bad file name.
void openParallelPort(const std::string& port) {
    const std::string device = platform::portDevice(port);
    if (device.empty()) platform::raiseError(platform::errBadFileNameOrPort, port);
    plotOutputFile.openDevice(device);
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

    const bool opened = DISKPLOT == 0 ? openSpooler() : openStep([&] {
        if (DISKPLOT == 26)
            openSerialPort(THISPLOTDEVICE);
        else if (DISKPLOT == 25)
            openParallelPort(path);
        else
            plotOutputFile.open(path);
    });
    if (opened) sendPlotStart();
    // The command lines start on a page of their own.
    if (DISKPLOT == 0 && plottingActive == 1 && spoolerStarted == -1) openStep(startSpoolerPage);

    // The first move of the plot is never taken for a repeat.
    plotterPosX = plotterPosY = 0.0f;
    lastPlotX = lastPlotY = -500.0f;
    prevMoveX = prevMoveY = -1500.0f;
}

void writeChannelLine(const std::string& line, size_t& sent) {
    const std::string text = line + commandTerminator + crlf;
    if (DISKPLOT != 0) {
        writeToChannel(text, sent);
        return;
    }
    // A spooler page holds 41 command lines after its empty first line.
    if (sent < text.size()) {
        writeToChannel(text, sent);
        ++spoolerLineCount;
    }
    if (spoolerLineCount > 40) startSpoolerPage();
}

void writeChannelLine(const std::string& line) {
    size_t sent = 0;
    writeChannelLine(line, sent);
}

void openSerialPort(const std::string& device) {
    plotSerialPort.close();
    plotSerialPort.commPort = static_cast<int16_t>(device.size() > 3 && std::isdigit(static_cast<unsigned char>(device[3]))
                                                       ? device[3] - '0'
                                                       : 0);
    // After "COMn:" come the settings, which end two places after the first comma from the
    // ninth character on (the comma before the stop bits), then a comma and the handshake.
    const std::string rest = device.size() > 5 ? device.substr(5) : std::string();
    const size_t comma = rest.find(',', 8);
    const size_t settingsEnd = comma == std::string::npos ? rest.size() : std::min(rest.size(), comma + 2);
    plotSerialPort.settings = rest.substr(0, settingsEnd);
    const std::string handshake = settingsEnd + 1 < rest.size() ? rest.substr(settingsEnd + 1) : std::string();
    comReply.clear();
    if (handshake.empty() || handshake == "none") plotSerialPort.handshaking = platform::handshakeNone;
    else if (handshake == "XonXoff") plotSerialPort.handshaking = platform::handshakeXonXoff;
    else if (handshake == "Hardware") plotSerialPort.handshaking = platform::handshakeRtsCts;
    else if (handshake == "Hardw+Xon") plotSerialPort.handshaking = platform::handshakeBoth;
    plotSerialPort.open();
}

void writeComPort(const std::string& text, size_t& sent) {
    comReply.clear();
    plotSerialPort.output(text, sent);
    // The wait runs on the monotonic clock, so neither midnight nor a clock change moves it.
    constexpr int portWaitMs = 20;
    for (;;) {
        const double start = platform::monotonicSeconds();
        while (comReply.find('!') == std::string::npos &&
               platform::monotonicSeconds() - start < comReplyLimitSeconds) {
            if (plotSerialPort.waitForInput(portWaitMs)) comReply += plotSerialPort.input();
            platform::pumpEvents();
        }
        if (comReply.find('!') != std::string::npos) {
            comReply.clear();
            return;
        }
        const int answer = platform::messageBox(" ERROR, more tan 300 sec no responce" + crlf + "plotter port is busy??", "",
                                                platform::buttonsAbortRetryIgnore);
        if (answer == platform::answerRetry) continue;
        if (answer == platform::answerAbort) plottingActive = 0;
        return;
    }
}

void writeComPort(const std::string& text) {
    size_t sent = 0;
    writeComPort(text, sent);
}

void closePlotOutput() {
    plotOutputFile.close();
    plotSerialPort.close();
    if (DISKPLOT != 0 || !spoolerPrinter.jobStarted()) return;
    try {
        endSpoolerDocument(1);
    } catch (const platform::RuntimeError& e) {
        spoolerPrinter.cancel();
        std::string button1, button2;
        startup::showUserMessage("error" + vb::strDouble(e.number()) + "  " + e.description() + startup::languageText(265),
                                 startup::messageNote, "plotting", button1, button2, 1);
    }
}

void finishPlotOutput() {
    const bool exportFile = DISKPLOT == diskPlotEpsExport || DISKPLOT == 4 || DISKPLOT == 7;
    if (!exportFile && !endCommand.empty() && endpageuit == 0)
        compensateKnife("EIND", 0, 0);
    else
        compensateKnife("PU", 0, 0);
    if (DISKPLOT == diskPlotEpsExport) writeEpsTrailer();
    if (DISKPLOT == 0)
        endSpoolerDocument(3);
    else
        closePlotOutput();
    plottingActive = 0;
    lastPlotX = -500.0f;
    prevMoveX = -500.0f;
}

void abortPlotOutput() {
    plotOutputFile.close();
    plotSerialPort.close();
    // The job is thrown away: none of its lines go out, with this plot or the next one.
    spoolerPrinter.cancel();
    spoolerLineCount = 0;
}

} // namespace plot
