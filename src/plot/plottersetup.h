// The plotter set-up: everything the plot engine knows about the cutter, read from a set-up
// file ("qlosetup.ini", the active one, or a numbered "qlosetu1.ini" .. "qlosetu9.ini") and
// saved back from the plot dialog, and the plot dialog's two lists the reader fills.
#pragma once

#include "shared/mainwindowstate.h"
#include "shared/choicelist.h"

#include "shared/plottervalues.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plot {

// The record, in the order of the set-up file.
extern int16_t plotterNumber;      // N of the set-up file it came from
extern std::string plotterName;    // the database header from its fifth character on
extern std::string plotterInitBlock; // the definition lines joined, sent at the start of a plot
extern float panelSizeX;          // usable length along X (the feed), in plotter steps
extern std::string pageCommand, nextCopyCommand, endCommand, endCutOffCommand, sizeQueryCommand;
extern std::string penUpCommand, penDownCommand; // mnemonics sent for "PU" and "PD"
// "LPT1:" or "COM", a digit, ":" and baud rate, parity, data bits, stop bits and handshake.
extern std::string plotterPort;
extern std::string coordSeparator, commandTerminator;
extern std::string selectPenCommand, speedCommand, knifePressureCommand;
extern int16_t relativeCoordinates; // 1: moves go out as differences from the last position
extern std::string plotterType;     // dialect keyword, "" for the plain dialect
// The options the plot dialog sets.
extern int16_t skipplot, plotkaderuit, penlift, mescorr, endpageuit, overlap, multiplot, printpaus, velo,
    endcutoff, knifepres;
extern int16_t savedVelo, savedKnifepres; // what the reader last read for velo and knifepres
extern int16_t plotCopies;     // number of plots of the drawing; 1 at start
// The active set-up could not be read and the user has been told so in this run: the start
// dialog's preselection and the main window's load report it once between them.
extern bool activeSetupFailureTold;
extern int16_t epsMaxSegments; // longest EPS path, in segments, before it is split; 1500 at start

// The plot dialog's plotter-number list (entry n - 1 shows n) and output list (0 spooler,
// 1 direct port, 2 file); the dialog's rules (plotdialog.h) are their click handlers.
extern ChoiceList plotnum, outport;
// The dialog's save button, and every caption it showed since the last reset, oldest first
// (they change faster than anyone reads them).
extern commands::ControlState bewaarbutton;
extern std::vector<std::string> bewaarbuttonCaptions;

void resetPlotterSetup();

// "qlosetup.ini" for -1, else "qlosetu" and the digits of n and ".ini".
std::string setupFileName(int16_t n);

// Reads set-up n (-1 the active one) into the record. Once the language table is loaded in
// full it also fills and selects the plot dialog's two lists (running their handlers) and sets
// THISPLOTDEVICE to the chosen output entry. Raises, naming the file: 53 when it is missing,
// 62 when it ends before the knife-pressure line (also when no line is a separator, "+++++" at
// characters 2 to 5), 6 for a number outside 16 bits, 380 for a stored number no list entry
// has; the fields read before the failure keep their new values.
void readPlotterSetupFile(int16_t n);

// The save button: rewrites the numbered set-up of the chosen plotter number from the record,
// keeping its lines up to the resolution, and copies it to the active set-up. Refused with a
// message when no plotter number is chosen; a set-up that cannot be read or written is
// reported and left as it was.
void bewaarbutton_Click();

// The first comma of text splits it into head and rest; without one head is the whole text
// and rest is left as it was. Nothing is trimmed.
void splitAtComma(const std::string& text, std::string& head, std::string& rest);

// True when a set-up line is a separator: characters 2 to 5 are "++++".
bool isSetupSeparator(const std::string& line);

} // namespace plot
