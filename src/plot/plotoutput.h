// The plot's output channel: the one switch on the output mode, the opening that sends the
// plotter's initialisation, and the writing of each finished command line. Plot files and the
// HPGL and Pacer exports go to a sequential output file; the spooler and the ports come later.
#pragma once

#include "commands/inputstate.h"
#include "platform/outputfile.h"
#include "platform/runtimeerror.h"
#include "plot/plotmoves.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace plot {

// 0 spooler, 1 plot file, 3 EPS/AI export, 4 HPGL export, 7 Pacer export, 25 parallel port,
// 26 serial port.
extern int16_t DISKPLOT;

constexpr int16_t diskPlotEpsExport = 3;

// The device of the chosen output: "LPT1:", the whole serial port text
// ("COM1:9600,N,8,1,XonXoff"), or the output entry's text until the plot dialog reduces it.
extern std::string THISPLOTDEVICE;
// The port or file the output goes to, for messages ("LPT1:", "COM2:", a file's path).
extern std::string outputDeviceName;
// The plot's output file (plot file and exports).
extern platform::SequentialOutputFile plotOutputFile;
// -1 once the first plot output of the run was opened.
extern int16_t spoolerStarted;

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

// Closes plotOutputFile; nothing happens when it is not open.
void closePlotOutput();

// Ends a plot that was cut whole: the end sequence through the knife stage ("EIND" when the
// set-up has an end command and endpageuit is 0, else a pen-up move to the origin; exports
// always the move, and the EPS/AI export its trailer after it), then the channel is closed and
// the engine left idle.
void finishPlotOutput();

// Closes the whole channel of a plot that stops without its end sequence (stopped by the user,
// failed, or nothing to cut); nothing more reaches the plotter.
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

// Looks for a usable spooler printer and makes it the current one: 1 found, 0 not (the user is
// told in the command label). Until the spooler channel is built no printer is usable.
int16_t checkSpoolerDriver();

} // namespace plot
