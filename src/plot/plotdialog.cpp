/*
 * Turns the plot dialog's typed texts, clicks and bar moves into set-up values and formats those
 * values back into captions, visibility and enabled flags. A box's handler parses its caption,
 * converts the number from the display unit to the stored unit, limits it and refreshes, so the
 * user sees the value as it was accepted. The conversions in the Validate handlers and in the
 * refresh steps are therefore inverses and must change together. The speed and pressure bars use
 * change rules that do not refresh, because the refresh itself runs the speed rule. Showing the
 * dialog disables the main window, and plotting or cancelling hides the dialog before giving that
 * window back.
 */
#include "plot/plotdialog.h"
#include "shared/plottervalues.h"

#include "shared/commandhooks.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/smallhelpers.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/formwindows.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "plot/panelsizequery.h"
#include "plot/plotjob.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "plot/spooleroutput.h"
#include "plot/testplot.h"
#include "render/redraw.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace plot {

PlotformState plotform;
PlotformState panelplotform;
PlotformState testplotform;
int32_t refreshPlotDialogCalls = 0;
PressureRow plotformPressure, testplotformPressure;
PlotformHooks plotformHooks;

namespace plotcontrols {
ControlState Label4, Label5, abortbutton, Label6, label7, xpanellabel, xpanelbox, ypanellabel, ypanelbox, overlaplabel,
    overlapbox, overlapLines, leespanelmaten, Label8, Label26, velolabel, optionframe, advanced, optionsheck, Label17,
    Label14, plotkaderbox, Label9, endpagebox, Label16, endcutofbox, Label15, keerplotbox, naareindbutton,
    plottestbutton, plotbutton, testlabel;
ControlState Detailsframe, Label10, Label18, Label20, Label19, stopadvanced, defaultsbutton, Label21, Label11, penupbox,
    Label23, Label13, multiplotbox, Label22, Label12, mescorbox;
BarControl velobar, skipplotbox;
bool optionsChecked = false;
std::string focus;
} // namespace plotcontrols

