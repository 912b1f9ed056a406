// The plot's output channel: the one switch on the output mode, the opening that sends the
// plotter's initialisation, and the writing of each finished command line. Plot files, the
// HPGL and Pacer exports and the parallel port go to a sequential output file; the serial port
// waits for the plotter's acknowledgement of every line; the spooler prints one raw job on the
// queue chosen for the plotter's port (plot/spooleroutput.h).
#pragma once

#include "shared/inputstate.h"
#include "platform/outputfile.h"
#include "platform/ports.h"
#include "platform/runtimeerror.h"
#include "render/plotmoves.h"

#include <cstddef>
#include "shared/plottervalues.h"

#include <cstdint>
#include <string>

namespace plot {

// The device of the chosen output: "LPT1:", the whole serial port text
// ("COM1:9600,N,8,1,XonXoff"), or the output entry's text until the plot dialog reduces it.
extern std::string THISPLOTDEVICE;
// The port or file the output goes to, for messages ("LPT1:", "COM2:", a file's path).
extern std::string outputDeviceName;
// The plot's output file (plot file and exports).
extern platform::SequentialOutputFile plotOutputFile;
// -1 once the first plot output of the run was opened.
extern int16_t spoolerStarted;
// The plotter's serial port (mode 26); it keeps its settings between plots.
extern platform::SerialPort plotSerialPort;
// What the plotter sent while writeComPort waited for the acknowledgement of the last line.
extern std::string comReply;
// How long writeComPort waits for an acknowledgement, in seconds (tests shorten it).
extern double comReplyLimitSeconds;

void resetPlotOutput();

// Opens the channel of DISKPLOT and sends the plotter's initialisation, speed and knife
// pressure (the HPGL and Pacer exports get the initialisation only, the EPS/AI export the header
// from its template); then the filter and the writer start from their plot-start positions. path: the export's file for modes 3, 4 and 7; it becomes the
// set-up's port or the plot file's path for the others. The caller sets plottingActive to 1
// first; a failure asks the user, who may have it tried again or stop (plottingActive 0).
void openPlotOutput(std::string& path);

// Writes line, commandTerminator, CR and LF to the channel, from byte `sent` of that text on,
// and advances `sent` past what went out: a write that failed part-way and is tried again sends
// only the rest. Raises the channel's failure.
void writeChannelLine(const std::string& line, size_t& sent);
void writeChannelLine(const std::string& line);

// Sets the serial port up from a device text such as "COM1:9600,N,8,1,XonXoff" (port number,
// settings "9600,N,8,1", handshaking from "none", "XonXoff", "Hardware" or "Hardw+Xon"; any
// other handshake text leaves the mode as it was) and opens it, closing it first when open.
void openSerialPort(const std::string& device);

// Writes text to the serial port from byte `sent` on (advancing it as the port takes bytes)
// and waits for a reply holding "!", pumping events. After comReplyLimitSeconds without one it
// asks Abort (the plot stops), Retry (waits again) or Ignore (goes on). A port that fails or
// whose other end went away raises.
void writeComPort(const std::string& text, size_t& sent);
void writeComPort(const std::string& text);

// Closes plotOutputFile and the serial port; nothing happens to one that is not open. A
// spooler job ends after a page with one empty line (a failure is reported and the job thrown
// away).
void closePlotOutput();

// Ends a plot that was cut whole: the end sequence through the knife stage ("EIND" when the
// set-up has an end command and endpageuit is 0, else a pen-up move to the origin; exports
// always the move, and the EPS/AI export its trailer after it), then the channel is closed and
// the engine left idle.
void finishPlotOutput();

// Closes the whole channel of a plot that stops without its end sequence (stopped by the user,
// failed, or nothing to cut); nothing more reaches the plotter, and a spooler job is cancelled.
void abortPlotOutput();

// The plot's go-on-or-stop question (language text text, caption "plotting", no Esc): 1 go on,
// 2 stop.
int16_t askPlottingQuestion(const std::string& text);

// Runs step until it succeeds: a run-time failure asks the plotting question with the text
// describe(failure) gives (clearKey: the key left for the plot is cleared afterwards), and the
// user has the step tried again or stops the plot (plottingActive 0, false returned).
template <class Step, class Describe> bool tryPlotStep(Step step, Describe describe, bool clearKey = false) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const platform::RuntimeError& e) {
            const int16_t answer = askPlottingQuestion(describe(e));
            if (clearKey) commands::lastKeyCode = 0;
            if (answer != 1) {
                plottingActive = 0;
                return false;
            }
        }
    }
}

} // namespace plot
