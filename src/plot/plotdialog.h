// The plot dialog plotform ("Plotcontrol"), in which the user prepares a plot: the active
// plotter set-up, the output, the panel size and overlap, copies, weed frame, end page and
// cut-off, the options frame (accuracy, corner lift, cuts per figure, knife offset), speed and
// knife pressure. The dialog keeps no values of its own: every handler changes the set-up or
// the plot state and ends in refreshPlotDialog, which rewrites every control from them and
// derives the output mode DISKPLOT and device THISPLOTDEVICE from the output list. Its
// controls are plain state here; the window (plotform.h) copies them and calls the handlers.
#pragma once

#include "shared/mainwindowstate.h"
#include "shared/plottervalues.h"

#include <cstdint>
#include <functional>
#include <string>

namespace plot {

struct PlotformState {
    bool visible = false;
    float left = 0, top = 0; // twips on the screen
};
extern PlotformState plotform;
// The panel choice dialog panelplotform: where it stands and whether it shows (its list, box and
// buttons are panelplot.h's).
extern PlotformState panelplotform;
extern int32_t refreshPlotDialogCalls;

// The plot dialog's number in activeFormId and the window registry; the test-plot dialog's.
constexpr int16_t plotformId = 9, testplotformId = 10;
constexpr int16_t keyF1 = 112;

using commands::ControlState;

// A horizontal scroll bar: its range and position. The rules below set the position and then
// run the bar's change rule themselves, as a move of the bar does.
struct BarControl : ControlState {
    int16_t min = 0, max = 100, value = 0;
};

// The knife-pressure row: the plot dialog has one, the test-plot dialog another that works on
// the same knifepres.
struct PressureRow {
    ControlState Label24, Label25, mesdruklabel;
    BarControl mesdrukbar;
};
extern PressureRow plotformPressure, testplotformPressure;
// The test-plot dialog: where it stands and whether it shows (its figure and its buttons are
// testplot.h's).
extern PlotformState testplotform;

// The plot dialog's controls (its lists plotnum and outport and its save button bewaarbutton
// are the set-up's, plottersetup.h). Line1 to Line6 are the overlap's arrow lines.
namespace plotcontrols {
extern ControlState Label4, Label5, abortbutton, Label6, label7, xpanellabel, xpanelbox, ypanellabel, ypanelbox,
    overlaplabel, overlapbox, overlapLines, leespanelmaten, Label8, Label26, velolabel, optionframe, advanced,
    optionsheck, Label17, Label14, plotkaderbox, Label9, endpagebox, Label16, endcutofbox, Label15, keerplotbox,
    naareindbutton, plottestbutton, plotbutton, testlabel;
// The options frame.
extern ControlState Detailsframe, Label10, Label18, Label20, Label19, stopadvanced, defaultsbutton, Label21, Label11,
    penupbox, Label23, Label13, multiplotbox, Label22, Label12, mescorbox;
extern BarControl velobar, skipplotbox;
// The options check is ticked while an option differs from its default.
extern bool optionsChecked;
// The control that is to get the keyboard focus ("plotbutton", "stopadvanced"), taken by the
// window.
extern std::string focus;
} // namespace plotcontrols

// The window, when there is one: copies the state to its controls and shows or hides itself.
struct PlotformHooks {
    void (*showState)() = nullptr;
};
extern PlotformHooks plotformHooks;
void showPlotformState();

void resetPlotDialog();

// Lists the numbered set-ups (entry n - 1 of plotnum shows n), puts the default output
// entries, reads the active set-up "qlosetup.ini" and refreshes. Without one, or with one that
// cannot be read (reported once), the dialog shows " NO PLOTTER selected!!" at 400 steps per cm.
void listPlotterSetups();
// Rewrites every control from the set-up and the plot state and derives DISKPLOT and
// THISPLOTDEVICE from the chosen output entry.
void refreshPlotDialog();

// Shows the dialog without waiting (the caller has placed it) and activates it.
void showPlotform();

// The dialog's events. A box's handler reads the text the window put into the box's caption.
void Form_Load();
void Form_Activate();
// Key down: F1 plots, from any control. Key press: Esc cancels (or closes the options frame).
void Form_KeyDown(int16_t keyCode);
void Form_KeyPress(int16_t keyAscii);
void plotnum_Click();
void outport_Click();
void xpanelbox_Validate();
void ypanelbox_Validate();
void overlapbox_Validate();
void keerplotbox_Validate();
void plotkaderbox_Click();
void endpagebox_Click();
void endcutofbox_Click();
void advanced_Click();
void stopadvanced_Click();
void bewaarbutton_Clicked();
void leespanelmaten_Click();
void naareindbutton_Click();
void plottestbutton_Click();
void plotbutton_Click();
void abortbutton_Click();

// The options frame, speed and pressure.
void skipplotbox_LostFocus();
void penupbox_Click();
void multiplotbox_Validate();
void mescorbox_Validate();
void defaultsbutton_Click();
void velobar_Change();
void Label26_Click();
void velolabel_Click();
void mesdrukbar_Change(PressureRow& row);
void Label25_Click(PressureRow& row);
void mesdruklabel_Click(PressureRow& row);
// Plus (43) and minus (45) typed on a bar move it one step.
void barKeyPress(BarControl& bar, int16_t keyAscii);
// Shows knifepres on a pressure row: the value, or the plotter's own value below 10 g.
void showKnifePressure(PressureRow& row);

// Runs a handler of the dialog: a failure is reported and the dialog refreshed, so it stays
// consistent; nothing escapes.
void runPlotformHandler(const std::function<void()>& handler);

} // namespace plot
