// The start dialog's plotter panel Plotterframe: it lists the plotter database "QLOPLOTR.ini",
// shows the chosen plotter's definition in the Info window, lets the user set its usable panel
// length and width (cm or inch) and its port, and writes the numbered set-ups "qlosetu1.ini",
// "qlosetu2.ini" ... from it, each copied to the active set-up "qlosetup.ini". The controls are
// plain state that the panel's window copies to its widgets; the handlers are what their
// events run, and none lets a failure escape: a missing or broken file is reported.
#pragma once

#include "shared/mainwindowstate.h"
#include "shared/choicelist.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plot {

// The number of the set-up the OK writes next: 1 after the Plotters button, 10 closes the panel.
extern int16_t plotternr;
// Unit factor of the size boxes: 1 for cm, 2.54 for inch.
extern float plotcmmmm;
// The panel is open because the start found no plotter set-up: the first set-up written closes
// it, so the start can go on; opened by the Plotters button it offers set-up after set-up.
extern bool choosingFirstPlotter;
// The plotter whose record was read last: its index, noPlotterRead, or preselectingPlotter
// while preselectCurrentPlotter selects entries (the list's click then reads nothing).
extern int16_t oudplotlistindex;
constexpr int16_t noPlotterRead = -1;
constexpr int16_t preselectingPlotter = -100;

extern commands::ControlState Plotterframe;
extern ChoiceList plotlist;     // the database's plotters
extern ChoiceList cmlistbox;    // "cm.", "inch"
extern ChoiceList plotpoortbox; // "LPT1:" .. "COM3:"
extern ChoiceList baudbox, paritybox, handshakebox;
// Text boxes (caption = their text): the number N the OK writes, the usable length and width.
extern commands::ControlState plotnumbox, panelxbox, panelybox;
// The captions of the baud, parity and handshake lists, enabled with them.
extern commands::ControlState Label8, Label9, Label12;
extern commands::ControlState plotterdetailsbutton, plotOKbutton;
// The control that has the keyboard focus ("plotlist", "plotOKbutton"), for the window.
extern std::string panelFocus;

constexpr const char* plotterDatabaseFile = "QLOPLOTR.ini";

// A record of the plotter database: a start line "====", the header, definition lines, a
// separator "+++++", and the template lines T1 .. T18 (resolution, length, width, page, next
// copy, end, end cut-off, size query, pen up, pen down, port, separator, terminator, select pen,
// speed, knife pressure, "ABSOLUTE" or "RELATIVE", dialect), each with its comment.
struct PlotterDatabaseRecord {
    std::string header;
    std::vector<std::string> definitions;
    std::string separator;
    std::array<std::string, 18> templateLines;
};

void resetPlotterPanel();

// What the start dialog's load puts in the panel: the port, baud, parity, handshake and unit
// lists, "cm." chosen.
void fillPlotterPanelLists();

// The database's headers from their fourth character on, in file order (error 53 without the
// database). A start line that is the file's last line begins no record.
std::vector<std::string> listPlotterDatabase();
// The records whose header is longer than 10 characters and reads entry from its fourth
// character on, in file order (headers of 10 characters or fewer can never be chosen).
// Error 53 without the database, 62 when such a record ends before its last template line.
std::vector<PlotterDatabaseRecord> findPlotterRecords(const std::string& entry);

// Puts the active set-up's plotter, size and port into the panel; nothing without
// "qlosetup.ini", and a set-up that cannot be read is reported and preselects nothing.
void preselectCurrentPlotter();

// The Plotters button: opens the panel at set-up 1 and lists the database.
void plotterbutton_Click();
// The start without a plotter set-up: the same, for one plotter (choosingFirstPlotter).
void openPanelForFirstPlotter();
// A plotter chosen: its record gives the resolution, sizes, port and definition lines.
void plotlist_Click();
// A size box left: the typed size in steps, shown again in the box's unit.
void panelxbox_Validate();
void panelybox_Validate();
void cmlistbox_Click();
void plotpoortbox_Click();
// Shows or hides the Info window with the chosen plotter's definition beside the dialog.
void plotterdetailsbutton_Click();
// Writes set-up plotternr from the chosen plotter's record and makes it the active set-up.
void plotOKbutton_Click();

// Both size boxes in the unit of cmlistbox.
void showPanelSizes();
// Enables the serial lists for a COM port (each without a choice gets 9600, N,8,1, Hardware),
// disables them and clears baud and parity for an LPT port.
void enableSerialBoxes(const std::string& port);
// Cuts line before its first apostrophe, if it has one; value = the (cut) line.
void stripSetupComment(std::string& line, std::string& value);

} // namespace plot