namespace {

namespace c = plotcontrols;
using startup::languageText;

// The set-up in use is a copy: choosing a plotter copies its numbered file over this one, which is
// then read again.
constexpr const char* activeSetupFile = "qlosetup.ini";
constexpr const char* noPlotterName = " NO PLOTTER selected!!";
// Stands in place of a number when speed or pressure is left to the plotter's own setting.
constexpr const char* valueOnPlotter = "  --";
constexpr int16_t keyPlus = 43, keyMinus = 45, keyEsc = 27;
constexpr int16_t colourViewMode = 10;
// Where the dialog stands while it holds the main window, twips from the window's corner.
constexpr float activeRight = 1400, activeDown = 300;
// How to place the test figure, in the command label.
constexpr int16_t textTestPlacing = 834;
// Keeps Form_Load to one run until resetPlotDialog clears it.
bool loaded = false;

ControlState caption(const char* text) {
    ControlState s;
    s.caption = text;
    return s;
}

// The number text without its leading blank.
std::string bareNumber(double v) {
    std::string s = vb::strDouble(v);
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

// A length in a box: the number text of the value rounded to hundredths.
std::string hundredths(double v) {
    return vb::strDouble(vb::roundHalfEven(v * 100) / 100);
}

// An exact comparison with the float 2.54f: a factor that reached nearly the same value through
// other arithmetic would not match, and the inch branches would be skipped.
bool isInch() {
    return startup::displayUnitFactor == 2.54f;
}

// A rounded value kept inside the 16 bits it is stored in.
int16_t toInteger(double v) {
    // NaN is handled first because a clamp lets it through. Clamping comes before the conversion,
    // so 40000 is stored as 32767 instead of overflowing.
    if (std::isnan(v)) return 0;
    return vb::CInt(std::clamp(vb::roundHalfEven(v), -32768.0, 32767.0));
}

// The number at the start of the first n characters of a box.
double leadingNumber(const std::string& text, size_t n) {
    // The number ends at the first character that cannot belong to it, so the unit or "x" behind
    // it does no harm: of " 200 x" the first 4 characters are " 200", giving 200.
    return vb::val(text.substr(0, std::min(n, text.size())));
}

void setVisible(ControlState& control, bool visible) {
    control.visible = visible;
}

void resetPressureRow(PressureRow& row) {
    row = PressureRow();
    row.Label25.backColour = 0xC0C0C0;
    row.mesdrukbar.max = 200;
}

// Puts the controls back to their design state. The lists and the save button belong to the set-up
// and are not touched here.
void resetControls() {
    using namespace plotcontrols;
    for (ControlState* s :
         {&Label5, &abortbutton, &label7, &xpanellabel, &xpanelbox, &ypanellabel, &ypanelbox, &overlaplabel,
          &overlapbox, &overlapLines, &leespanelmaten, &Label8, &Label26, &velolabel, &optionframe, &optionsheck,
          &Label14, &plotkaderbox, &Label9, &endpagebox, &Label16, &endcutofbox, &Label15, &keerplotbox,
          &naareindbutton, &plottestbutton, &testlabel, &Label10, &Label20, &Label19, &Label21, &Label11, &penupbox,
          &Label23, &Label13, &multiplotbox, &Label22, &Label12, &mescorbox})
        *s = ControlState();
    Label4 = caption("Plotter nr.");
    Label6 = caption("Output ");
    overlaplabel = caption("overlap cm.");
    advanced = caption("options");
    Label17 = caption("active");
    plotbutton = caption("Plot    (F1)");
    plottestbutton = caption("Test");
    Detailsframe = caption("Options");
    Detailsframe.visible = Detailsframe.enabled = false;
    Label18 = caption("1  .   .   .  5  .   .   .  9");
    stopadvanced = caption("OK");
    defaultsbutton = caption("Reset");
    velobar = BarControl();
    skipplotbox = BarControl();
    // The bar runs from 1 to 9 against skipplot, which is stored as 10 minus the position; 5 is
    // the middle of both.
    skipplotbox.min = 1;
    skipplotbox.max = 9;
    skipplotbox.value = 5;
    optionsChecked = false;
    focus.clear();
}

// The dialog starts as a reset leaves it: the design captions of its buttons and labels (the
// program never resets it before the first showing), its pressure rows' colour and range.
[[maybe_unused]] const bool designStateAtStart = (resetPlotDialog(), true);

// A yes/no switch turned over: 1 from 0 and 0 from 1.
void toggle(int16_t& value) {
    // Only the lowest bit decides, so the result is 0 or 1 for other values too: -1 becomes 0 and
    // 2 becomes 1.
    value = static_cast<int16_t>(~value & 1);
}

// Gives the main window back with the focus.
void giveMainWindowBack() {
    // Enabled before it is focused, since a disabled window cannot take the keyboard focus.
    commands::setMainWindowEnabled(true);
    platform::focusFormWindow(commands::mainFormId);
}

void hidePlotform() {
    plotform.visible = false;
    showPlotformState();
}

// ---- Refresh, step by step

void refreshCaptions() {
    using namespace plotcontrols;
    abortbutton.caption = languageText(822);
    bewaarbutton.caption = languageText(801);
    Label5.caption = plotterName;
    xpanellabel.caption = languageText(480);
    ypanellabel.caption = languageText(481);
    // The caption is rebuilt from its own first word, so a refresh replaces the unit instead of
    // adding another one. This needs the text set in resetControls to start with the word to keep.
    std::string text = overlaplabel.caption, first, rest;
    startup::splitAtFirstBlank(text, first, rest);
    // With centimetres as display unit the overlap is still shown in millimetres: "overlap cm."
    // becomes "overlap mm.".
    overlaplabel.caption = first + " " + (startup::unitNameShort == "cm." ? std::string("mm.") : startup::unitName);
    Label10.caption = languageText(802) + ", 5 = normal";
    Label11.caption = languageText(803);
    Label12.caption = languageText(804) + (isInch() ? startup::unitName : std::string("mm."));
    Label13.caption = languageText(805);
    Label9.caption = languageText(806);
    Label14.caption = languageText(807);
    Label15.caption = languageText(808);
    Label21.caption = languageText(827);
    Label22.caption = languageText(828);
    Label23.caption = languageText(829);
    Label20.caption = languageText(830);
    Label19.caption = languageText(831);
}

void refreshSizes() {
    using namespace plotcontrols;
    const double factor = startup::displayUnitFactor;
    // Steps divided by steps per cm give cm, and the factor (cm per display unit) gives the shown
    // unit: 20320 steps at 400 per cm are 50.8 cm, or 20 inch. The resolution must not be 0 here.
    xpanelbox.caption = hundredths(panelSizeX / static_cast<double>(plotterResolution) / factor);
    ypanelbox.caption = hundredths(panelSizeY / static_cast<double>(plotterResolution) / factor);
    // Wide arithmetic: any overlap a set-up holds is shown.
    const double overlapShown = isInch() ? overlap * 100.0 / 10 / 2.54 : overlap * 100.0 / 10 / 0.1;
    // The overlap is stored in whole millimetres. A value of 5 shows as 5 in metric units; in
    // inches 500 / 25.4 = 19.7 rounds to 20 and shows as 0.2, which overlapbox_Validate turns back
    // into 5.
    overlapbox.caption = vb::strDouble(vb::roundHalfEven(overlapShown) / 100);
    const float plotterWidth = static_cast<float>(panelSizeY / static_cast<double>(plotterResolution));
    const float plateWidth = store::workAreaWidth * store::unitCm;
    // The overlap matters only when the work area is wider than one panel: 24000 steps at 400 per
    // cm are 60 cm, so a work area 100 cm wide shows the overlap controls and one of 50 cm hides
    // them.
    const bool narrower = plotterWidth < plateWidth;
    for (ControlState* s : {&overlapbox, &overlaplabel, &overlapLines})
        setVisible(*s, narrower);
}

void refreshSpeedAndPressure() {
    using namespace plotcontrols;
    // A set-up may hold values beyond the bars: they are limited to the bars' ranges.
    knifepres = std::clamp(knifepres, plotformPressure.mesdrukbar.min, plotformPressure.mesdrukbar.max);
    // The limited value is written back to velo, not just shown. It also has to fit before it goes
    // to the bar, as velobar_Change copies the bar's position into velo again.
    velo = std::clamp(velo, velobar.min, velobar.max);
    plotformPressure.Label24.caption = languageText(823);
    showKnifePressure(plotformPressure);
    // A set-up without a pressure command cannot send a pressure, so the row's labels are greyed
    // on both dialogs, which share knifepres.
    const bool pressureCommand = !knifePressureCommand.empty();
    for (PressureRow* row : {&plotformPressure, &testplotformPressure}) {
        row->mesdruklabel.caption = languageText(832);
        for (ControlState* s : {&row->Label24, &row->Label25, &row->mesdruklabel})
            s->enabled = pressureCommand;
    }

    Label8.caption = languageText(818);
    // Speed 0 means that the plotter's own speed is used: the bar gives way to velolabel, which
    // can be clicked to get the bar back.
    if (velo != 0) {
        velolabel.visible = false;
        velobar.visible = true;
        velobar.value = velo;
        velobar_Change();
    } else {
        Label26.caption = valueOnPlotter;
        velobar.visible = false;
        velolabel.visible = true;
    }
    velolabel.caption = languageText(832);
    for (ControlState* s : {&Label8, &Label26, &velolabel})
        s->enabled = !speedCommand.empty();
}

void refreshOptions() {
    using namespace plotcontrols;
    // The reverse of skipplotbox_LostFocus: skipplot 3 puts the bar at 7. The clamp keeps odd
    // set-up values on the bar.
    skipplotbox.value = static_cast<int16_t>(std::clamp(10 - skipplot, 1, 9));
    penupbox.caption = penlift == 1 ? startup::yesCaption : startup::noCaption;
    // The knife offset is stored in plotter steps: 10 steps at 400 per cm are 0.25 mm, shown in
    // inches as 0.0098.
    const double millimetres = 10.0 / plotterResolution * mescorr;
    if (isInch())
        mescorbox.caption =
            commands::formatNumber(static_cast<float>(millimetres / startup::displayUnitFactor / 10), "#0.0###");
    else
        mescorbox.caption = vb::strDouble(millimetres) + "mm.";
    Label13.caption = languageText(805);
    multiplotbox.caption = vb::strDouble(multiplot) + " x";
}

void refreshSwitches() {
    using namespace plotcontrols;
    std::string page;
    // The switch is inverted: nonzero means no end page. Without an end page only one copy is
    // possible, so plotCopies is forced to 1 and its box is disabled below.
    if (endpageuit != 0) {
        page = startup::noCaption;
        plotCopies = 1;
        Label9.toolTip = languageText(482) + languageText(483);
    } else {
        page = startup::yesCaption;
        Label9.toolTip = languageText(482) + languageText(484);
    }
    keerplotbox.enabled = Label15.enabled = endpageuit == 0;
    endpagebox.caption = page;

    // The weed frame is the work-area outline: highlighted in colour view while it will be cut.
    store::curRow = 1;
    // A refresh leaves store::curRow at 1 and the segment buffer filled from that row, so callers
    // must not count on a current row they set before.
    store::loadCurrentSegment();
    if (render::viewMode == colourViewMode) {
        int16_t colour = plotkaderuit == 0 ? int16_t{1} : int16_t{-1};
        render::drawBufferedSegment(colour);
    }
    plotkaderbox.caption = plotkaderuit == 0 ? startup::yesCaption : startup::noCaption;

    keerplotbox.caption = vb::strDouble(plotCopies) + " x";
    Label16.caption = languageText(821);
    // Cutting off needs an end page. Clearing the switch before the caption is chosen makes the
    // box show "no" at once.
    if (endpageuit == 1) endcutoff = 0;
    std::string cut = endcutoff == 1 ? startup::yesCaption : startup::noCaption;
    // Without a cut-off command in the set-up the switch is cleared whatever the user chose, and
    // the box shows dashes.
    if (endCutOffCommand.empty()) {
        cut = " -- ";
        endcutoff = 0;
        Label16.enabled = endcutofbox.enabled = false;
    } else {
        Label16.enabled = endcutofbox.enabled = endpageuit == 0;
    }
    endcutofbox.caption = cut;
}

void refreshButtons() {
    using namespace plotcontrols;
    leespanelmaten.caption = languageText(833);
    // Off unless three things hold: the output is one of the first two entries, the set-up has a
    // size query, and the chosen entry names a COM port.
    leespanelmaten.enabled = false;
    if (outport.listIndex == 0 || outport.listIndex == 1) {
        plottestbutton.enabled = true;
        if (!sizeQueryCommand.empty() &&
            startup::upperCaseText(selectedEntry(outport)).find("COM") != std::string::npos)
            leespanelmaten.enabled = true;
    } else {
        plottestbutton.enabled = false;
    }
    label7.caption = languageText(826);
    if (plotform.visible) {
        if (plotbutton.enabled) focus = "plotbutton";
        // Tested after the plot button, so an open options frame wins the focus.
        if (Detailsframe.enabled && stopadvanced.enabled) focus = "stopadvanced";
    }
}

// Where the plot goes: the chosen output entry gives the device and the output mode.
void deriveOutput() {
    // Traced for "direct LPT1:": the text has a colon, so the part after the first blank, "LPT1:",
    // becomes the device and DISKPLOT becomes 25. "File" has no colon and stays as it is, with
    // DISKPLOT 1.
    THISPLOTDEVICE = selectedEntry(outport);
    if (THISPLOTDEVICE.find(':') != std::string::npos) {
        const size_t blank = THISPLOTDEVICE.find(' ');
        // An entry with a colon but no blank leaves the device empty.
        std::string device = blank == std::string::npos ? std::string() : THISPLOTDEVICE.substr(blank + 1);
        const size_t first = device.find_first_not_of(' ');
        const size_t last = device.find_last_not_of(' ');
        device = first == std::string::npos ? std::string() : device.substr(first, last - first + 1);
        // Anything that follows the colon of a parallel port is dropped, so only the port name is
        // left.
        if (device.find("LPT") != std::string::npos) device = device.substr(0, device.find(':') + 1);
        THISPLOTDEVICE = device;
    }
    if (outport.listIndex == 0) DISKPLOT = 0;
    // Direct output is told apart by port: 25 for a parallel port, 26 for another device. With no
    // entry chosen DISKPLOT keeps its old value.
    if (outport.listIndex == 1)
        DISKPLOT = startup::upperCaseText(THISPLOTDEVICE).find("LPT") != std::string::npos ? 25 : 26;
    if (outport.listIndex == 2) DISKPLOT = 1;
    plotcontrols::testlabel.caption =
        "THISPLOTDEVICE$ = " + THISPLOTDEVICE + "   " + "DISKPLOT% = " + vb::strDouble(DISKPLOT);
}

// The lists belong to the set-up, so their click rules have to be attached from here. Doing it
// twice is harmless.
void bindLists() {
    plotnum.click = plotnum_Click;
    outport.click = outport_Click;
}

// The speed label: the speed in the display unit per second, or the plotter's own speed.
void showSpeed() {
    // In inches 1 is added before dividing, which keeps the lowest speed from showing as 0: velo 1
    // gives 2 / 2.54 = 0.79, shown as 1, where 1 / 2.54 = 0.39 would round to 0.
    const double k = isInch() ? 1 : 0;
    c::Label26.caption = bareNumber(vb::roundHalfEven((velo + k) / startup::displayUnitFactor)) +
                         startup::unitNameShort + "/s.";
}

// Run from stopadvanced_Click and not from a refresh, so the tick follows the options when the
// frame closes. The values tested here must match those that defaultsbutton_Click sets.
void setOptionsCheck() {
    c::optionsChecked = skipplot != 5 || penlift == 1 || mescorr != 0 || multiplot != 1;
}

} // namespace

// Also runs during static initialisation through designStateAtStart, so it may touch only objects
// defined earlier in this file; those of other files may not exist yet. The installed window hook
// is kept.
void resetPlotDialog() {
    plotform = {};
    panelplotform = {};
    testplotform = {};
    refreshPlotDialogCalls = 0;
    resetPressureRow(plotformPressure);
    resetPressureRow(testplotformPressure);
    resetControls();
    loaded = false;
}

// Does nothing when no window has installed its hook, so the rules also run without one.
void showPlotformState() {
    if (plotformHooks.showState) plotformHooks.showState();
}

namespace {

// Runs step; a failure is told to the user. True when it ran through.
bool told(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const platform::RuntimeError& e) {
        commands::showMessage(-1, e.description());
    } catch (const std::exception& e) {
        commands::showMessage(-1, e.what());
    }
    return false;
}

} // namespace

void runPlotformHandler(const std::function<void()>& handler) {
    // A failed handler may have stopped halfway, so the controls are rewritten from whatever state
    // it left. That refresh can fail as well and is therefore guarded in the same way.
    if (!told(handler)) told(refreshPlotDialog);
    showPlotformState();
}

void listPlotterSetups() {
    bindLists();
    plotnum.entries.clear();
    plotnum.listIndex = -1;
    for (const std::string& name : platform::listFolder(platform::currentFolder(), "qlosetu?.ini")) {
        // The digit sits at position 7: "qlosetu3.ini" leaves "3.ini", which reads as 3 and fills
        // entry 2. The pattern also matches the active "qlosetup.ini", whose "p.ini" reads as 0
        // and is skipped.
        const double n = vb::val(name.size() > 7 ? name.substr(7) : std::string());
        if (n > 0) setListEntry(plotnum, static_cast<int16_t>(n - 1), bareNumber(n));
    }
    setListEntry(outport, 0, "spooler LPT1:");
    setListEntry(outport, 1, "direct LPT1:");
    setListEntry(outport, 2, "File");
    bool readable = false;
    if (platform::fileExists(activeSetupFile)) {
        try {
            readPlotterSetupFile(-1);
            readable = true;
        } catch (const platform::RuntimeError& e) {
            // Told once (the start dialog may have told it already); the program goes on as
            // without a set-up.
            if (!activeSetupFailureTold)
                commands::showMessage(-1, std::string("The active plotter set-up ") + activeSetupFile +
                                              " cannot be read: " + e.description() +
                                              "\r\nPlease choose a plotter again.");
            activeSetupFailureTold = true;
            // The default entries are put in again in case the read changed them before it broke
            // off.
            setListEntry(outport, 0, "spooler LPT1:");
            setListEntry(outport, 1, "direct LPT1:");
            setListEntry(outport, 2, "File");
        }
    }
    if (!readable) {
        plotterName = noPlotterName;
        // The refresh divides by the resolution, so it needs a usable value even without a
        // plotter.
        plotterResolution = 400;
    }
    plotCopies = 1;
    refreshPlotDialog();
}

// More than a display step: it limits speed and pressure, and can reset the copies and the cut-off
// switch. Code called from here must not call it again, or it would recurse; that is why
// velobar_Change and showKnifePressure do not refresh. The output is derived last, and other code
// relies on DISKPLOT and THISPLOTDEVICE being current after a refresh.
void refreshPlotDialog() {
    ++refreshPlotDialogCalls;
    refreshCaptions();
    refreshSizes();
    refreshSpeedAndPressure();
    refreshOptions();
    refreshSwitches();
    refreshButtons();
    deriveOutput();
}

// The visible flag is set before activation because refreshButtons asks for the focus only on a
// visible dialog. The window gets the state once, at the end, when position and captions are set.
void showPlotform() {
    if (!loaded) Form_Load();
    plotform.visible = true;
    Form_Activate();
    showPlotformState();
}

void Form_Load() {
    loaded = true;
    bindLists();
    c::naareindbutton.caption = languageText(296);
    if (plotterName.find("Tarnel") != std::string::npos) {
        c::velobar.min = 0;
        c::velobar.max = 100;
        // The change rule copies the bar into velo, so for such a plotter the first showing starts
        // at speed 50, whatever velo held before.
        c::velobar.value = 50;
        velobar_Change();
    }
}

void Form_Activate() {
    commands::activeFormId = plotformId;
    // An enabled main window marks the first activation of a showing. Later ones find it disabled
    // and skip the placing and the refresh, so a dialog the user has moved stays where it is.
    if (commands::mainWindowEnabled) {
        plotform.top = commands::mainWindowTop + activeDown;
        plotform.left = commands::mainWindowLeft + activeRight;
        commands::setMainWindowEnabled(false);
        c::Detailsframe.enabled = c::Detailsframe.visible = false;
        refreshPlotDialog();
        c::focus = "plotbutton";
    }
    stopadvanced_Click();
}

void Form_KeyDown(int16_t keyCode) {
    if (keyCode == keyF1) plotbutton_Click();
}

void Form_KeyPress(int16_t keyAscii) {
    if (keyAscii == keyEsc) abortbutton_Click();
}

void plotnum_Click() {
    const auto n = static_cast<int16_t>(plotnum.listIndex + 1);
    // Nothing chosen (index -1 gives 0) or the plotter already in use: no file is copied.
    if (n == plotterNumber || n < 1) return;
    const std::string source = setupFileName(n);
    if (!platform::fileExists(source)) {
        // Removed since the list was built: the set-up in use stays.
        commands::showMessage(-1, "The plotter set-up " + source + " no longer exists.");
        const auto current = static_cast<int16_t>(plotterNumber - 1);
        // The index is set directly, without running the click rule, and falls back to -1 when the
        // current plotter has no entry.
        plotnum.listIndex = current >= 0 && current < static_cast<int>(plotnum.entries.size()) ? current : -1;
        refreshPlotDialog();
        return;
    }
    plotterNumber = n;
    // Must come before listPlotterSetups, which reads the active file to load the new plotter's
    // values.
    platform::copyFile(source, activeSetupFile);
    listPlotterSetups();
    stopadvanced_Click();
}

namespace {

// Whether the spooler has a usable queue (checkSpoolerDriver explains a missing one). A spooler
// that cannot be asked counts as none; once the window is up the user is told why.
bool spoolerQueueFound() {
    int16_t found = 0;
    try {
        checkSpoolerDriver(found);
    } catch (const platform::RuntimeError& e) {
        if (commands::mainWindowReady != 0) commands::showMessage(-1, e.description());
    }
    return found != 0;
}

} // namespace

void outport_Click() {
    // Choosing the spooler without a queue moves the choice to entry 1, direct output.
    if (outport.listIndex == 0 && !spoolerQueueFound()) {
        selectListEntry(outport, 1);
        return;
    }
    refreshPlotDialog();
}

namespace {

// The reverse of refreshSizes: "20" in inches at 400 steps per cm is 20 * 400 * 2.54 = 20320
// steps. The cap is 2500 cm, in steps, and is applied before narrowing to float.
void panelSize(float& size, const std::string& text) {
    const double cap = 2500.0 * plotterResolution;
    const double steps = vb::val(text) * plotterResolution * startup::displayUnitFactor;
    size = static_cast<float>(steps > cap ? cap : steps);
    refreshPlotDialog();
}

} // namespace

void xpanelbox_Validate() {
    panelSize(panelSizeX, c::xpanelbox.caption);
}

void ypanelbox_Validate() {
    panelSize(panelSizeY, c::ypanelbox.caption);
}

void overlapbox_Validate() {
    // Brings the typed number to millimetres together with the factor 10 below: in centimetre mode
    // the box already holds millimetres and 10 * 0.1 leaves it unchanged, while in inches 0.2 * 10
    // * 2.54 = 5.08 becomes 5.
    const double f = startup::unitNameShort == "cm." ? startup::displayUnitFactor / 10.0 : startup::displayUnitFactor;
    const auto v = static_cast<float>(vb::val(c::overlapbox.caption));
    const double rounded = vb::roundHalfEven(v * 10 * f);
    overlap = toInteger(rounded);
    // A small positive entry must not turn into no overlap: 0.3 mm rounds to 0 and is stored as 1.
    // The upper limit is 100 mm.
    if (v > 0 && overlap == 0) overlap = 1;
    if (rounded > 100) overlap = 100;
    refreshPlotDialog();
}

void keerplotbox_Validate() {
    const int16_t copies = toInteger(leadingNumber(c::keerplotbox.caption, 4));
    // A number out of range falls back to 1 and not to the nearest limit: 250 gives 1 copy, not
    // 200.
    plotCopies = copies < 1 || copies > 200 ? int16_t{1} : copies;
    refreshPlotDialog();
}

void plotkaderbox_Click() {
    toggle(plotkaderuit);
    refreshPlotDialog();
}

void endpagebox_Click() {
    toggle(endpageuit);
    refreshPlotDialog();
}

void endcutofbox_Click() {
    toggle(endcutoff);
    refreshPlotDialog();
}

void advanced_Click() {
    c::Detailsframe.enabled = c::Detailsframe.visible = true;
    c::focus = "stopadvanced";
}

// Closes the options frame and brings the options tick up to date. Activation, plotting,
// cancelling and a change of plotter run it too, so the frame does not stay open across them.
void stopadvanced_Click() {
    c::focus = "plotbutton";
    c::Detailsframe.enabled = false;
    c::Detailsframe.visible = false;
    c::optionframe.visible = true;
    setOptionsCheck();
}

void bewaarbutton_Clicked() {
    // The set-up's own save rule; this wrapper adds the refresh of the dialog.
    bewaarbutton_Click();
    refreshPlotDialog();
}

void leespanelmaten_Click() {
    startup::infoTop = static_cast<float>(c::leespanelmaten.top) + plotform.top + 1000;
    startup::infoLeft = static_cast<float>(c::leespanelmaten.left) + plotform.left;
    startup::infoCaption = "      busy";
    startup::infoText = "reading panelsizes from plotter";
    startup::showInfoWindow();
    // Painted explicitly so that the busy text is on the screen before the exchange with the
    // plotter starts.
    startup::repaintInfoWindow();
    leespanelmatensub();
    // Reached after a failed exchange as well, because leespanelmatensub lets no failure out.
    startup::hideInfoWindow();
    refreshPlotDialog();
}

void naareindbutton_Click() {
    runToEndAndBack();
}

void plottestbutton_Click() {
    hidePlotform();
    commands::showMessage(0, languageText(textTestPlacing));
    showTestplotform();
    // The main window was disabled when the dialog was activated; it has to take input again while
    // the test figure is being placed.
    commands::setMainWindowEnabled(true);
    testPlotPlacing = 1;
}

void plotbutton_Click() {
    stopadvanced_Click();
    // Derives the output mode and device from the list once more, so that preparePlot starts with
    // current values.
    refreshPlotDialog();
    hidePlotform();
    giveMainWindowBack();
    preparePlot("");
}

void abortbutton_Click() {
    // With the options frame open, cancelling closes just the frame; a second Esc then leaves the
    // dialog.
    if (c::Detailsframe.enabled) {
        stopadvanced_Click();
        return;
    }
    stopadvanced_Click();
    hidePlotform();
    giveMainWindowBack();
    DISKPLOT = 0;
    plotCopies = 1;
    // View mode and draw mode are set before the redraw, which would otherwise still use the old
    // ones.
    render::viewMode = colourViewMode;
    platform::tekening.drawMode = platform::drawModeCopyPen;
    render::redrawCanvas();
    commands::menusLocked = 0;
    commands::callEnableMainMenus();
}

// ---- Options, speed and pressure

void skipplotbox_LostFocus() {
    skipplot = static_cast<int16_t>(10 - c::skipplotbox.value);
    if (skipplot < 1 || skipplot > 9) skipplot = 5;
    refreshPlotDialog();
}

void penupbox_Click() {
    const int16_t before = penlift;
    penlift = static_cast<int16_t>((penlift + 1) & 1);
    // Switching the corner lift on sets a knife offset of 10 steps (0.25 mm at 400 per cm) and
    // switching it off clears it, so an offset typed before is lost either way.
    if (penlift != before) mescorr = penlift == 1 ? int16_t{10} : int16_t{0};
    refreshPlotDialog();
}

void multiplotbox_Validate() {
    const int16_t cuts = toInteger(leadingNumber(c::multiplotbox.caption, 4));
    // As with the copies, a number outside 1 to 10 falls back to 1.
    multiplot = cuts < 1 || cuts > 10 ? int16_t{1} : cuts;
    refreshPlotDialog();
}

void mescorbox_Validate() {
    const double f = isInch() ? 25.4 : 1;
    // The largest offset is 1 mm in steps, 40 at 400 per cm: an entry of 0.25 gives 10 steps,
    // while 2 would give 80 and is stored as 40.
    const double limit = plotterResolution / 10.0;
    const double steps = vb::roundHalfEven(leadingNumber(c::mescorbox.caption, 5) * plotterResolution / 10 * f);
    mescorr = toInteger(limit < steps ? vb::roundHalfEven(limit) : steps);
    refreshPlotDialog();
}

void defaultsbutton_Click() {
    skipplot = 5;
    penlift = 0;
    mescorr = 0;
    multiplot = 1;
    // Cleared by hand, since the refresh does not work out the tick.
    c::optionsChecked = false;
    refreshPlotDialog();
}

// Takes the bar's position as the speed. Below 1 the bar is hidden and the speed is left to the
// plotter.
void velobar_Change() {
    velo = c::velobar.value;
    showSpeed();
    if (velo < 1) {
        velo = 0;
        c::velobar.visible = false;
        c::velolabel.visible = true;
        c::Label26.caption = valueOnPlotter;
    }
}

void Label26_Click() {
    if (c::velobar.visible) {
        c::velobar.visible = false;
        // Saved before the bar goes to 0, because velobar_Change overwrites velo. The next click
        // brings the saved speed back, or 1 when none was saved.
        savedVelo = velo;
        c::velobar.value = 0;
        velobar_Change();
        velo = 0;
        return;
    }
    c::velobar.visible = true;
    c::velolabel.visible = false;
    c::velobar.value = static_cast<int16_t>(std::clamp<int>(savedVelo <= 0 ? 1 : savedVelo, 0, c::velobar.max));
    velobar_Change();
}

// Brings back the saved speed as Label26_Click does, but sets velo itself instead of running the
// bar's change rule.
void velolabel_Click() {
    c::velolabel.visible = false;
    velo = static_cast<int16_t>(std::clamp<int>(savedVelo <= 0 ? 1 : savedVelo, 0, c::velobar.max));
    c::velobar.value = velo;
    c::velobar.visible = true;
    showSpeed();
}

// Turns a bar move into steps of 10 g, rounded away from 0, so that even a move by 1 counts: from
// 50 to 51, (1 + 5) / 10 = 0.6 rounds to 1 and the pressure becomes 60. showKnifePressure then
// puts the bar on the accepted value.
void mesdrukbar_Change(PressureRow& row) {
    const int d = row.mesdrukbar.value - knifepres;
    int step = 0;
    if (d > 0) step = vb::CInt((d + 5) / 10.0) * 10;
    if (d < 0) step = vb::CInt((d - 5) / 10.0) * 10;
    knifepres = static_cast<int16_t>(std::clamp<int>(knifepres + step, row.mesdrukbar.min, row.mesdrukbar.max));
    showKnifePressure(row);
}

void Label25_Click(PressureRow& row) {
    if (row.mesdrukbar.visible) {
        row.mesdrukbar.visible = false;
        // Saved before the bar goes to 0, as the change rule lowers knifepres to 0. With nothing
        // saved, switching back starts at 20 g.
        savedKnifepres = knifepres;
        row.mesdrukbar.value = 0;
        mesdrukbar_Change(row);
        knifepres = row.mesdrukbar.value;
        return;
    }
    row.mesdrukbar.visible = true;
    row.mesdruklabel.visible = false;
    row.mesdrukbar.value =
        static_cast<int16_t>(std::clamp<int>(savedKnifepres <= 0 ? 20 : savedKnifepres, 0, row.mesdrukbar.max));
    mesdrukbar_Change(row);
}

void mesdruklabel_Click(PressureRow& row) {
    row.mesdruklabel.visible = false;
    // Set directly, without the steps of 10 in mesdrukbar_Change, so the saved pressure returns as
    // it was, within the bar's upper limit.
    knifepres = static_cast<int16_t>(std::clamp<int>(savedKnifepres <= 0 ? 20 : savedKnifepres, 0, row.mesdrukbar.max));
    row.mesdrukbar.value = knifepres;
    row.mesdrukbar.visible = true;
    row.Label25.caption = bareNumber(knifepres) + "gr.";
}

void barKeyPress(BarControl& bar, int16_t keyAscii) {
    if (keyAscii == keyPlus && bar.value < bar.max) ++bar.value;
    else if (keyAscii == keyMinus && bar.value > bar.min) --bar.value;
    else return;
    // The bar is recognised by its address to find its change rule. skipplotbox matches none: its
    // position is taken over when it loses the focus.
    if (&bar == &c::velobar) velobar_Change();
    for (PressureRow* row : {&plotformPressure, &testplotformPressure})
        if (&bar == &row->mesdrukbar) mesdrukbar_Change(*row);
}

void showKnifePressure(PressureRow& row) {
    // Only the bar's position is limited here; knifepres stays as it is, even when it is below 10
    // and the label replaces the bar.
    row.mesdrukbar.value = static_cast<int16_t>(std::clamp(knifepres, row.mesdrukbar.min, row.mesdrukbar.max));
    const bool shown = knifepres >= 10;
    row.mesdruklabel.visible = !shown;
    row.mesdrukbar.visible = shown;
    row.Label25.caption = shown ? bareNumber(knifepres) + "gr." : std::string(valueOnPlotter);
}

} // namespace plot
